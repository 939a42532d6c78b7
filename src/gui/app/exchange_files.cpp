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

const char* const kCaption = "Program";
const char* const kCsvFilter = "Channel lists (*.csv);;All files (*)";

std::optional<std::string> ReadText(const QString& path, QString& error) {
    const std::optional<Bytes> bytes = ReadWholeFile(S(path));
    if (!bytes) {
        error = QStringLiteral("Cannot read %1.").arg(path);
        return std::nullopt;
    }
    return std::string(bytes->begin(), bytes->end());
}

} // namespace

void CExchangeFiles::ImportCsv(CProgramApp& app) {
    const QString path = QFileDialog::getOpenFileName(app.Frame(), QString(), QString(),
                                                      QString::fromUtf8(kCsvFilter));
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
    const std::optional<std::string> text = ReadText(path, error);
    if (!text) {
        QMessageBox::critical(app.Frame(), QString::fromUtf8(kCaption), error);
        return false;
    }
    // The import runs on a copy; the user sees what it did before the document changes.
    Image copy = doc->RadioImage();
    const CsvImportOutcome outcome =
        ImportChannelsCsv(*text, copy, doc->ModelIndex(), doc->Limits(), doc->Language());
    QString report;
    for (const CsvRowReport& row : outcome.rows) {
        if (row.action == CsvRowAction::LeftOut || !row.notes.empty()) {
            report += Q(CsvRowReportText(row)) + QLatin1Char('\n');
        }
    }
    if (!outcome.ok) {
        QMessageBox box(QMessageBox::Critical, QString::fromUtf8(kCaption),
                        QStringLiteral("Nothing was imported from %1:\n%2")
                            .arg(QFileInfo(path).fileName(), Q(outcome.error)),
                        QMessageBox::Ok, app.Frame());
        box.setDetailedText(report);
        box.exec();
        return false;
    }
    QMessageBox box(QMessageBox::Question, QString::fromUtf8(kCaption),
                    QStringLiteral("%1 of %2 rows of %3 fit this radio (%4 new, %5 replaced "
                                   "channels); %6 are left out.")
                        .arg(outcome.channels)
                        .arg(outcome.channels + outcome.leftOut)
                        .arg(QFileInfo(path).fileName())
                        .arg(outcome.summary.added)
                        .arg(outcome.summary.replaced)
                        .arg(outcome.leftOut),
                    QMessageBox::Apply | QMessageBox::Cancel, app.Frame());
    box.setDefaultButton(QMessageBox::Apply);
    box.setDetailedText(report);
    if (box.exec() != QMessageBox::Apply) {
        return false;
    }
    // Channel frequencies are guarded by the frequency password, as in the channel editors.
    if (!app.Gate().Require(kPasswordFrequency)) {
        return false;
    }
    const bool changed =
        app.Editor().Edit(QStringLiteral("Import %1").arg(QFileInfo(path).fileName()),
                          [&copy](Image& image, std::string*) {
                              image = copy;
                              return true;
                          });
    if (changed) {
        app.Frame()->ShowMessage(
            QStringLiteral("Imported %1 channels from %2").arg(outcome.channels).arg(path));
    }
    return changed;
}

void CExchangeFiles::ExportCsv(CProgramApp& app) {
    CProgramDoc* doc = app.Doc();
    if (doc == nullptr) {
        return;
    }
    QFileDialog dialog(app.Frame(), QString(), QString(), QString::fromUtf8(kCsvFilter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    const QString path = dialog.selectedFiles().constFirst();
    int exported = 0;
    const std::string text =
        ExportChannelsCsv(doc->RadioImage(), doc->ModelIndex(), doc->Language(), &exported);
    std::string error;
    if (!WriteFileAtomic(S(path), Bytes(text.begin(), text.end()), &error)) {
        QMessageBox::critical(app.Frame(), QString::fromUtf8(kCaption),
                              QStringLiteral("Cannot write %1: %2").arg(path, Q(error)));
        return;
    }
    app.Frame()->ShowMessage(QStringLiteral("Exported %1 channels to %2").arg(exported).arg(path));
}

bool CExchangeFiles::IsTextForm(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QStringLiteral("yaml") || suffix == QStringLiteral("yml");
}

std::unique_ptr<CProgramDoc> CExchangeFiles::OpenTextForm(CProgramApp& app, const QString& path,
                                                          QString& error) {
    const std::optional<std::string> text = ReadText(path, error);
    if (!text) {
        return nullptr;
    }
    int model = 0;
    std::string reason;
    if (!ReadImageTextModel(*text, model, reason)) {
        error = QStringLiteral("%1: %2").arg(path, Q(reason));
        return nullptr;
    }
    if (model != app.State().ModelIndex()) {
        error = QStringLiteral("%1 is a text of model %2; this program runs as %3 (model %4).")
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
    if (!LoadImageText(*text, model, app.Language(), doc->Limits(), header, image, reason)) {
        error = QStringLiteral("%1: %2").arg(path, Q(reason));
        return nullptr;
    }
    // A new, unsaved document: Save asks where the data file goes.
    doc->ReplaceContent(header, image);
    doc->SetTitle(S(QFileInfo(path).completeBaseName()));
    return doc;
}

bool CExchangeFiles::SaveTextForm(CProgramApp& app, const QString& path, QString& error) {
    CProgramDoc* doc = app.Doc();
    if (doc == nullptr) {
        return false;
    }
    const std::string text = DumpImageText(doc->Header(), doc->RadioImage(), doc->ModelIndex(),
                                           doc->Language(), doc->Limits());
    std::string reason;
    if (!WriteFileAtomic(S(path), Bytes(text.begin(), text.end()), &reason)) {
        error = QStringLiteral("Cannot write %1: %2").arg(path, Q(reason));
        return false;
    }
    return true;
}

} // namespace torvak
