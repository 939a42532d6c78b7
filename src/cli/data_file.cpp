/*
 * Connects the command-line tool to the program document: CDataFile loads the model's language
 * catalogue, then a document that reads, creates or writes one data file. Open checks the header's
 * magic and model byte before the language is chosen, because that choice depends on the model.
 * Every failure goes through session.Fail, is flattened to one line and returns the exit status.
 * The free helpers pick the --model value, explain why a file cannot be read and test whether two
 * paths are one file.
 */
#include "data_file.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "app/program_dir.h"
#include "cli_session.h"
#include "command_line.h"
#include "exchange/model_language.h"
#include "exit_status.h"
#include "text/text_catalogue.h"
#include "util/file_io.h"

namespace torvak::cli {

namespace {

constexpr int kLastModel = 4;

// Newlines in catalogue or document messages become spaces so each failure prints as one line.
std::string OneLine(std::string text) {
    for (char& c : text) {
        if (c == '\n')
            c = ' ';
    }
    return text;
}

} // namespace

int CDataFile::LoadLanguage(CCliSession& session, int modelIndex) {
    CApplicationState& app = session.App();
    const std::string path = FindLanguageFileForModel(session.ProgramDir(), modelIndex,
                                                      app.DisplayModel(), app.LanguageCode());
    // An empty path and a failed open give the same message. m_doc is replaced only after success,
    // so a failure leaves any previous document in place.
    if (path.empty() || !m_language.OpenAtRoot(path))
        return session.Fail(kExitBadInput, "no language file for model " +
                                               std::to_string(modelIndex) + " in " +
                                               session.ProgramDir());
    m_doc = std::make_unique<CProgramDoc>(session.ProgramDir(), modelIndex, m_language);
    return kExitOk;
}

int CDataFile::Open(CCliSession& session, const std::string& path) {
    m_path = path;
    // Only the header is read first, so a wrong or short file is judged without reading it whole.
    std::optional<Bytes> head = ReadFilePrefix(path, kHeaderSize);
    if (!head)
        return session.Fail(kExitBadInput, ReadFailureText(path));
    XmlDocument& appLanguage = session.App().LanguageDocument();
    // The size must exceed kHeaderModelOffset for the model byte to be readable below.
    const bool magicOk = head->size() > kHeaderModelOffset &&
                         std::memcmp(head->data(), kDataFileMagic, kDataFileMagicLength) == 0;
    if (!magicOk) {
        // The refusal text comes from the application's catalogue when it has one, with a built-in
        // text otherwise.
        std::string text = OneLine(LoadText(appLanguage, "VIEW_MODEL", "fileerr", ""));
        return session.Fail(kExitBadInput,
                            path + ": " + (text.empty() ? "not a radio data file" : text));
    }
    const int model = (*head)[kHeaderModelOffset];
    // A model byte above 4 is refused before any language file is looked for.
    if (model > kLastModel) {
        return session.Fail(kExitBadInput, path + ": model byte " + std::to_string(model) +
                                               " names no known radio model (0..4)");
    }
    if (int status = LoadLanguage(session, model); status != kExitOk)
        return status;
    // The document reads the whole file only after the language for its model is loaded.
    DocStatus opened = m_doc->OpenDataFile(path);
    if (!opened.ok) {
        const std::string text = opened.message.empty() ? "cannot be read" : opened.message;
        return session.Fail(kExitBadInput, path + ": " + OneLine(text));
    }
    return kExitOk;
}

int CDataFile::CreateNew(CCliSession& session, int modelIndex) {
    m_path.clear();
    if (int status = LoadLanguage(session, modelIndex); status != kExitOk)
        return status;
    // A new document of the model is created with no file path; the path stays empty until Save is
    // given one.
    m_doc->InitNewImage(nullptr);
    return kExitOk;
}

int CDataFile::Save(CCliSession& session, const std::string& path) {
    DocStatus saved = m_doc->WriteDataFile(path);
    if (!saved.ok) {
        std::string text = saved.message.empty() ? "cannot be written" : saved.message;
        if (!saved.detail.empty())
            text += " (" + saved.detail + ")";
        return session.Fail(kExitBadInput, path + ": " + OneLine(text));
    }
    return kExitOk;
}

int ModelOption(CCliSession& session, const CCommandLine& args, int& model) {
    // The default is the application's model index; --model, read strictly as 0..4, replaces it.
    model = session.App().ModelIndex();
    if (auto text = args.Value("--model")) {
        std::optional<int> value = ParseIntArgument(*text, 0, 4);
        if (!value)
            return session.Fail(kExitUsage, "--model takes 0..4, not \"" + *text + "\"");
        model = *value;
    }
    return kExitOk;
}

std::string ReadFailureText(const std::string& path) {
    std::string why;
    struct stat st {};
    // Called after a read failed, to say why. The checks run in order: empty name, stat error
    // (ENOENT as "no such file"), folder, not a regular file, no read permission. When none
    // applies, the message carries no reason.
    if (path.empty())
        why = "the file name is empty";
    else if (::stat(path.c_str(), &st) != 0)
        why = errno == ENOENT ? "no such file" : std::strerror(errno);
    else if (S_ISDIR(st.st_mode))
        why = "it is a folder";
    else if (!S_ISREG(st.st_mode))
        why = "it is not a regular file (a pipe or a device)";
    else if (::access(path.c_str(), R_OK) != 0)
        why = std::strerror(errno);
    return path + ": cannot be read" + (why.empty() ? std::string() : ": " + why);
}

bool SameFile(const std::string& first, const std::string& second) {
    struct stat a {};
    struct stat b {};
    // False when either stat fails, so an output that does not exist yet never counts as the same
    // file.
    return ::stat(first.c_str(), &a) == 0 && ::stat(second.c_str(), &b) == 0 &&
           a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Reads the model's display name from the loaded language, so Open or CreateNew must have
// succeeded first.
std::string CDataFile::DisplayModel() {
    return LoadText(m_language, "CONFIG", "disp", "");
}

} // namespace torvak::cli
