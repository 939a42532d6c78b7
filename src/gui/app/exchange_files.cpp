/*
 * Carries out the window's CSV and YAML exchange. Dialogs pick the files, core calls parse or
 * produce the text, and results reach the document through the editor or as a new CProgramDoc. A
 * CSV import works on a copy of the radio image, shows its row report, asks for Apply and the
 * frequency password, and only then hands the copy to Edit as one undo step. YAML saving writes
 * the dumped text atomically.
 */
#include "app/exchange_files.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include "app/program_app.h"
#include "exchange/channel_exchange.h"
#include "exchange/generic_csv.h"
#include "exchange/image_text.h"
#include "frame/main_frame.h"
#include "radio/program_doc.h"
#include "text/dialog_texts.h"
#include "util/file_io.h"

namespace torvak {

namespace {

/// A text of the channel-list exchange: the language file's, else the built-in English one.
QString Text(CProgramApp& app, const char* key, const char* english) {
    // Every message of this file comes from the DLG_IMPORT section, including the export and YAML
    // ones.
    return LanguageText(app.Language(), "DLG_IMPORT", key, english);
}

QString Caption(CProgramApp& app) {
    return Text(app, "title", "Import CSV");
}

QString CsvFilter(CProgramApp& app) {
    return Text(app, "filter", "Channel lists (*.csv);;All files (*)");
}

std::optional<std::string> ReadText(CProgramApp& app, const QString& path, QString& error) {
    const std::optional<Bytes> bytes = ReadWholeFile(S(path));
    if (!bytes) {
        error = Text(app, "s_cannotread", "Cannot read %1.").arg(path);
        return std::nullopt;
    }
    // The bytes are copied without decoding, so the core parsers see the file's own encoding.
    return std::string(bytes->begin(), bytes->end());
}

} // namespace

void CExchangeFiles::ImportCsv(CProgramApp& app) {
    const QString path =
        QFileDialog::getOpenFileName(app.Frame(), Caption(app), QString(), CsvFilter(app));
    // An empty path means the dialog was cancelled.
    if (!path.isEmpty()) {
        ImportCsvFile(app, path);
    }
}

bool CExchangeFiles::ImportCsvFile(CProgramApp& app, const QString& path) {
    CProgramDoc* doc = app.Doc();
    if (doc == nullptr) {
        return false;
    }
    QString error;
    const std::optional<std::string> text = ReadText(app, path, error);
    if (!text) {
        QMessageBox::critical(app.Frame(), Caption(app), error);
        return false;
    }
    // The import runs on a copy; the user sees what it did before the document changes.
    Image copy = doc->RadioImage();
    const CsvImportOutcome outcome =
        ImportChannelsCsv(*text, copy, doc->ModelIndex(), doc->Limits(), doc->Language());
    QString report;
    // Only rows that were left out or carry notes go into the report, so rows taken cleanly are
    // not listed.
    for (const CsvRowReport& row : outcome.rows) {
        if (row.action == CsvRowAction::LeftOut || !row.notes.empty()) {
            report += Q(CsvRowReportText(row)) + QLatin1Char('\n');
        }
    }
    // On failure the report becomes the detail text and the copy is dropped, leaving the document
    // as it was.
    if (!outcome.ok) {
        QMessageBox box(QMessageBox::Critical, Caption(app),
                        Text(app, "s_nothing", "Nothing was imported from %1:\n%2")
                            .arg(QFileInfo(path).fileName(), Q(outcome.error)),
                        QMessageBox::Ok, app.Frame());
        box.setDetailedText(report);
        box.exec();
        return false;
    }
    // Example: 40 channels taken and 3 left out give "40 of 43 rows … 3 are left out".
    QMessageBox box(QMessageBox::Question, Caption(app),
                    Text(app, "s_fit",
                         "%1 of %2 rows of %3 fit this radio (%4 new, %5 replaced channels); "
                         "%6 are left out.")
                        .arg(outcome.channels)
                        .arg(outcome.channels + outcome.leftOut)
                        .arg(QFileInfo(path).fileName())
                        .arg(outcome.summary.added)
                        .arg(outcome.summary.replaced)
                        .arg(outcome.leftOut),
                    QMessageBox::Apply | QMessageBox::Cancel, app.Frame());
    // Apply is the default button. Any other result, such as Cancel or closing the box, ends the
    // import with no change.
    box.setDefaultButton(QMessageBox::Apply);
    box.setDetailedText(report);
    if (box.exec() != QMessageBox::Apply) {
        return false;
    }
    // Channel frequencies are guarded by the frequency password, as in the channel editors.
    if (!app.Gate().Require(kPasswordFrequency)) {
        return false;
    }
    // The lambda swaps in the whole checked copy, and Edit diffs it so only the changed bytes form
    // the undo step. Edit returns true for any accepted change, even one that leaves every byte
    // equal, in which case nothing is pushed.
    const bool changed =
        app.Editor().Edit(Text(app, "s_undo", "Import %1").arg(QFileInfo(path).fileName()),
                          [&copy](Image& image, std::string*) {
                              image = copy;
                              return true;
                          });
    if (changed) {
        app.Frame()->ShowMessage(Text(app, "s_imported", "Imported %1 channels from %2")
                                     .arg(outcome.channels)
                                     .arg(path));
    }
    return changed;
}

void CExchangeFiles::ExportCsv(CProgramApp& app) {
    CProgramDoc* doc = app.Doc();
    if (doc == nullptr) {
        return;
    }
    // A dialog object rather than the static helper, so setDefaultSuffix can add .csv to a name
    // typed without an extension.
    QFileDialog dialog(app.Frame(), QString(), QString(), CsvFilter(app));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    const QString path = dialog.selectedFiles().constFirst();
    // Filled in by ExportChannelsCsv through the pointer and shown in the status message.
    int exported = 0;
    const std::string text =
        ExportChannelsCsv(doc->RadioImage(), doc->ModelIndex(), doc->Language(), &exported);
    std::string error;
    // On failure the core's reason is shown and no status message appears.
    if (!WriteFileAtomic(S(path), Bytes(text.begin(), text.end()), &error)) {
        QMessageBox::critical(
            app.Frame(), Caption(app),
            Text(app, "s_cannotwrite", "Cannot write %1: %2").arg(path, Q(error)));
        return;
    }
    app.Frame()->ShowMessage(
        Text(app, "s_exported", "Exported %1 channels to %2").arg(exported).arg(path));
}

bool CExchangeFiles::IsTextForm(const QString& path) {
    // The check ignores case, so data.YML counts as text, while any other suffix, or none, does
    // not.
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QStringLiteral("yaml") || suffix == QStringLiteral("yml");
}

std::unique_ptr<CProgramDoc> CExchangeFiles::OpenTextForm(CProgramApp& app, const QString& path,
                                                          QString& error) {
    const std::optional<std::string> text = ReadText(app, path, error);
    if (!text) {
        return nullptr;
    }
    int model = 0;
    std::string reason;
    // The model is read first, so a text of another model is refused before any document is built.
    if (!ReadImageTextModel(*text, model, reason)) {
        error = QStringLiteral("%1: %2").arg(path, Q(reason));
        return nullptr;
    }
    // Example: a text of model 3 opened while the program runs as model 5 is refused, with both
    // numbers in the message.
    if (model != app.State().ModelIndex()) {
        error = Text(app, "s_textmodel",
                     "%1 is a text of model %2; this program runs as %3 (model %4).")
                    .arg(QFileInfo(path).fileName())
                    .arg(model)
                    .arg(Q(app.State().DisplayModel()))
                    .arg(app.State().ModelIndex());
        return nullptr;
    }
    auto doc = std::make_unique<CProgramDoc>(app.State().ProgramDir(), model, app.Language());
    doc->SetUserDir(app.State().UserDir());
    doc->InitNewImage(nullptr);
    FileHeader header = doc->Header();
    Image image = doc->RadioImage();
    // Loads into local copies of the header and image, so a failing text only discards the new
    // document.
    if (!LoadImageText(*text, model, app.Language(), doc->Limits(), header, image, reason)) {
        error = QStringLiteral("%1: %2").arg(path, Q(reason));
        return nullptr;
    }
    // A new, unsaved document: Save asks where the data file goes.
    doc->ReplaceContent(header, image);
    // Uses the file name without its last suffix, e.g. radio.backup.yaml gives radio.backup.
    doc->SetTitle(S(QFileInfo(path).completeBaseName()));
    return doc;
}

bool CExchangeFiles::SaveTextForm(CProgramApp& app, const QString& path, QString& error) {
    CProgramDoc* doc = app.Doc();
    if (doc == nullptr) {
        return false;
    }
    // Dumps the header and image as they are in memory, including edits not yet saved to the data
    // file.
    const std::string text = DumpImageText(doc->Header(), doc->RadioImage(), doc->ModelIndex(),
                                           doc->Language(), doc->Limits());
    std::string reason;
    // Unlike ExportCsv, the error is handed back to the caller instead of being shown here.
    if (!WriteFileAtomic(S(path), Bytes(text.begin(), text.end()), &reason)) {
        error = Text(app, "s_cannotwrite", "Cannot write %1: %2").arg(path, Q(reason));
        return false;
    }
    return true;
}

} // namespace torvak
