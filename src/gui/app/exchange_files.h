#pragma once
// CExchangeFiles: the window's side of the files that come from and go to other
// programs — channel lists in the generic CSV format and the whole configuration as
// YAML text. The work is the core's (the same calls as `torvak import/export/dump/
// load`); this class asks for files, shows the import report and makes the import
// one undoable edit.

#include <QString>

#include <memory>

namespace torvak {

class CProgramApp;
class CProgramDoc;

class CExchangeFiles {
public:
    /// File/Import CSV…: asks for a file, then ImportCsvFile.
    static void ImportCsv(CProgramApp& app);
    /// Imports the channel list at `path`: the report of every row taken or left out is shown
    /// first, and Apply makes the rows that fit one undoable edit. False when nothing changed.
    static bool ImportCsvFile(CProgramApp& app, const QString& path);
    /// File/Export CSV…: the channels in use as the CLI's `export` writes them.
    static void ExportCsv(CProgramApp& app);

    /// True for the names Open and Save As treat as YAML text (.yaml, .yml).
    static bool IsTextForm(const QString& path);
    /// A document made from the YAML text at `path` over the model's default image (unsaved,
    /// titled after the file); nullptr, with `error` set, for a text that cannot be used.
    static std::unique_ptr<CProgramDoc> OpenTextForm(CProgramApp& app, const QString& path,
                                                     QString& error);
    /// Writes the document as YAML text to `path`; false with `error` set when it cannot.
    static bool SaveTextForm(CProgramApp& app, const QString& path, QString& error);
};

} // namespace torvak
