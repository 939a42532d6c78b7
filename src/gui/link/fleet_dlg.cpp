/*
 * Writes the open document's image to several radios in one batch. The constructor lists the
 * serial ports; those that cannot be used are shown disabled with their reason. StartWrite gathers
 * the ticked ports, saves the backup and verify choices, frees the shared port, prepares the
 * document and builds a CFleetTransfer from the chosen steps, the document image and, for each
 * radio, its port and a fresh image of the model. A timer then calls OnTick, which polls the
 * transfer, hands read images to KeepRadioBackup, refreshes the table through ShowStates, and when
 * the batch ends re-enables Write and reports how many radios succeeded.
 */
#include "link/fleet_dlg.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "app/program_app.h"
#include "exchange/image_diff.h"
#include "frame/main_frame.h"
#include "link/fleet_transfer.h"
#include "link/port_names.h"
#include "link/radio_backup.h"
#include "link/radio_detect.h"
#include "link/transfer_steps.h"
#include "radio/program_doc.h"
#include "text/dialog_texts.h"
#include "text/text_catalogue.h"

namespace torvak {

namespace {

// The polling interval for the batch; progress and results refresh about every 20 ms while it
// runs.
constexpr int kPollMs = 20;
// Column indices of m_results; kColumnCount, which is 4, sizes the model.
enum Column { kPortColumn, kResultColumn, kIdentColumn, kBackupColumn, kColumnCount };

/// A text of the dialog: the language file's, else the built-in English one.
QString Text(XmlDocument& language, const char* key, const char* english) {
    return LanguageText(language, "DLG_FLEET", key, english);
}

QString StepName(XmlDocument& language, FleetStep step) {
    switch (step) {
    case FleetStep::Backup:
        return Text(language, "s_backingup", "backing up");
    case FleetStep::Write:
        return Text(language, "s_writing", "writing");
    case FleetStep::Verify:
        return Text(language, "s_verifying", "verifying");
    case FleetStep::Read:
        return Text(language, "s_reading", "reading");
    }
    // A step value outside the listed cases gets an empty name.
    return QString();
}

} // namespace

CFleetDlg::CFleetDlg(CProgramApp& app, QWidget* parent) : QDialog(parent), m_app(app) {
    XmlDocument& language = app.Language();
    setWindowTitle(Text(language, "title", "Write to Several Radios"));
    auto* layout = new QVBoxLayout(this);
    auto* portsLabel =
        new QLabel(Text(language, "ports", "&Ports (tick the radios to write)"), this);
    m_ports = new QListWidget(this);
    m_ports->setObjectName(QStringLiteral("fleetPorts"));
    portsLabel->setBuddy(m_ports);
    m_ports->setAccessibleName(Text(language, "s_ports", "Ports"));
    m_backup = new QCheckBox(Text(language, "backup", "&Back up each radio first"), this);
    // With no stored setting the default of 1 ticks the box. StartWrite saves the value back, and
    // the same keys govern later single-radio writes.
    m_backup->setChecked(LoadInt(app.Settings(), "CONFIG", kBackupBeforeWriteKey, 1) != 0);
    m_backup->setObjectName(QStringLiteral("fleetBackup"));
    m_verify = new QCheckBox(Text(language, "verify", "&Verify after writing"), this);
    m_verify->setObjectName(QStringLiteral("fleetVerify"));
    m_verify->setChecked(LoadInt(app.Settings(), "CONFIG", kVerifyAfterWriteKey, 1) != 0);
    m_results = new QStandardItemModel(0, kColumnCount, this);
    m_results->setHorizontalHeaderLabels(
        {Text(language, "col_port", "Port"), Text(language, "col_result", "Result"),
         Text(language, "col_ident", "Identification"), Text(language, "col_backup", "Backup")});
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("fleetResults"));
    m_table->setAccessibleName(Text(language, "s_results", "Results"));
    m_table->setModel(m_results);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Port, result and identification are read whole; the backup path takes what is left.
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setWordWrap(false);
    m_write = new QPushButton(Text(language, "write", "&Write"), this);
    m_write->setObjectName(QStringLiteral("fleetWrite"));
    m_close = new QPushButton(Text(language, "close", "&Close"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_write);
    buttons->addWidget(m_close);
    layout->addWidget(portsLabel);
    layout->addWidget(m_ports);
    layout->addWidget(m_backup);
    layout->addWidget(m_verify);
    layout->addWidget(m_table, 1);
    layout->addLayout(buttons);
    resize(fontMetrics().averageCharWidth() * 110, fontMetrics().height() * 28);

    connect(m_write, &QPushButton::clicked, this, [this] {
        // StartWrite returns false when no port is ticked, and also when there is no document or a
        // batch is already running; each case shows this hint.
        if (!StartWrite()) {
            QMessageBox::information(this, windowTitle(),
                                     Text(m_app.Language(), "s_tick", "Tick at least one port."));
        }
    });
    // Close is wired to the overridden reject, so during a batch it cancels rather than closes.
    connect(m_close, &QPushButton::clicked, this, &CFleetDlg::reject);
    m_timer.setInterval(kPollMs);
    connect(&m_timer, &QTimer::timeout, this, &CFleetDlg::OnTick);
    FillPorts();
}

CFleetDlg::~CFleetDlg() {
    if (m_fleet) {
        m_fleet->Cancel();
        m_fleet->Wait();
    }
}

void CFleetDlg::FillPorts() {
    m_ports->clear();
    // Each listed port becomes one item that carries its port number in Qt::UserRole, which
    // StartWrite and TickPort read back.
    for (const PortInfo& info : ListPorts(true)) {
        QString label = Q(PortLabel(info.port));
        if (!info.adapter.empty()) {
            label += QStringLiteral(" — ") + Q(info.adapter);
        }
        auto* item = new QListWidgetItem(m_ports);
        item->setData(Qt::UserRole, info.port);
        // Only ports without an error can be ticked. The others get no flags at all, so they
        // cannot be ticked, selected or focused.
        if (info.error == PortError::None) {
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
            item->setCheckState(Qt::Unchecked);
        } else {
            // Listed with the reason, so the user knows why a cable is missing here.
            label += QStringLiteral(" (") +
                     Q(PortErrorText(info.error, std::string())).section(QStringLiteral(": "), 1) +
                     QLatin1Char(')');
            item->setFlags(Qt::NoItemFlags);
        }
        item->setText(label);
    }
    // With no ports at all, one disabled line carries the diagnosis. It has no port data and can
    // never be ticked.
    if (m_ports->count() == 0) {
        auto* item = new QListWidgetItem(Q(PortDiagnosis(true, 0)), m_ports);
        item->setFlags(Qt::NoItemFlags);
    }
}

bool CFleetDlg::TickPort(int port) {
    for (int i = 0; i < m_ports->count(); ++i) {
        QListWidgetItem* item = m_ports->item(i);
        // The first checkable item whose stored number matches is ticked. It returns false when
        // the port is missing or disabled.
        if (item->data(Qt::UserRole).toInt() == port && (item->flags() & Qt::ItemIsUserCheckable)) {
            item->setCheckState(Qt::Checked);
            return true;
        }
    }
    return false;
}

void CFleetDlg::SetBackup(bool on) {
    m_backup->setChecked(on);
}

void CFleetDlg::SetVerify(bool on) {
    m_verify->setChecked(on);
}

bool CFleetDlg::StartWrite() {
    CProgramDoc* doc = m_app.Doc();
    // Refuses while a batch runs, so m_fleet is never replaced while its threads are working.
    if (doc == nullptr || Running()) {
        return false;
    }
    m_radioPorts.clear();
    for (int i = 0; i < m_ports->count(); ++i) {
        if (m_ports->item(i)->checkState() == Qt::Checked) {
            m_radioPorts.push_back(m_ports->item(i)->data(Qt::UserRole).toInt());
        }
    }
    if (m_radioPorts.empty()) {
        return false;
    }
    // The choice is the user's for every later write, one radio or several.
    SaveInt(m_app.Settings(), "CONFIG", kBackupBeforeWriteKey, m_backup->isChecked() ? 1 : 0);
    SaveInt(m_app.Settings(), "CONFIG", kVerifyAfterWriteKey, m_verify->isChecked() ? 1 : 0);
    // The shared port and a transfer left by Exit must not hold one of these ports.
    m_app.Runner().CancelAndWait();
    m_app.SharedPort().Close();
    // Runs before the transfer is built from doc->RadioImage(), so the radios receive the prepared
    // image, and the editor is told the document changed.
    PrepareDocumentForWrite(*doc, TodayLocalDate());
    m_app.Editor().NoteChanged();
    // The steps run in a fixed order: the optional backup, then the write, then the optional
    // verify.
    std::vector<FleetStep> steps;
    if (m_backup->isChecked()) {
        steps.push_back(FleetStep::Backup);
    }
    steps.push_back(FleetStep::Write);
    if (m_verify->isChecked()) {
        steps.push_back(FleetStep::Verify);
    }
    // A nonzero "factory" setting is passed to the transfer as skipIdentification.
    const bool skipIdentification = LoadInt(m_app.Settings(), "CONFIG", "factory", 0) != 0;
    m_fleet = std::make_unique<CFleetTransfer>(steps, doc->RadioImage(), skipIdentification);
    // A read step checks the identification a fresh document of the model carries.
    CProgramDoc fresh(m_app.State().ProgramDir(), doc->ModelIndex(), m_app.Language());
    fresh.SetUserDir(m_app.State().UserDir());
    fresh.InitNewImage(nullptr);
    m_results->setRowCount(0);
    // Holds one backup path per radio, indexed like m_radioPorts and the result rows. The
    // keepBackup handler in OnTick fills it by radio index.
    m_backups.assign(m_radioPorts.size(), QString());
    for (int port : m_radioPorts) {
        // Radios are added in the same order as the rows are appended, so radio i of the transfer
        // is row i in ShowStates.
        m_fleet->AddRadio(port, doc->ModelIndex(), fresh.RadioImage());
        m_results->appendRow({new QStandardItem(Q(PortLabel(port))), new QStandardItem(),
                              new QStandardItem(), new QStandardItem()});
    }
    m_running = true;
    m_write->setEnabled(false);
    m_close->setText(Text(m_app.Language(), "cancel", "&Cancel"));
    // The transfer starts before the timer, so the first tick already has radios to poll.
    m_fleet->Start();
    m_timer.start();
    return true;
}

void CFleetDlg::OnTick() {
    if (!m_fleet) {
        return;
    }
    // For each image the transfer delivers, KeepRadioBackup is given that radio's state and stores
    // the resulting path in m_backups[radio].
    const CFleetTransfer::ImageHandler keepBackup = [this](std::size_t radio, FleetStep,
                                                           const Image& image) {
        return KeepRadioBackup(m_app, m_fleet->State(radio), image, m_backups[radio]);
    };
    // Poll reports whether the batch is still going; the table refreshes on every tick, including
    // the last one.
    const bool still = m_fleet->Poll(keepBackup);
    ShowStates();
    if (still) {
        return;
    }
    m_timer.stop();
    // Waits for the transfer to finish once Poll has reported the end of the batch.
    m_fleet->Wait();
    m_running = false;
    m_write->setEnabled(true);
    XmlDocument& language = m_app.Language();
    // Write stays available for another batch; StartWrite clears the rows and rebuilds the
    // transfer from the ports ticked at that time.
    m_write->setText(Text(language, "next", "&Write next batch"));
    m_close->setText(Text(language, "close", "&Close"));
    int ok = 0;
    for (std::size_t i = 0; i < m_fleet->Count(); ++i) {
        // Only radios that ended as Succeeded count toward the "%1 of %2" summary.
        ok += m_fleet->State(i).outcome == FleetOutcome::Succeeded ? 1 : 0;
    }
    m_app.Frame()->ShowMessage(Text(language, "s_summary", "Wrote %1 of %2 radios")
                                   .arg(ok)
                                   .arg(static_cast<int>(m_fleet->Count())));
}

void CFleetDlg::ShowStates() {
    XmlDocument& language = m_app.Language();
    for (std::size_t i = 0; i < m_fleet->Count(); ++i) {
        const FleetRadioState& state = m_fleet->State(i);
        QString result;
        switch (state.outcome) {
        case FleetOutcome::Waiting:
            result = Text(language, "s_waiting", "waiting");
            break;
        case FleetOutcome::Running:
            result =
                QStringLiteral("%1 %2 %").arg(StepName(language, state.step)).arg(state.progress);
            break;
        case FleetOutcome::Succeeded:
            // A success reads "verified" when the Verify box is ticked at this refresh, and
            // "written" otherwise.
            result = m_verify->isChecked() ? Text(language, "s_verified", "verified")
                                           : Text(language, "s_written", "written");
            break;
        case FleetOutcome::Failed:
            result = Text(language, "s_failed", "failed: %1").arg(Q(FleetFailureText(state)));
            // A failure during verify, after the write had finished, adds a note that the write
            // itself was complete.
            if (state.written && state.step == FleetStep::Verify) {
                result += QLatin1Char(' ') +
                          Text(language, "s_writecomplete", "(the write itself was complete)");
            }
            break;
        case FleetOutcome::Cancelled:
            result = state.written ? Text(language, "s_cancelledafter", "cancelled after the write")
                                   : Text(language, "s_cancelled", "cancelled");
            break;
        }
        const int row = static_cast<int>(i);
        m_results->item(row, kResultColumn)->setText(result);
        // The identification column is filled only once the transfer has some identification bytes
        // for the radio.
        if (state.identificationLength > 0) {
            m_results->item(row, kIdentColumn)
                ->setText(
                    Q(IdentificationText(state.identification.data(), state.identificationLength,
                                         IsLargeModel(state.modelIndex))));
        }
        // The backup column shows m_backups, which stays empty until KeepRadioBackup stores a
        // path.
        m_results->item(row, kBackupColumn)->setText(m_backups[i]);
    }
}

QString CFleetDlg::ResultText(int row) const {
    QStandardItem* item = m_results->item(row, kResultColumn);
    return item != nullptr ? item->text() : QString();
}

QString CFleetDlg::BackupPath(int row) const {
    QStandardItem* item = m_results->item(row, kBackupColumn);
    return item != nullptr ? item->text() : QString();
}

void CFleetDlg::reject() {
    // While a batch runs, Close, Escape and closing the window only cancel it, and the dialog
    // stays open so the rows can be read. Once the batch is idle, the same actions close the
    // dialog.
    if (Running()) {
        m_fleet->Cancel(); // every radio stops at its next block; the results stay shown
        return;
    }
    QDialog::reject();
}

void CFleetDlg::Run(CProgramApp& app) {
    CFleetDlg dialog(app, app.Frame());
    dialog.exec();
}

} // namespace torvak
