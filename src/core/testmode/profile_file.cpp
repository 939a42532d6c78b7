/*
 * Keeps an INI file as its lines without line ends, together with the line-end style and any UTF-8
 * mark, so Text can rebuild the file in the same form. Load reads the bytes and hands them to
 * SetText. GetString and WriteString locate sections and keys by case-insensitive name through
 * FindSection, SectionEnd and FindKey. An edit touches only one line, so comments, order and other
 * keys stay as they were. Save writes Text() through WriteFileAtomic.
 */
#include "testmode/profile_file.h"

#include <cctype>
#include <string_view>

#include "util/file_io.h"

namespace torvak {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// Only spaces and tabs are trimmed.
std::string Trim(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t'))
        ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t'))
        --end;
    return text.substr(begin, end - begin);
}

// Compares byte by byte through std::tolower; the unsigned char cast keeps bytes above 127 from
// being passed as negative values.
bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

/// The section name of a header line "[name]", or nothing when the line is no header.
std::optional<std::string> SectionName(const std::string& line) {
    std::string trimmed = Trim(line);
    if (trimmed.empty() || trimmed[0] != '[')
        return std::nullopt;
    // A header without its ']' still names a section: "[Common" gives "Common". Text after ']' is
    // ignored.
    std::size_t close = trimmed.find(']');
    return Trim(trimmed.substr(1, close == std::string::npos ? std::string::npos : close - 1));
}

/// Splits "key=value" into its trimmed key and raw value; nothing for comments and other lines.
bool SplitKeyLine(const std::string& line, std::string& key, std::string& value) {
    std::string trimmed = Trim(line);
    // A line starting with ';' is a comment and one starting with '[' is a header, so neither
    // counts as a key even when it holds '='.
    if (trimmed.empty() || trimmed[0] == ';' || trimmed[0] == '[')
        return false;
    std::size_t equals = trimmed.find('=');
    if (equals == std::string::npos)
        return false;
    key = Trim(trimmed.substr(0, equals));
    // The value stays untrimmed here; GetString trims it and WriteString discards it.
    value = trimmed.substr(equals + 1);
    return true;
}

} // namespace

bool CProfileFile::Load(const std::string& path, std::string* error) {
    // Cleared before reading so that a failed read leaves an empty profile.
    m_lines.clear();
    m_lineEnd = "\r\n";
    m_utf8Mark = false;
    auto bytes = ReadWholeFile(path);
    if (!bytes) {
        if (error)
            *error = "cannot read " + path;
        return false;
    }
    SetText(std::string(bytes->begin(), bytes->end()));
    return true;
}

void CProfileFile::SetText(const std::string& fileText) {
    m_lines.clear();
    m_lineEnd = "\r\n";
    // A mark some editors put in front would otherwise hide the first section's header.
    m_utf8Mark = fileText.starts_with(kUtf8Mark);
    const std::string text = m_utf8Mark ? fileText.substr(kUtf8Mark.size()) : fileText;
    // The style is taken from the first line break only: LF when that break has no '\r' before it,
    // otherwise CRLF. A text without any break keeps CRLF.
    std::size_t firstBreak = text.find('\n');
    if (firstBreak != std::string::npos && (firstBreak == 0 || text[firstBreak - 1] != '\r'))
        m_lineEnd = "\n";
    std::size_t start = 0;
    // A final line end adds no empty last line, because the loop stops once start reaches the end.
    // "a\nb\n" gives two lines, "a\n\nb" gives three, and an empty text gives none.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        std::string line =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        m_lines.push_back(line);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
}

std::string CProfileFile::Text() const {
    std::string text = m_utf8Mark ? std::string(kUtf8Mark) : std::string();
    // Every line gets the line end, the last one included, so a file read without a final break is
    // written with one.
    for (const auto& line : m_lines)
        text += line + m_lineEnd;
    return text;
}

bool CProfileFile::Save(const std::string& path, std::string* error) const {
    return WriteFileAtomic(path, Text(), error);
}

// The first matching header wins; a later section of the same name is never read or written.
int CProfileFile::FindSection(const std::string& section) const {
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        auto name = SectionName(m_lines[i]);
        if (name && SameName(*name, section))
            return static_cast<int>(i);
    }
    return -1;
}

std::size_t CProfileFile::SectionEnd(std::size_t header) const {
    std::size_t i = header + 1;
    // A section runs up to the next header line or the end of the file; blank lines and comments
    // belong to it.
    while (i < m_lines.size() && !SectionName(m_lines[i]))
        ++i;
    return i;
}

int CProfileFile::FindKey(std::size_t header, const std::string& key) const {
    std::size_t end = SectionEnd(header);
    for (std::size_t i = header + 1; i < end; ++i) {
        std::string lineKey;
        std::string value;
        // The first matching key inside the section wins.
        if (SplitKeyLine(m_lines[i], lineKey, value) && SameName(lineKey, key))
            return static_cast<int>(i);
    }
    return -1;
}

std::optional<std::string> CProfileFile::GetString(const std::string& section,
                                                   const std::string& key) const {
    int header = FindSection(section);
    if (header < 0)
        return std::nullopt;
    int line = FindKey(static_cast<std::size_t>(header), key);
    if (line < 0)
        return std::nullopt;
    std::string lineKey;
    std::string value;
    // This split cannot fail, since FindKey matched this very line through it.
    SplitKeyLine(m_lines[static_cast<std::size_t>(line)], lineKey, value);
    value = Trim(value);
    // A value enclosed in matching quotes is read without them.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    // Quotes are removed before the cut, so kMaxValueChars counts only the inner text.
    if (value.size() > kMaxValueChars)
        value.resize(kMaxValueChars);
    return value;
}

void CProfileFile::WriteString(const std::string& section, const std::string& key,
                               const std::string& value) {
    int header = FindSection(section);
    // A missing section is appended at the end of the file together with its key, with no blank
    // line in front.
    if (header < 0) {
        m_lines.push_back("[" + section + "]");
        m_lines.push_back(key + "=" + value);
        return;
    }
    int line = FindKey(static_cast<std::size_t>(header), key);
    if (line >= 0) {
        std::string lineKey;
        std::string oldValue;
        SplitKeyLine(m_lines[static_cast<std::size_t>(line)], lineKey, oldValue);
        // Keeps the key as the file spells it, case included, but drops any blanks around '=' and
        // the old value.
        m_lines[static_cast<std::size_t>(line)] = lineKey + "=" + value;
        return;
    }
    // A new key goes behind the section's last non-blank line, before any blank
    // lines that separate it from the next section.
    std::size_t insertAt = SectionEnd(static_cast<std::size_t>(header));
    // Example: a header, one key line and one blank line before the next header. insertAt starts
    // at the next header, steps back over the blank line, and the new key lands right after the
    // existing key. The loop stops at header + 1, so a section holding only blank lines gets the
    // key straight after its header.
    while (insertAt > static_cast<std::size_t>(header) + 1 && Trim(m_lines[insertAt - 1]).empty())
        --insertAt;
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(insertAt), key + "=" + value);
}

} // namespace torvak
