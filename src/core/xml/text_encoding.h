#pragma once
// Conversions between the byte encodings XML files arrive in and the UTF-8
// text held in memory.

#include <optional>
#include <string>

namespace torvak {

/// True when the bytes form valid UTF-8 (no overlong forms, no surrogates).
bool IsValidUtf8(const std::string& bytes);
/// UTF-16 units (little- or big-endian) to UTF-8; unpaired surrogates become U+FFFD, an odd last
/// byte is ignored.
std::string Utf16ToUtf8(const std::string& bytes, bool bigEndian);
/// UTF-8 to UTF-16 units; invalid input bytes become '?'.
std::string Utf8ToUtf16(const std::string& utf8, bool bigEndian);
/// Windows-1252 bytes to UTF-8; the five unassigned bytes map to the C1 controls of the same
/// value, so every byte survives a round trip.
std::string Cp1252ToUtf8(const std::string& bytes);
/// UTF-8 to Windows-1252; characters the code page lacks become '?'.
std::string Utf8ToCp1252(const std::string& utf8);
/// Bytes in the named encoding to UTF-8 through iconv; nothing when the name is unknown or the
/// bytes are not valid in it.
std::optional<std::string> IconvToUtf8(const std::string& bytes, const std::string& encoding);
/// UTF-8 to the named encoding through iconv; unrepresentable characters become '?'. Nothing
/// when the name is unknown.
std::optional<std::string> IconvFromUtf8(const std::string& utf8, const std::string& encoding);

} // namespace torvak
