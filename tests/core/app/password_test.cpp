#include "app/password.h"

#include <gtest/gtest.h>

namespace torvak {
namespace {

TEST(Password, ScrambleProducesKeyedPairsAndCheck) {
    struct Case {
        const char* plain;
        const char* stored;
    } cases[] = {
        // empty: check pair only, (0x2B) ^ 0x3C = 0x17
        {"", "17"},
        // 'A' = 0x41: 0x41^0x3C = 0x7D; check (0x2B+0x41)=0x6C ^ 0x3C = 0x50
        {"A", "7D50"},
        // "ab": 0x61^0x3C=5D, 0x62^0x3C=5E; check (0x2B+0x61+0x62)=0xEE ^ 0x3C = 0xD2
        {"ab", "5D5ED2"},
        // a sum beyond 255 wraps: "zzz" 0x2B+3*0x7A=0x199 -> 0x99 ^ 0x3C = 0xA5
        {"zzz", "464646A5"},
        // é is U+00E9: its low byte 0xE9^0x3C=0xD5; check 0x2B+0xE9=0x114 -> 0x14^0x3C=0x28
        {"\xC3\xA9", "D528"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ScramblePassword(c.plain), c.stored) << c.plain;
        EXPECT_EQ(UnscramblePassword(c.stored), c.plain) << c.stored;
    }
}

TEST(Password, RoundTripsKeepCaseAndLength) {
    for (const char* plain : {"VQEDLNX3M8", "vqedlnx3m8", "12345678901234", " sp ace ", "~!@#"}) {
        std::string stored = ScramblePassword(plain);
        EXPECT_EQ(stored.size(), 2 * (std::string(plain).size() + 1));
        EXPECT_EQ(UnscramblePassword(stored), plain);
    }
    EXPECT_NE(ScramblePassword("abc"), ScramblePassword("ABC"));
}

TEST(Password, InvalidStoredValuesGiveTheDefault) {
    std::string good = ScramblePassword("secret");
    std::string flipped = good;
    flipped[3] = flipped[3] == '0' ? '1' : '0';
    std::string tooLong = ScramblePassword(std::string(32, 'x'));
    std::string longest = ScramblePassword(std::string(31, 'x'));
    struct Case {
        const char* name;
        std::string stored;
        std::string expected;
    } cases[] = {
        {"empty", "", kDefaultPassword},
        {"odd length", good.substr(1), kDefaultPassword},
        {"one digit changed", flipped, kDefaultPassword},
        {"not hex", "7G50", kDefaultPassword},
        {"blank inside", "7D 50", kDefaultPassword},
        {"lower-case hex digits are hex digits", "7d50", "A"},
        {"32 characters", tooLong, kDefaultPassword},
        {"31 characters", longest, std::string(31, 'x')},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UnscramblePassword(c.stored), c.expected) << c.name;

    // Any single hex digit changed, at any place, fails the check.
    for (const std::string& stored : {good, ScramblePassword(""), ScramblePassword("VQEDLNX3M8")}) {
        for (std::size_t i = 0; i < stored.size(); ++i) {
            for (char digit : std::string("0123456789ABCDEF")) {
                if (digit == stored[i])
                    continue;
                std::string changed = stored;
                changed[i] = digit;
                EXPECT_EQ(UnscramblePassword(changed), kDefaultPassword) << changed;
            }
        }
    }
}

} // namespace
} // namespace torvak
