/*
 * Test-mode dialog wiring a grid model and delegate over the document's test-mode block to a
 * CAlignmentBench that drives the radio through `m_link` and asks the operator through
 * `m_operator`. Each user action runs BeginAction, the bench call, then EndAction. `m_busy`
 * refuses re-entry while the controls are disabled. Read, Online and Write take a copy of the
 * image (Read and Online also the block) first and put it back on failure. Before a write or a
 * procedure, EnsureBackup saves the current radio's first-read values once per radio. Write also
 * identifies an off-line radio and asks before writing values loaded from another radio's file.
 */
#include "testmode/dlg_test_rw.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMessageBox>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>

#include <algorithm>
#include <ctime>

#include "app/program_app.h"
#include "frame/main_frame.h"
#include "testmode/alignment_backup.h"
#include "testmode/alignment_bench.h"
#include "testmode/alignment_file.h"
#include "testmode/alignment_map.h"
#include "testmode/test_cell_delegate.h"
#include "testmode/test_dialog_support.h"
#include "testmode/test_grid_model.h"
#include "testmode/test_mode_commands.h"
#include "text/dialog_texts.h"
#include "ui_form_dlg_test_rw.h"
#include "xml/text_encoding.h"

namespace torvak {

namespace {

// Used by both file dialogs; a save name without a suffix gets ".ini" appended.
const char* const kFileFilter = "Data Files (*.ini)";
// Caps only the grid's minimum width at 960 pixels.
constexpr int kMaxInitialGridWidth = 960;
// Added to the measured label text width so the label does not touch the cell border.
constexpr int kLabelPadding = 16;

// Converts the radio's Cp1252 text and turns CR LF and lone CR into LF, so "A\r\nB\rC" shows as
// three lines, then trims the ends.
QString InfoAsText(const std::string& infoText) {
    QString text = Q(Cp1252ToUtf8(infoText));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text.trimmed();
}

} // namespace

CDlgTestRW::CDlgTestRW(CProgramApp& app, QWidget* parent)
    : QDialog(parent), m_app(app), m_ui(std::make_unique<Ui::FormDlgTestRW>()),
      m_link(MakeTestLink(app)), m_operator(app.Language(), this) {
    m_ui->setupUi(this);
    // A transfer left by its Exit button may have left the port open to where the radio was
    // then; the test link starts afresh.
    app.SharedPort().Close();
    XmlDocument& language = app.Language();
    ApplyDialogTexts(language, "TESTMODE", this, 0);
    NameFieldsAfterLabels(this);
    // Loaded before the bench and model are made, since both take their column count or layout
    // from it.
    m_layout.Load(language);

    CProgramDoc& doc = *app.Doc();
    m_bench =
        std::make_unique<CAlignmentBench>(m_link, doc.TestMode(), m_operator, m_layout.ColNum());
    m_operator.onBlockChanged = [this] { m_app.Editor().NoteChanged(); };
    m_operator.onInfoText = [this](const std::string& text) { ShowInfo(text); };
    // Each successful read records the radio's identity and its values as read, which EnsureBackup
    // later saves.
    m_operator.onReadSuccess = [this] { NoteRadioRead(m_bench->InfoText(), *m_link.image); };

    m_model = std::make_unique<CTestGridModel>(app, m_layout, doc.ModelIndex(), this);
    m_delegate = new CTestCellDelegate(*m_model, this);
    QTableView* grid = m_ui->grid;
    grid->setModel(m_model.get());
    grid->setItemDelegate(m_delegate);
    // Only the edit key opens an editor; clicks go to CellClicked instead.
    grid->setEditTriggers(QAbstractItemView::EditKeyPressed);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(CTestGridModel::kRowHeight);
    grid->horizontalHeader()->setMinimumHeight(CTestGridModel::kHeaderHeight);
    // The starting width is the frame on both sides plus a vertical scroll bar; the column widths
    // are added below.
    int gridWidth = 2 * grid->frameWidth() + grid->verticalScrollBar()->sizeHint().width();
    for (int column = 0; column < m_layout.ColumnCount(); ++column) {
        int width = m_layout.Columns()[static_cast<std::size_t>(column)].width;
        // A translated row label may need more room than the language file gives it.
        if (column == 0) {
            for (const TestGridRow& row : m_layout.Rows()) {
                width = std::max(width, grid->fontMetrics().horizontalAdvance(Q(row.label)) +
                                            kLabelPadding);
            }
        }
        // A width of zero keeps the view's default, which still counts toward the total.
        if (width > 0) {
            grid->setColumnWidth(column, width);
        }
        gridWidth += grid->columnWidth(column);
    }
    // Opened wide enough to show every point column where the screen allows it.
    grid->setMinimumWidth(std::min(gridWidth, kMaxInitialGridWidth));
    grid->setAccessibleName(windowTitle());
    grid->installEventFilter(this);
    connect(grid, &QTableView::clicked, this, &CDlgTestRW::CellClicked);
    connect(&app.Editor(), &CDocumentEditor::DocumentChanged, m_model.get(),
            &CTestGridModel::Refresh);

    m_ui->testChannel->setRange(1, m_bench->MaxTestChannel());
    m_ui->testChannel->setValue(1);
    // Channel changes go straight to the bench; a procedure may change the channel, and EndAction
    // copies it back.
    connect(m_ui->testChannel, &QSpinBox::valueChanged, this,
            [this](int channel) { m_bench->SetTestChannel(channel); });
    connect(m_ui->online, &QCheckBox::clicked, this, &CDlgTestRW::SetOnline);
    connect(m_ui->loadButton, &QPushButton::clicked, this, &CDlgTestRW::OnLoadClicked);
    connect(m_ui->saveButton, &QPushButton::clicked, this, &CDlgTestRW::OnSaveClicked);
    connect(m_ui->readButton, &QPushButton::clicked, this, &CDlgTestRW::Read);
    connect(m_ui->writeButton, &QPushButton::clicked, this, &CDlgTestRW::Write);
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &CDlgTestRW::reject);

    // The bench is opened before RefreshSerial, which reads the serial number from the link's
    // image.
    m_bench->Open();
    RefreshSerial();
}

CDlgTestRW::~CDlgTestRW() = default;

QTableView* CDlgTestRW::Grid() const {
    return m_ui->grid;
}

QCheckBox* CDlgTestRW::OnlineBox() const {
    return m_ui->online;
}

QString CDlgTestRW::Text(const char* key, const char* english) const {
    return LanguageText(m_app.Language(), "MESSAGES", key, english);
}

QString CDlgTestRW::InfoText() const {
    return m_ui->infoText->toPlainText();
}

QString CDlgTestRW::SerialText() const {
    return m_ui->serialNumber->text();
}

int CDlgTestRW::TestChannel() const {
    return m_bench->TestChannel();
}

void CDlgTestRW::BeginAction() {
    // Set first, so any handler that runs during the action sees it and returns.
    m_busy = true;
    m_operator.BeginAction();
    // An open cell editor's value is stored before the radio is talked to.
    if (auto* editor = m_ui->grid->findChild<QSpinBox*>()) {
        emit m_delegate->commitData(editor);
        emit m_delegate->closeEditor(editor);
    }
    for (QWidget* control : std::initializer_list<QWidget*>{
             m_ui->grid, m_ui->testChannel, m_ui->online, m_ui->loadButton, m_ui->saveButton,
             m_ui->readButton, m_ui->writeButton, m_ui->cancelButton}) {
        control->setEnabled(false);
    }
}

void CDlgTestRW::EndAction() {
    for (QWidget* control : std::initializer_list<QWidget*>{
             m_ui->grid, m_ui->testChannel, m_ui->online, m_ui->loadButton, m_ui->saveButton,
             m_ui->readButton, m_ui->writeButton, m_ui->cancelButton}) {
        control->setEnabled(true);
    }
    {
        // Syncs the box with the bench's state without its signals re-entering SetOnline.
        const QSignalBlocker quiet(m_ui->online);
        m_ui->online->setChecked(m_bench->IsOnline());
    }
    {
        const QSignalBlocker quiet(m_ui->testChannel);
        // The bench may have moved to another channel during a procedure; the spin box is updated
        // without feeding that back.
        m_ui->testChannel->setValue(m_bench->TestChannel());
    }
    m_model->SetOnline(m_bench->IsOnline());
    KeepFoundPort(m_app, m_link);
    // Write and the procedures change the document's image; its views follow.
    m_app.Editor().NoteChanged();
    RefreshSerial();
    // Cleared last, after every view has been updated.
    m_busy = false;
}

void CDlgTestRW::ShowInfo(const std::string& infoText) {
    m_ui->infoText->setPlainText(InfoAsText(infoText));
}

void CDlgTestRW::RefreshSerial() {
    m_ui->serialNumber->setText(Q(SerialNumberText(*m_link.image, m_link.modelIndex)));
}

void CDlgTestRW::ShowError(const QString& text) {
    QMessageBox::critical(this, windowTitle(), text);
}

void CDlgTestRW::Read() {
    if (m_busy) {
        return;
    }
    BeginAction();
    // Copies taken before the read, restored if it fails.
    const Image image = *m_link.image;
    const TestModeBlock block = m_app.Doc()->TestMode();
    if (!m_bench->Read()) {
        RestoreDocument(image, block);
    }
    EndAction();
}

void CDlgTestRW::RestoreDocument(const Image& image, const TestModeBlock& block) {
    // A read that broke off has stored part of the radio's alignment area in the image;
    // the document keeps what it had rather than a mix of two radios.
    *m_link.image = image;
    m_app.Doc()->TestMode() = block;
}

void CDlgTestRW::Write() {
    if (m_busy) {
        return;
    }
    BeginAction();
    // Off line the radio on the cable may have been changed since the last read: learn
    // which radio it is and what it holds before anything is written to it.
    const bool known = m_bench->IsOnline() && !m_currentRadio.empty();
    // Short-circuit order: identify the radio, confirm the values' origin, then back up; any false
    // result skips the write.
    if ((known || FetchRadioValues()) && ConfirmValuesForRadio() && EnsureBackup()) {
        const Image image = *m_link.image;
        if (m_bench->Write()) {
            // After a successful write the block's values belong to the radio that was written.
            m_valuesFrom = m_currentRadio;
            m_valuesFromFile = false;
        } else {
            // The block passed is the current one, so only the image is rolled back; the values
            // shown in the grid stay.
            RestoreDocument(image, m_app.Doc()->TestMode());
        }
    }
    EndAction();
}

void CDlgTestRW::SetOnline(bool on) {
    if (m_busy) {
        return;
    }
    BeginAction();
    const Image image = *m_link.image;
    const TestModeBlock block = m_app.Doc()->TestMode();
    m_bench->SetOnline(on);
    // Only a failed attempt to go on line restores the snapshot; going off line never does.
    if (on && m_operator.CommErrorShown()) {
        RestoreDocument(image, block);
    }
    EndAction();
}

void CDlgTestRW::CellClicked(const QModelIndex& index) {
    if (m_busy || !index.isValid()) {
        return;
    }
    if (!m_bench->IsOnline()) {
        // Off line, only cells the model marks editable open an editor.
        if (m_model->flags(index) & Qt::ItemIsEditable) {
            m_ui->grid->setCurrentIndex(index);
            m_ui->grid->edit(index);
        }
        return;
    }
    const int type = m_model->RowType(index.row());
    if (!IsActiveRowType(type)) {
        return;
    }
    BeginAction();
    // Column 0 holds the row labels and point columns start at 1, so clicking column 3 sets test
    // channel 3.
    if (index.column() >= 1) {
        // The Channel field shows the clicked point before the procedure starts.
        m_bench->SetTestChannel(index.column());
        const QSignalBlocker quiet(m_ui->testChannel);
        m_ui->testChannel->setValue(m_bench->TestChannel());
    }
    // The procedure runs only when the backup is in place or none is needed.
    if (EnsureBackup()) {
        m_bench->CellClick(type, index.column());
    }
    EndAction();
}

void CDlgTestRW::NoteRadioRead(const std::string& infoText, const Image& image) {
    m_currentRadio = RadioIdentity(infoText, SerialNumberText(image, m_link.modelIndex));
    // emplace never replaces an existing entry, so a radio keeps the values from its first read in
    // this dialog.
    m_firstReads.emplace(m_currentRadio, ImageToBlock(image, m_link.modelIndex));
}

bool CDlgTestRW::FetchRadioValues() {
    // Works on a copy of the image and link, so the document's image stays as it is.
    Image scratch = *m_link.image;
    TestLinkContext link = m_link;
    link.image = &scratch;
    link.ResetTransient();
    // Both commands must return 1, or the radio counts as not answering.
    if (TestCommand(TestCode::EnterTest, link) != 1 ||
        TestCommand(TestCode::ReadAlignment, link) != 1) {
        // The test state is ended and the port closed even after a failure, and the port the
        // scratch link used is kept.
        TestCommand(TestCode::EndAndClose, link);
        m_link.port = link.port;
        m_operator.ShowMessage(AlignMessage::CommError);
        return false;
    }
    TestCommand(TestCode::ReadInfo, link);
    TestCommand(TestCode::EndAndClose, link);
    m_link.port = link.port;
    NoteRadioRead(link.infoText, scratch);
    return true;
}

bool CDlgTestRW::ConfirmValuesForRadio() {
    // Proceeds without asking when the values are not from a file, their radio is unknown, or it
    // is this radio.
    if (!m_valuesFromFile || m_valuesFrom.empty() || m_valuesFrom == m_currentRadio) {
        return true;
    }
    const auto answer = QMessageBox::question(
        this, windowTitle(),
        Text("s_alignother", "The alignment values were loaded from a file saved for the radio "
                             "\"%1\", but the radio on the cable is \"%2\".\n\nWrite them to "
                             "this radio anyway?")
            .arg(Q(Cp1252ToUtf8(m_valuesFrom)), Q(Cp1252ToUtf8(m_currentRadio))),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    return answer == QMessageBox::Yes;
}

bool CDlgTestRW::EnsureBackup() {
    const auto first = m_firstReads.find(m_currentRadio);
    if (m_currentRadio.empty() || first == m_firstReads.end()) {
        // Nothing has been read from the radio that is on line: nothing to keep.
        return true;
    }
    // At most one backup per radio while the dialog is open.
    if (m_backedUp.count(m_currentRadio) != 0) {
        return true;
    }
    std::string error;
    // The current time goes with the values and the radio's identity into the backup.
    const auto path = SaveAlignmentBackup(AlignmentBackupFolder(), first->second, m_currentRadio,
                                          std::time(nullptr), &error);
    if (!path) {
        ShowError(Text("s_alignbackupfail", "The radio's alignment values could not be backed "
                                            "up, so nothing was written to the radio.\n%1")
                      .arg(Q(error)));
        return false;
    }
    m_backedUp.insert(m_currentRadio);
    // Only the latest backup path is kept for BackupPath.
    m_backupPath = Q(*path);
    const QString note =
        Text("s_alignsaved", "Alignment values of the radio saved to %1").arg(m_backupPath);
    m_ui->backupNote->setText(note);
    // The status-bar note is skipped when the application has no frame.
    if (CMainFrame* frame = m_app.Frame()) {
        frame->statusBar()->showMessage(note);
    }
    return true;
}

bool CDlgTestRW::LoadFile(const QString& path) {
    std::string error;
    // The file is checked before the edit, so a bad file leaves the block as it was.
    if (!CheckAlignmentFile(S(path), &error)) {
        ShowError(Text("s_nochange", "%1: %2\nNothing was changed.").arg(path, Q(error)));
        return false;
    }
    const QString label = Text("s_load", "Load %1").arg(QFileInfo(path).fileName());
    if (!m_app.Editor().EditTestMode(
            label,
            [&](TestModeBlock& block, std::string* why) {
                return ReadAlignmentFile(S(path), block, why);
            },
            &error)) {
        ShowError(Text("s_nochange", "%1: %2\nNothing was changed.").arg(path, Q(error)));
        return false;
    }
    // Records the radio the file was saved for, which ConfirmValuesForRadio checks before a write.
    m_valuesFrom = AlignmentFileRadio(S(path));
    m_valuesFromFile = true;
    return true;
}

bool CDlgTestRW::SaveFile(const QString& path) {
    std::string error;
    // Passing `m_valuesFrom` stores the values' radio in the file, so a later load can compare it.
    if (!WriteAlignmentFile(S(path), m_app.Doc()->TestMode(), &error, m_valuesFrom)) {
        ShowError(QStringLiteral("%1: %2").arg(path, Q(error)));
        return false;
    }
    return true;
}

void CDlgTestRW::OnLoadClicked() {
    if (m_busy) {
        return;
    }
    const QString path =
        QFileDialog::getOpenFileName(this, QString(), QString(), QString::fromLatin1(kFileFilter));
    if (!path.isEmpty()) {
        LoadFile(path);
    }
}

void CDlgTestRW::OnSaveClicked() {
    if (m_busy) {
        return;
    }
    QString path =
        QFileDialog::getSaveFileName(this, QString(), QString(), QString::fromLatin1(kFileFilter));
    if (path.isEmpty()) {
        return;
    }
    // "align" becomes "align.ini"; "align.txt" keeps its own suffix.
    if (QFileInfo(path).suffix().isEmpty()) {
        path += QStringLiteral(".ini");
    }
    SaveFile(path);
}

void CDlgTestRW::reject() {
    // Ignored while busy, including Escape, so a transaction is never cut off.
    if (m_busy) {
        return;
    }
    m_bench->Close();
    m_app.SharedPort().Close();
    // The bench and the shared port are closed, but the port the link found is kept for the rest
    // of the program.
    KeepFoundPort(m_app, m_link);
    QDialog::reject();
}

bool CDlgTestRW::eventFilter(QObject* watched, QEvent* event) {
    // On line, Enter on a cell starts its procedure as a click does.
    if (watched == m_ui->grid && event->type() == QEvent::KeyPress && m_bench->IsOnline()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            CellClicked(m_ui->grid->currentIndex());
            // Consumed, so the key does not also reach the grid's own handling.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace torvak
