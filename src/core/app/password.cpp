/*
 * Converts a password to and from its stored hex form. Scrambling cuts each UTF-8 character to its
 * low byte, XORs it with the key and writes it as two hex digits. It then appends a check byte:
 * the start value plus every character byte, modulo 256, also XOR-ed. Unscrambling reverses this,
 * rebuilds the text as UTF-8, and returns the default password on any format or check failure.
 */
#include "app/password.h"

#include <optional>
#include <vector>

namespace torvak {

namespace {

/// The characters of a UTF-8 text, each cut to its low 8 bits. A byte that does not start a
/// valid sequence counts as a character of its own value.
std::vector<std::uint8_t> LowBytesOfCharacters(const std::string& text) {
    std::vector<std::uint8_t> out;
    std::size_t i = 0;
    while (i < text.size()) {
        auto lead = static_cast<unsigned char>(text[i]);
        std::size_t extra = lead >= 0xF0 && lead < 0xF8   ? 3
                            : lead >= 0xE0 && lead < 0xF0 ? 2
                            : lead >= 0xC0 && lead < 0xE0 ? 1
                                                          : 0;
        // A sequence is taken only when all its continuation bytes are present and of the form
        // 10xxxxxx; a lone 0xC3 at the end is kept as the byte 0xC3.
        bool valid = extra > 0 && i + extra < text.size();
        for (std::size_t k = 1; valid && k <= extra; ++k)
            valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        if (!valid) {
            out.push_back(lead);
            ++i;
            continue;
        }
        // The lead keeps 5, 4 or 3 payload bits for 1, 2 or 3 continuation bytes; "é" (C3 A9)
        // gives 0xE9.
        std::uint32_t code = lead & (0x3F >> extra);
        for (std::size_t k = 1; k <= extra; ++k)
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(static_cast<std::uint8_t>(code & 0xFF));
        i += extra + 1;
    }
    return out;
}

std::optional<int> HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') // a hand-edited value may use lower case
        return c - 'a' + 10;
    return std::nullopt;
}

void AppendHex(std::string& out, std::uint8_t value) {
    const char* digits = "0123456789ABCDEF";
    out += digits[value >> 4];
    out += digits[value & 0x0F];
}

void AppendCharacter(std::string& out, std::uint8_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else {
        // Bytes from 0x80 up become two-byte UTF-8, so 0xE9 is written as C3 A9.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

std::string ScramblePassword(const std::string& password) {
    std::string stored;
    // For "A" (0x41): 0x41^0x3C gives "7D", and the sum 0x2B+0x41=0x6C XOR-ed gives "50", so the
    // stored value is "7D50".
    std::uint8_t sum = kPasswordCheckStart;
    for (std::uint8_t c : LowBytesOfCharacters(password)) {
        AppendHex(stored, c ^ kPasswordKey);
        sum = static_cast<std::uint8_t>(sum + c);
    }
    AppendHex(stored, sum ^ kPasswordKey);
    return stored;
}

std::string UnscramblePassword(const std::string& stored) {
    if (stored.empty() || stored.size() % 2 != 0)
        return kDefaultPassword;
    std::size_t pairs = stored.size() / 2;
    if (pairs - 1 > kMaxStoredPasswordLength)
        return kDefaultPassword;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(pairs);
    for (std::size_t i = 0; i < pairs; ++i) {
        auto high = HexValue(stored[2 * i]);
        auto low = HexValue(stored[2 * i + 1]);
        if (!high || !low)
            return kDefaultPassword;
        bytes.push_back(static_cast<std::uint8_t>(((*high << 4) | *low) ^ kPasswordKey));
    }
    std::uint8_t check = bytes.back();
    std::string password;
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
        // Subtracting every character from the stored sum leaves the start value when the check
        // holds: for "7D50", 0x6C-0x41=0x2B.
        check = static_cast<std::uint8_t>(check - bytes[i]);
        AppendCharacter(password, bytes[i]);
    }
    return check == kPasswordCheckStart ? password : kDefaultPassword;
}

} // namespace torvak
