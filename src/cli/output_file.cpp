/*
 * Checks a command's output path before any work is done, and writes text outputs.
 * CheckOutputFolder accepts "-" only for a text. It asks ClassifyOutput and RefusedOutputReason
 * whether a path of that kind may take this form of output. For a regular file it then rejects a
 * read-only target, and for any path that is not a stream it requires the containing folder to
 * exist. WriteOutputText hands the text to WriteTextOutput and turns a failure into an exit status
 * with a message printed through the session.
 */
#include "output_file.h"

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

#include "app/program_dir.h"
#include "cli_session.h"
#include "exit_status.h"
#include "util/file_io.h"

namespace torvak::cli {

int CheckOutputFolder(CCliSession& session, const std::string& path, OutputForm form) {
    if (path.empty())
        return session.Fail(kExitUsage, "the output file name is empty");
    const bool text = form == OutputForm::Text;
    const OutputKind kind = ClassifyOutput(path);
    // "-" is the one stream name that is settled here: a text goes to standard output, and a data
    // file is refused.
    if (kind == OutputKind::Stream && path == "-") {
        if (text)
            return kExitOk;
        return session.Fail(kExitBadInput,
                            "-: a data file is not written to standard output; give a file name");
    }
    // A terminal or a pipe given by name is judged by RefusedOutputReason; a non-empty reason
    // stops the command with the path in front.
    if (std::string reason = RefusedOutputReason(kind, text); !reason.empty())
        return session.Fail(kExitBadInput, path + ": " + reason + "; nothing done");
    // A stream has no folder to check and no file to protect.
    if (kind == OutputKind::Stream)
        return kExitOk;
    struct stat st {};
    // Saving leaves a read-only file alone; say so before a radio is read for nothing.
    if (kind == OutputKind::RegularFile && ::stat(path.c_str(), &st) == 0 &&
        ((st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0))
        return session.Fail(kExitBadInput, path + ": is read-only; nothing done");
    // The writer makes the file inside this folder, so the folder must already exist.
    const std::string folder = DirectoryOfPath(path);
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return session.Fail(kExitBadInput, path + ": the folder " + folder + " does not exist");
    return kExitOk;
}

bool IsStreamOutput(const std::string& path) {
    return ClassifyOutput(path) == OutputKind::Stream;
}

int WriteOutputText(CCliSession& session, const std::string& path, const std::string& text) {
    // Whatever the command printed before must come first on a shared standard output.
    std::fflush(stdout);
    std::string error;
    if (!WriteTextOutput(path, text, &error))
        return session.Fail(kExitBadInput, path + ": cannot be written: " + error);
    return kExitOk;
}

} // namespace torvak::cli
