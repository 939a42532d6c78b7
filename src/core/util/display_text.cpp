/*
 * Prepares UTF-8 text for terminal output. DecodeAt validates one character at a time, returning
 * length 0 for bytes that do not form a valid character. EscapeForDisplay writes each invalid byte
 * and each character chosen by NeedsEscape as a hex escape and copies every other character byte
 * for byte. DisplayLength counts characters using the same decoding.
 */
#include "util/display_text.h"

#include <cstdint>
#include <cstdio>

namespace torvak {

namespace {

/// Decodes one UTF-8 character at `pos`: its code point and length, or length 0 when the bytes
/// there are not valid UTF-8 (overlong forms, surrogates and values past U+10FFFF included).
struct Decoded {
    std::uint32_t code = 0;
    std::size_t length = 0;
};

Decoded DecodeAt(const std::string& text, std::size_t pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80)
        return {lead, 1};
    std::size_t length = 0;
    std::uint32_t code = 0;
    std::uint32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07;
        minimum = 0x10000;
    } else {
        // Continuation bytes 0x80..0xBF and leads 0xF8..0xFF cannot start a character.
        return {};
    }
    // A sequence cut off by the end of the text is invalid.
    if (text.size() - pos < length)
        return {};
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0) != 0x80)
            return {};
        code = (code << 6) | (next & 0x3F);
    }
    // For example, C0 80 decodes to 0, below the two-byte minimum 0x80, and ED A0 80 decodes to
    // the surrogate 0xD800; both are rejected.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return {};
    return {code, length};
}

// Covers the C0 controls, DEL, the C1 controls, U+2028 and U+2029, the embedding and override
// marks U+202A..U+202E, and the isolates U+2066..U+2069.
bool NeedsEscape(std::uint32_t code) {
    return code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0x2028 || code == 0x2029 ||
           (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
}

void AppendHex(std::string& out, const char* format, unsigned value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, format, value);
    out += buffer;
}

} // namespace

std::string EscapeForDisplay(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const Decoded c = DecodeAt(text, pos);
        if (c.length == 0) {
            // Only the one bad byte is consumed, so the characters after it still decode. For
            // example, C3 followed by '(' prints as "\xC3(".
            AppendHex(out, "\\x%02X", static_cast<unsigned char>(text[pos]));
            ++pos;
            continue;
        }
        if (!NeedsEscape(c.code))
            out.append(text, pos, c.length);
        else if (c.code <= 0xFF)
            AppendHex(out, "\\x%02X", c.code);
        else
            AppendHex(out, "\\u%04X", c.code);
        pos += c.length;
    }
    return out;
}

std::size_t DisplayLength(const std::string& text) {
    std::size_t count = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const Decoded c = DecodeAt(text, pos);
        // Stepping at least one byte guarantees the loop always advances.
        pos += c.length == 0 ? 1 : c.length;
        ++count;
    }
    return count;
}

} // namespace torvak
