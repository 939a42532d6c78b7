/*
 * Converts text between UTF-8 and UTF-16, Windows-1252, or any encoding iconv knows. NextUtf8 is
 * the single UTF-8 decoder: validation, UTF-16 output, Windows-1252 output and the '?'
 * substitution in IconvFromUtf8 all step through it, and AppendUtf8 is the single encoder.
 * Windows-1252 uses a table for 0x80..0x9F and maps every other byte to the code point of the same
 * value. Other encodings go through RunIconv, which drains iconv through a fixed buffer and lets
 * each caller decide what an unconvertible sequence does.
 */
#include "xml/text_encoding.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <iconv.h>

namespace torvak {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

/// Windows-1252 0x80..0x9F; the unassigned bytes keep their C1 control value.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Chooses 1 to 4 bytes by the size of the code point, with no validation of its own. For example,
// U+00E9 is below 0x800 and becomes 0xC3 0xA9.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

/// Decodes one UTF-8 character at `pos`; advances `pos`. Nothing for an invalid sequence
/// (then `pos` has moved past one byte).
std::optional<char32_t> NextUtf8(const std::string& s, std::size_t& pos) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char lead = byte(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    int extra = 0;
    char32_t c = 0;
    char32_t min = 0;
    // The lead byte fixes how many continuation bytes follow and the smallest code point that
    // length may carry. A decoded value below that minimum is an overlong form and is refused
    // further down.
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        c = lead & 0x1F;
        min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        c = lead & 0x0F;
        min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        c = lead & 0x07;
        min = 0x10000;
    } else {
        ++pos;
        return std::nullopt;
    }
    // Fewer bytes remain than the lead byte announces.
    if (pos + extra >= s.size()) {
        ++pos;
        return std::nullopt;
    }
    for (int i = 1; i <= extra; ++i) {
        unsigned char b = byte(pos + i);
        if ((b & 0xC0) != 0x80) {
            ++pos;
            return std::nullopt;
        }
        c = (c << 6) | (b & 0x3F);
    }
    // Values beyond U+10FFFF and surrogates are refused. On every failure only one byte is
    // skipped, so the next call resynchronises on the byte that follows.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++pos;
        return std::nullopt;
    }
    pos += extra + 1;
    return c;
}

/// Runs iconv over the whole input; `onError` decides what happens at an invalid or
/// unrepresentable sequence (returns false to give up).
template <typename OnError>
std::optional<std::string> RunIconv(iconv_t cd, const std::string& input, OnError onError) {
    std::string out;
    char buffer[4096];
    // iconv takes a non-const input pointer but only advances it; it never writes the input bytes.
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    while (inLeft > 0) {
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        std::size_t result = ::iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        // E2BIG only means the 4096-byte buffer is full. iconv has already advanced in and inLeft,
        // so the loop simply continues after appending what was written.
        if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
            // EILSEQ or EINVAL: a sequence that cannot be converted.
            if (!onError(in, inLeft, out))
                return std::nullopt;
        }
    }
    // Return a stateful encoding to its initial shift state.
    char* outPtr = buffer;
    // The reset call with a null input writes any closing sequence that a stateful encoding needs;
    // for a stateless encoding it writes nothing.
    std::size_t outLeft = sizeof buffer;
    ::iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
    out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
    return out;
}

} // namespace

bool IsValidUtf8(const std::string& bytes) {
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        if (!NextUtf8(bytes, pos))
            return false;
    }
    return true;
}

std::string Utf16ToUtf8(const std::string& bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t units = bytes.size() / 2;
    auto unit = [&](std::size_t i) -> char16_t {
        auto b0 = static_cast<unsigned char>(bytes[2 * i]);
        auto b1 = static_cast<unsigned char>(bytes[2 * i + 1]);
        return bigEndian ? static_cast<char16_t>((b0 << 8) | b1)
                         : static_cast<char16_t>((b1 << 8) | b0);
    };
    for (std::size_t i = 0; i < units; ++i) {
        char16_t u = unit(i);
        // A high surrogate followed by a low one forms one character: D83D DE00 gives 0x10000 +
        // (0x3D << 10) + 0x200 = 0x1F600. A pair is looked for only while another unit exists.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units) {
            char16_t low = unit(i + 1);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                AppendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        if (u >= 0xD800 && u <= 0xDFFF)
            AppendUtf8(out, kReplacement);
        else
            AppendUtf8(out, u);
    }
    return out;
}

std::string Utf8ToUtf16(const std::string& utf8, bool bigEndian) {
    std::string out;
    out.reserve(utf8.size() * 2);
    auto put = [&](char16_t u) {
        char hi = static_cast<char>(u >> 8);
        char lo = static_cast<char>(u & 0xFF);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    };
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        auto c = NextUtf8(utf8, pos);
        if (!c) {
            // NextUtf8 skipped exactly one byte, so each invalid byte yields one '?' unit.
            put(u'?');
        } else if (*c >= 0x10000) {
            char32_t v = *c - 0x10000;
            // Splits what remains after subtracting 0x10000 into two surrogates. For 0x1F600, v is
            // 0xF600, giving D83D and DE00.
            put(static_cast<char16_t>(0xD800 + (v >> 10)));
            put(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        } else {
            put(static_cast<char16_t>(*c));
        }
    }
    return out;
}

std::string Cp1252ToUtf8(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (char ch : bytes) {
        auto b = static_cast<unsigned char>(ch);
        if (b >= 0x80 && b <= 0x9F)
            AppendUtf8(out, kCp1252High[b - 0x80]);
        else
            AppendUtf8(out, b);
    }
    return out;
}

std::string Utf8ToCp1252(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        auto c = NextUtf8(utf8, pos);
        char byte = '?';
        // Code points below 0x80 and in 0xA0..0xFF equal their Windows-1252 byte. Any other code
        // point is searched for in the 0x80..0x9F table, and its index gives the byte. A miss or
        // an invalid sequence leaves '?'.
        if (c && (*c < 0x80 || (*c >= 0xA0 && *c <= 0xFF))) {
            byte = static_cast<char>(*c);
        } else if (c) {
            for (std::size_t i = 0; i < kCp1252High.size(); ++i) {
                if (kCp1252High[i] == *c) {
                    byte = static_cast<char>(0x80 + i);
                    break;
                }
            }
        }
        out += byte;
    }
    return out;
}

std::optional<std::string> IconvToUtf8(const std::string& bytes, const std::string& encoding) {
    iconv_t cd = ::iconv_open("UTF-8", encoding.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    // Any invalid or incomplete sequence stops the conversion, so the result is nothing rather
    // than partly converted text.
    auto result = RunIconv(cd, bytes, [](char*&, std::size_t&, std::string&) { return false; });
    ::iconv_close(cd);
    return result;
}

std::optional<std::string> IconvFromUtf8(const std::string& utf8, const std::string& encoding) {
    iconv_t cd = ::iconv_open(encoding.c_str(), "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    const char* begin = utf8.data();
    auto result = RunIconv(cd, utf8, [&](char*& in, std::size_t& inLeft, std::string& out) {
        // Skip the one character that cannot be written and put '?' in its place.
        std::size_t pos = static_cast<std::size_t>(in - begin);
        std::size_t next = pos;
        NextUtf8(utf8, next);
        if (next <= pos)
            next = pos + 1;
        in += next - pos;
        inLeft -= next - pos;
        // '?' in the target encoding: convert it through the same descriptor.
        char question[] = "?";
        char* qIn = question;
        std::size_t qLeft = 1;
        char qOut[16];
        char* qOutPtr = qOut;
        std::size_t qOutLeft = sizeof qOut;
        if (::iconv(cd, &qIn, &qLeft, &qOutPtr, &qOutLeft) != static_cast<std::size_t>(-1))
            out.append(qOut, static_cast<std::size_t>(qOutPtr - qOut));
        return true;
    });
    ::iconv_close(cd);
    return result;
}

} // namespace torvak
