#pragma once
// Where a command's output goes. Every command checks its output path with CheckOutputFolder
// before it asks or reads anything, and writes a text output with WriteOutputText; data files
// are saved through CDataFile::Save. Both end in the core's writer, which replaces regular files
// only, so an output path naming a device, a FIFO or a socket is refused instead of turned into
// a file.

#include <string>

namespace torvak::cli {

class CCliSession;

/// What a command writes.
enum class OutputForm {
    DataFile, ///< a whole file (a data file): only ever a regular file, replaced atomically
    Text      ///< a text (CSV, alignment file): "-", a terminal or a pipe take it as a stream
};

/// Exit status for an output path that cannot be written: empty, a folder, a read-only file, a
/// device, pipe or socket (for a text output: a device other than a terminal, or a socket), or in
/// a folder that does not exist (message printed). Checked before anything is asked or read that
/// would then be lost.
int CheckOutputFolder(CCliSession& session, const std::string& path,
                      OutputForm form = OutputForm::DataFile);

/// True when the text output goes to a stream ("-", a terminal, a pipe) rather than a file.
bool IsStreamOutput(const std::string& path);

/// Writes a text output (standard output for "-"); returns the exit status, the message printed
/// on failure.
int WriteOutputText(CCliSession& session, const std::string& path, const std::string& text);

} // namespace torvak::cli
