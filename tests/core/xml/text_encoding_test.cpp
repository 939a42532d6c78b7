/*
 * Exercises UTF-8 validation, UTF-16 conversion in both byte orders, the Windows-1252 mapping and
 * the iconv wrappers. The wrappers answer nullopt for an unknown name or bytes that do not decode.
 */
#include "xml/text_encoding.h"

#include <gtest/gtest.h>

namespace torvak {
namespace {

TEST(TextEncoding, Utf8Validity) {
    struct Case {
        std::string bytes;
        bool valid;
    } cases[] = {
        {"plain", true},
        {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", true},
        {"\xE9", false},             // a lone Windows-1252 byte
        {"\xC3", false},             // truncated
        {"\xE2\x82", false},         // truncated
        {"\xC0\xAF", false},         // overlong
        {"\xED\xA0\x80", false},     // surrogate
        {"\xF4\x90\x80\x80", false}, // beyond U+10FFFF
        {"\x80", false},             // continuation without lead
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << testing::PrintToString(c.bytes);
}

TEST(TextEncoding, Utf16SurrogatesAndBrokenUnits) {
    // U+1F600 as a pair, a lone high surrogate, then 'A', then an odd trailing byte.
    std::string le("\x3D\xD8\x00\xDE\x3D\xD8\x41\x00\x42", 9);
    // Decoding turns the lone high surrogate into a substitute sequence, keeps the following A,
    // and drops the odd last byte.
    EXPECT_EQ(Utf16ToUtf8(le, false), "\xF0\x9F\x98\x80\xEF\xBF\xBD"
                                      "A");
    // true asks for big-endian output, so each unit's high byte comes first. An invalid UTF-8 byte
    // becomes a single '?' unit.
    EXPECT_EQ(Utf8ToUtf16("\xF0\x9F\x98\x80"
                          "A",
                          true),
              std::string("\xD8\x3D\xDE\x00\x00\x41", 6));
    EXPECT_EQ(Utf8ToUtf16("\xFF", false), std::string("?\0", 2));
}

TEST(TextEncoding, Cp1252EveryByteSurvives) {
    std::string all;
    // Byte 0 is left out. Every other byte maps to valid UTF-8 and back unchanged, while
    // characters outside the code page become '?'.
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    std::string utf8 = Cp1252ToUtf8(all);
    EXPECT_TRUE(IsValidUtf8(utf8));
    EXPECT_EQ(Utf8ToCp1252(utf8), all);
    EXPECT_EQ(Utf8ToCp1252("\xE2\x82\xAC\xE4\xB8\xAD"), "\x80?");
}

TEST(TextEncoding, IconvUnknownNamesAndInvalidBytes) {
    EXPECT_FALSE(IconvToUtf8("abc", "no-such-encoding").has_value());
    EXPECT_FALSE(IconvFromUtf8("abc", "no-such-encoding").has_value());
    EXPECT_FALSE(IconvToUtf8("\xFF\xFF", "gb2312").has_value());
    EXPECT_EQ(IconvToUtf8("\xD6\xD0", "GB2312"), "\xE4\xB8\xAD");
}

} // namespace
} // namespace torvak
