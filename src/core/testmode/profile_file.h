#pragma once
// CProfileFile: a Windows-style INI file held as its lines, read and changed
// key by key the way private-profile files are (sections in brackets,
// key=value lines, names matched without regard to case), and written back
// whole and atomically so that a failed save never leaves half a file.

#include <optional>
#include <string>
#include <vector>

namespace torvak {

class CProfileFile {
public:
    /// Longest value text a key read returns (a 100-character buffer with its terminator).
    static constexpr std::size_t kMaxValueChars = 99;

    /// Reads the file. False (and the profile left empty) when it cannot be read.
    bool Load(const std::string& path, std::string* error = nullptr);
    /// Replaces the content with the given file text (CRLF or LF lines, last line end optional,
    /// an editor's UTF-8 byte order mark in front kept apart from the first line).
    void SetText(const std::string& text);
    /// The file text as Save writes it: every line ended with the file's line end.
    std::string Text() const;
    /// Writes Text() atomically. False, the file untouched, when that fails.
    bool Save(const std::string& path, std::string* error = nullptr) const;

    /// The value of `key` in `section`, trimmed, at most kMaxValueChars; nothing when the key is
    /// absent.
    std::optional<std::string> GetString(const std::string& section, const std::string& key) const;
    /// Replaces the key's value, or appends the key to its section, or appends the section at the
    /// end.
    void WriteString(const std::string& section, const std::string& key, const std::string& value);

private:
    /// Index of the first line of `section`'s header, or -1.
    int FindSection(const std::string& section) const;
    /// One past the last line that belongs to the section whose header is at `header`.
    std::size_t SectionEnd(std::size_t header) const;
    /// Index of the key's line inside the section at `header`, or -1.
    int FindKey(std::size_t header, const std::string& key) const;

    std::vector<std::string> m_lines; ///< lines without their line ends
    std::string m_lineEnd = "\r\n";   ///< the line end the file used (CRLF for a new file)
    bool m_utf8Mark = false;          ///< the file began with a UTF-8 byte order mark
};

} // namespace torvak
