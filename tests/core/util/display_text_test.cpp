#include "util/display_text.h"

#include <gtest/gtest.h>

namespace torvak {
namespace {

TEST(DisplayText, EscapesWhatATerminalWouldActOn) {
    const struct {
        std::string in;
        std::string shown;
    } cases[] = {
        {"HOME 1", "HOME 1"},
        {"\x1B[2J", "\\x1B[2J"},
        {std::string("A\0B", 3), "A\\x00B"},
        {"tab\there\r\n", "tab\\x09here\\x0D\\x0A"},
        {"del\x7F", "del\\x7F"},
        {"\xC2\x81\xC2\x9B", "\\x81\\x9B"}, // C1 controls (from code page bytes 0x81, 0x9B)
        {"caf\xC3\xA9 \xE2\x82\xAC", "caf\xC3\xA9 \xE2\x82\xAC"}, // ordinary letters stay
        {"\xFF\xFE", "\\xFF\\xFE"},                               // not UTF-8 at all
        {"\xC3", "\\xC3"},                                        // cut short
        {"\xC0\xAF", "\\xC0\\xAF"},                               // overlong
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"},                      // a surrogate
        {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},             // past U+10FFFF
        {"a\xE2\x80\xAE"
         "b",
         "a\\u202Eb"},               // right-to-left override
        {"\xE2\x80\xA8", "\\u2028"}, // line separator
        {"C:\\x41", "C:\\x41"},      // backslashes are not touched
    };
    for (const auto& c : cases)
        EXPECT_EQ(EscapeForDisplay(c.in), c.shown) << c.shown;
}

TEST(DisplayText, LengthCountsCharacters) {
    EXPECT_EQ(DisplayLength(""), 0u);
    EXPECT_EQ(DisplayLength("HOME"), 4u);
    EXPECT_EQ(DisplayLength("caf\xC3\xA9"), 4u);
    EXPECT_EQ(DisplayLength("\xFF\xFE"
                            "a"),
              3u);
}

} // namespace
} // namespace torvak
