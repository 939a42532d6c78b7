#pragma once
// Whole-file reads and atomic whole-file writes: a save goes to a temporary
// file in the same folder, is flushed to disk and renamed over the target, so a
// failure never leaves a half-written file behind. Only regular files are ever
// replaced: a device, a FIFO or a socket at the target (or behind a link) is
// refused, so a save can never turn /dev/null or a pipe into a file.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace torvak {

using Bytes = std::vector<std::uint8_t>;

/// The whole file, or nothing when it cannot be opened or read (directories included).
std::optional<Bytes> ReadWholeFile(const std::string& path);
/// At most `maxBytes` bytes from the start of the file.
std::optional<Bytes> ReadFilePrefix(const std::string& path, std::size_t maxBytes);
/// Writes atomically; on failure the target is untouched, `error` (if given) says why. An
/// existing target that is not a regular file (after following links) is refused. Leftover
/// temporary files of earlier saves into the folder that were cut short (older than
/// kStaleTemporarySeconds) are removed first.
bool WriteFileAtomic(const std::string& path, const Bytes& data, std::string* error = nullptr);
bool WriteFileAtomic(const std::string& path, const std::string& data,
                     std::string* error = nullptr);

/// Age after which a temporary file of an atomic save counts as left behind by a killed save.
constexpr int kStaleTemporarySeconds = 60;

/// What an output path names at the moment (links followed).
enum class OutputKind {
    NewFile,     ///< nothing there yet
    RegularFile, ///< a regular file: replaced atomically
    Stream,      ///< "-" (standard output), a terminal or a FIFO/pipe: written in place
    Folder,      ///< a folder
    Other        ///< any other device node or a socket: never written
};
OutputKind ClassifyOutput(const std::string& path);
/// Why an output of that kind is refused ("is a folder", ...); empty for the kinds that can be
/// written (`textOutput`: a stream is one of them).
std::string RefusedOutputReason(OutputKind kind, bool textOutput);

/// Writes a text output: to standard output for "-", in place to a terminal or a FIFO/pipe,
/// atomically (WriteFileAtomic) to a file. False with `error` set when refused or failed.
bool WriteTextOutput(const std::string& path, const std::string& data,
                     std::string* error = nullptr);
/// Makes `folder` (and its parents) when missing and creates, exclusively, an empty file
/// `<stem><extension>` in it, else `<stem>-2<extension>`, `<stem>-3<extension>`, ...: the
/// returned path was free and is now the caller's, so no earlier file is ever replaced, even
/// by a second program saving at the same second. Nothing (and `error` set) on failure.
std::optional<std::string> ReserveNewFile(const std::string& folder, const std::string& stem,
                                          const std::string& extension,
                                          std::string* error = nullptr);
/// `text` made safe as part of a file name: letters, digits, '.', '-' and '_' stay, anything
/// else becomes '_' (an identification such as "VR-3179" stays as it is).
std::string FileNamePart(const std::string& text);
/// True when a regular file exists at the path.
bool FileExists(const std::string& path);

} // namespace torvak
