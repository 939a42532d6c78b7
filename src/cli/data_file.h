#pragma once
// A data file as a command works on it: the document with the language file of
// the file's own model (found by CONFIG/model), not the one setting.xml selects.

#include <memory>
#include <string>

#include "output_file.h"
#include "radio/program_doc.h"
#include "xml/xml_document.h"

namespace torvak::cli {

class CCliSession;

class CDataFile {
public:
    /// Opens a data file with the checks the windowed program makes (magic text, model byte).
    /// Returns the exit status; on failure the message is printed.
    int Open(CCliSession& session, const std::string& path);
    /// A new document of `modelIndex` from the model's default image and profile.
    int CreateNew(CCliSession& session, int modelIndex);
    /// Saves atomically to `path`; returns the exit status (message printed on failure).
    int Save(CCliSession& session, const std::string& path);

    CProgramDoc& Doc() { return *m_doc; }
    XmlDocument& Language() { return m_language; }
    int ModelIndex() const { return m_doc->ModelIndex(); }
    /// The display model name of the model's language file ("Q7PLUS").
    std::string DisplayModel();
    /// The path the file was opened from ("" for a new document).
    const std::string& Path() const { return m_path; }

private:
    int LoadLanguage(CCliSession& session, int modelIndex);

    XmlDocument m_language;
    std::unique_ptr<CProgramDoc> m_doc;
    std::string m_path;
};

class CCommandLine;
/// The model index a command works with: `--model N` when given, else the one the language file
/// selects. Exit status 1 with a message for a value outside 0..4.
int ModelOption(CCliSession& session, const CCommandLine& args, int& model);

/// "PATH: cannot be read: <why>" for an input file that could not be read.
std::string ReadFailureText(const std::string& path);

/// True when both paths name one existing file (so an output would overwrite an input).
bool SameFile(const std::string& first, const std::string& second);

} // namespace torvak::cli
