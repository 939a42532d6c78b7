#pragma once
// Whole-file reads and atomic whole-file writes: a save goes to a temporary
// file in the same folder, is flushed to disk and renamed over the target, so a
// failure never leaves a half-written file behind.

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
/// Writes atomically; on failure the target is untouched, `error` (if given) says why.
bool WriteFileAtomic(const std::string& path, const Bytes& data, std::string* error = nullptr);
bool WriteFileAtomic(const std::string& path, const std::string& data, std::string* error = nullptr);
/// True when a regular file exists at the path.
bool FileExists(const std::string& path);

} // namespace torvak
