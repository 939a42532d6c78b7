/*
 * Lets the user see what a write would change in the radio before making it. Run reads the radio
 * through a read dialog that keeps the image out of the document. It then builds the image a write
 * would leave by copying the document's bytes over the radio's inside the model's write ranges,
 * diffs that against the radio, reports the count on the status bar and lists the rows in the
 * dialog. The dialog only reports; when the user picks Write, Run issues the write command through
 * the app after the dialog has closed.
 */
#include "link/compare_dlg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

#include "app/program_app.h"
#include "frame/command_ids.h"
#include "frame/main_frame.h"
#include "link/image_compare.h"
#include "link/transfer_job.h"
#include "link/wr_dlg.h"
#include "radio/program_doc.h"
#include "text/dialog_texts.h"
#include "text/text_catalogue.h"

namespace torvak {

namespace {

/// A text of the dialog: the language file's, else the built-in English one.
QString Text(XmlDocument& language, const char* key, const char* english) {
    return LanguageText(language, "DLG_COMPARE", key, english);
}

} // namespace

CCompareDlg::CCompareDlg(XmlDocument& language, const std::vector<FieldDifference>& differences,
                         const QString& port, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(Text(language, "title", "Compare with Radio"));
    auto* layout = new QVBoxLayout(this);
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("compareSummary"));
    m_summary->setWordWrap(true);
    // With no differences, the summary fills in only the port. Otherwise %1 is the count and %2
    // the port: four differences on COM3 read "4 fields of the radio on COM3 differ from the
    // document."
    m_summary->setText(differences.empty()
                           ? Text(language, "s_same",
                                  "The radio on %1 holds what the document holds: a write "
                                  "changes nothing but the programming date.")
                                 .arg(port)
                           : Text(language, "s_differ",
                                  "%1 fields of the radio on %2 differ from the document. A "
                                  "write would change them as listed.")
                                 .arg(differences.size())
                                 .arg(port));
    m_rows = new QStandardItemModel(0, 3, this);
    m_rows->setHorizontalHeaderLabels({Text(language, "col_field", "Field"),
                                       Text(language, "col_radio", "In the radio"),
                                       Text(language, "col_doc", "In the document")});
    // Each difference becomes one row, in the order DiffImages returned them. Column 0 holds the
    // place, column 1 the radio's text (before), and column 2 the document's text (after), with
    // any note added in parentheses.
    for (const FieldDifference& d : differences) {
        QString after = Q(d.after);
        if (!d.note.empty()) {
            after += QStringLiteral(" (") + Q(d.note) + QLatin1Char(')');
        }
        // A setting shows as its form names it, with the name the command line uses.
        const QString place =
            d.caption.empty() ? Q(d.place)
                              : Q(d.caption) + QStringLiteral(" (") + Q(d.place) + QLatin1Char(')');
        m_rows->appendRow(
            {new QStandardItem(place), new QStandardItem(Q(d.before)), new QStandardItem(after)});
    }
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("compareRows"));
    m_table->setAccessibleName(Text(language, "s_rows", "Differences"));
    m_table->setModel(m_rows);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->resizeColumnsToContents();
    m_summary->setBuddy(m_table);

    auto* write = new QPushButton(Text(language, "write", "&Write to Radio..."), this);
    write->setObjectName(QStringLiteral("compareWrite"));
    auto* close = new QPushButton(Text(language, "close", "&Close"), this);
    // Close is the default button, so Enter closes the dialog instead of going on to a write.
    close->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(write);
    buttons->addWidget(close);
    layout->addWidget(m_summary);
    layout->addWidget(m_table, 1);
    layout->addLayout(buttons);
    resize(fontMetrics().averageCharWidth() * 90, fontMetrics().height() * 24);
    // Write ends the dialog with kWriteNext rather than accept(), so Run can tell it apart from
    // Close, which rejects.
    connect(write, &QPushButton::clicked, this, [this] { done(kWriteNext); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

int CCompareDlg::RowCount() const {
    return m_rows->rowCount();
}

// QStandardItemModel::item returns null for a row or column outside the table, so an out-of-range
// cell reads as an empty string.
QString CCompareDlg::Cell(int row, int column) const {
    QStandardItem* item = m_rows->item(row, column);
    return item != nullptr ? item->text() : QString();
}

QString CCompareDlg::Summary() const {
    return m_summary->text();
}

void CCompareDlg::Run(CProgramApp& app) {
    CProgramDoc* doc = app.Doc();
    // Without an open document there is nothing to compare against, so the command returns before
    // reading the radio.
    if (doc == nullptr) {
        return;
    }
    // The radio is read as Program/Read reads it, but its image stays out of the document.
    CWRDlg reader(app, kDirectionRead, app.Frame());
    reader.KeepReadImageOnly();
    reader.setWindowTitle(
        Q(LoadText(app.Language(), "DLG_COMPARE", "title", "Compare with Radio")));
    // Any result other than kSuccess, such as a cancel or a failed read, ends the command with no
    // diff and no message.
    if (reader.exec() != CWRDlg::kSuccess) {
        return;
    }
    // What the radio would hold after a write: the document's bytes where a write sends them,
    // the radio's own elsewhere (its alignment and serial number are never written).
    const Image& radio = reader.ReadImage();
    // The copy starts from the radio's own bytes, so every byte outside the write ranges compares
    // equal and yields no row.
    Image written = radio;
    // Each range is half-open. A range with begin 16 and end 32 copies the document's bytes 16..31
    // over the same offsets of the copy.
    for (const ByteRange& range : CloneWriteRanges(doc->ModelIndex())) {
        std::copy(doc->RadioImage().begin() + range.begin, doc->RadioImage().begin() + range.end,
                  written.begin() + range.begin);
    }
    const std::vector<FieldDifference> differences =
        DiffImages(radio, written, doc->ModelIndex(), app.Language());
    // The label is built from the configured port number, so port 3 shows as "COM3" in the message
    // and the dialog.
    const QString port = QStringLiteral("COM%1").arg(app.State().Port());
    app.Frame()->ShowMessage(
        Text(app.Language(), "s_compared", "Compared the radio on %1: %2 fields differ")
            .arg(port)
            .arg(differences.size()));
    CCompareDlg dialog(app.Language(), differences, port, app.Frame());
    // The write command runs only after the compare dialog has left exec().
    if (dialog.exec() == kWriteNext) {
        app.OnCommand(cmd::kWrite);
    }
}

} // namespace torvak
