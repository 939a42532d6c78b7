/*
 * Tests reading fields from the radio's info text and the number helpers those readers use. The
 * battery field "BA:" up to a "V" becomes millivolts. The channel field "CH:" up to a line feed
 * becomes a channel number. Missing or unusable fields fall back to defaults.
 */
#include <gtest/gtest.h>

#include "testmode/number_text.h"
#include "testmode/test_link.h"

namespace torvak {
namespace {

TEST(InfoText, BatteryMillivolts) {
    struct Case {
        const char* text;
        int millivolts;
    } cases[] = {
        {"BA:7.85V", 7850},    {"FW:1.2\nBA:7.4V\nCH:3\n", 7400},
        {"BA:8.2V", 8200},     {"BA:7.8567V", 7856}, // fraction beyond millivolts dropped
        {"BA:12V", 12000},     {"no field here", 7400},
        {"BA:V", 7400},                                   // "V" too close to the "B"
        {"BA:", 7400},                                    // no "V" at all
        {"BA:xV", 0},                                     // nothing readable
        {"BA: 7.1 V", 7100},   {"BA:7.5V BA:6.0V", 7500}, // first field wins
        {"BAT BA:7.6V", 7600}, {"BA:999999999999V", 2147483647},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BatteryMillivolts(c.text), c.millivolts) << c.text;
}

TEST(InfoText, RadioChannel) {
    struct Case {
        const char* text;
        int channel;
    } cases[] = {
        {"CH:5\n", 5},        {"FW:1\r\nCH:12\r\nBA:7.4V", 12},
        {"CH:7", 1},   // no line feed after it
        {"CH:\n", 1},  // line feed too close
        {"CH:0\n", 1}, // no channel 0
        {"CH:x\n", 1},        {"", 1},
        {"CH:99999999\n", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RadioChannelFromInfo(c.text), c.channel) << c.text;
    // The second argument replaces the fallback of 1 used when no channel is found.
    EXPECT_EQ(RadioChannelFromInfo("none", 9), 9);
    EXPECT_TRUE(InfoHasFirmware("BA:7.4V FW:2.1"));
    EXPECT_FALSE(InfoHasFirmware("BA:7.4V"));
}

TEST(NumberText, LeadingNumbers) {
    EXPECT_EQ(ParseLeadingInt("  -12ab"), -12);
    EXPECT_EQ(ParseLeadingInt("+7"), 7);
    EXPECT_EQ(ParseLeadingInt("x1"), 0);
    EXPECT_EQ(ParseScaledDecimal("446.00629", 6), 446006290);
    // Digits beyond the scale are cut, not rounded, so 446.0062999 becomes 446006299.
    EXPECT_EQ(ParseScaledDecimal("446.0062999", 6), 446006299);
    EXPECT_EQ(ParseScaledDecimal("7.", 3), 7000);
    EXPECT_EQ(ParseScaledDecimal(".5", 3), 500);
    EXPECT_EQ(ParseScaledDecimal("", 3), 0);
    EXPECT_EQ(ParseScaledDecimal("abc", 3), 0);
}

} // namespace
} // namespace torvak
