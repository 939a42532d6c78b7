/*
 * Tests how a TestModeBlock is saved to and loaded from an INI-style alignment file, and tests the
 * CProfileFile text editor on its own. The writer puts the three per-point arrays in sections
 * TX_PWR_HI, TX_PWR_LOW and RX_SQL, with one key per point from P1 upward. It puts the two words
 * under Common as btt_adj and freq_adj. The reader parses text loosely and changes only the fields
 * it finds. Each test works in its own CTempDir, so files never carry over between tests.
 */
#include "testmode/alignment_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "temp_dir.h"
#include "testmode/profile_file.h"

namespace torvak {
namespace {

using test::CTempDir;

// Every array gets values that differ by point and by section, so a swapped section or a shifted
// point index fails the comparison. For example, P1 is 200, 0 and 255 in the three arrays.
TestModeBlock SampleBlock() {
    TestModeBlock block;
    block.bttAdj = 10029;
    block.freqAdj = 65535;
    for (std::size_t p = 0; p < kAlignPoints; ++p) {
        block.txPwrHi[p] = static_cast<std::uint8_t>(200 + p);
        block.txPwrLow[p] = static_cast<std::uint8_t>(p);
        block.rxSql[p] = static_cast<std::uint8_t>(255 - p);
    }
    return block;
}

// Keys count from 1 while the array counts from 0. Lines end in CRLF, matching what a new file
// gets, so Section("RX_SQL", ...) starts with "[RX_SQL]\r\nP1=255\r\n".
std::string Section(const std::string& name, const std::array<std::uint8_t, kAlignPoints>& points) {
    std::string text = "[" + name + "]\r\n";
    for (int i = 0; i < kAlignPoints; ++i)
        text += "P" + std::to_string(i + 1) + "=" +
                std::to_string(points[static_cast<std::size_t>(i)]) + "\r\n";
    return text;
}

TEST(AlignmentFile, NewFileHasSectionsInWriteOrder) {
    CTempDir dir;
    TestModeBlock block = SampleBlock();
    ASSERT_TRUE(WriteAlignmentFile(dir.File("a.ini"), block));
    // A new file lists the three point sections first and Common last, with btt_adj before
    // freq_adj. The exact string equality also fixes the CRLF endings and rules out extra blank
    // lines.
    std::string expected = Section("TX_PWR_HI", block.txPwrHi) +
                           Section("TX_PWR_LOW", block.txPwrLow) + Section("RX_SQL", block.rxSql) +
                           "[Common]\r\nbtt_adj=10029\r\nfreq_adj=65535\r\n";
    EXPECT_EQ(dir.Read("a.ini"), expected);
}

TEST(AlignmentFile, RoundTripReproducesTheBlock) {
    CTempDir dir;
    TestModeBlock block = SampleBlock();
    ASSERT_TRUE(WriteAlignmentFile(dir.File("a.ini"), block));
    TestModeBlock read;
    ASSERT_TRUE(ReadAlignmentFile(dir.File("a.ini"), read));
    EXPECT_EQ(read, block);

    // Writing again over the same file changes values in place, nothing is appended.
    block.txPwrHi[15] = 7;
    block.bttAdj = 1;
    ASSERT_TRUE(WriteAlignmentFile(dir.File("a.ini"), block));
    TestModeBlock again;
    ASSERT_TRUE(ReadAlignmentFile(dir.File("a.ini"), again));
    EXPECT_EQ(again, block);
    // "freq_adj=65535\r\n" is 16 characters, so the file must end right after that line. A second
    // write that appended lines instead of replacing values would make the file longer.
    EXPECT_EQ(dir.Read("a.ini").size(), dir.Read("a.ini").find("freq_adj=65535\r\n") + 16);
}

// Before each read the block is preset to 400, 500, 50, 60 and 70, so any field the text does not
// set keeps a recognisable value. Empty values and keys outside their section keep the preset,
// while unreadable values such as "abc" store 0. "P1=-1" stores 255, the low 8 bits of -1. "12xyz"
// stores its leading 12, and the first of two duplicate keys wins.
TEST(AlignmentFile, ReadsWhatMakesSenseAndKeepsTheRest) {
    struct Case {
        const char* name;
        std::string text;
        std::uint16_t bttAdj;
        std::uint16_t freqAdj;
        std::uint8_t hi1;
        std::uint8_t low2;
        std::uint8_t sql16;
    } cases[] = {
        {"LF, no final newline", "[Common]\nbtt_adj=9999\nfreq_adj=22000", 9999, 22000, 50, 60, 70},
        {"CRLF, case and blanks", "[common]\r\n BTT_ADJ = 123 \r\n[tx_pwr_hi]\r\np1=9\r\n", 123,
         500, 9, 60, 70},
        {"empty and missing keys", "[Common]\nbtt_adj=\n[TX_PWR_LOW]\nP2=\n", 400, 500, 50, 60, 70},
        {"junk and leading numbers", "[Common]\nbtt_adj=abc\nfreq_adj=12xyz\n[TX_PWR_HI]\nP1=-1\n",
         0, 12, 255, 60, 70},
        {"wide values keep low bits", "[Common]\nbtt_adj=65537\n[RX_SQL]\nP16=257\n", 1, 500, 50,
         60, 1},
        {"huge numbers do not overflow", "[Common]\nfreq_adj=99999999999999999999999\n", 400, 0, 50,
         60, 70},
        {"quoted value, comment line", "[TX_PWR_LOW]\n;P2=1\nP2=\"77\"\n", 400, 500, 50, 77, 70},
        {"keys outside their section", "btt_adj=1\n[Other]\nfreq_adj=2\nP1=3\n", 400, 500, 50, 60,
         70},
        {"first of duplicate keys", "[Common]\nbtt_adj=5\nbtt_adj=6\n", 5, 500, 50, 60, 70},
        {"not an ini at all", std::string("\x00\xff\x01garbage", 10), 400, 500, 50, 60, 70},
        {"UTF-8 mark before the first section", "\xEF\xBB\xBF[TX_PWR_HI]\r\nP1=33\r\n", 400, 500,
         33, 60, 70},
    };
    for (const auto& c : cases) {
        CTempDir dir;
        dir.Write("a.ini", c.text);
        TestModeBlock block;
        block.bttAdj = 400;
        block.freqAdj = 500;
        block.txPwrHi.fill(50);
        block.txPwrLow.fill(60);
        block.rxSql.fill(70);
        // The read reports success even for binary junk, so true only means the file could be
        // read, not that any value was found.
        ASSERT_TRUE(ReadAlignmentFile(dir.File("a.ini"), block)) << c.name;
        EXPECT_EQ(block.bttAdj, c.bttAdj) << c.name;
        EXPECT_EQ(block.freqAdj, c.freqAdj) << c.name;
        EXPECT_EQ(block.txPwrHi[0], c.hi1) << c.name;
        EXPECT_EQ(block.txPwrLow[1], c.low2) << c.name;
        EXPECT_EQ(block.rxSql[15], c.sql16) << c.name;
    }
}

// The line holds 98 zeros and "12", which is 100 characters. Cutting at 99 drops the final '2' and
// leaves a number equal to 1.
TEST(AlignmentFile, ValueLongerThan99CharactersIsCut) {
    CTempDir dir;
    // 99 characters are read: the number is the first 99 digits, its low bits what is stored.
    dir.Write("a.ini", "[Common]\nbtt_adj=" + std::string(98, '0') + "12\n");
    TestModeBlock block;
    ASSERT_TRUE(ReadAlignmentFile(dir.File("a.ini"), block));
    EXPECT_EQ(block.bttAdj, 1);
}

// Foreign lines, the Notes section and blank lines all stay. In Common, freq_adj is changed where
// it stands and btt_adj is added after it, before the blank line. New lines take the file's LF
// endings. rfind(..., 0) == 0 checks the text as a prefix.
TEST(AlignmentFile, KeepsForeignContentOfAnExistingFile) {
    CTempDir dir;
    dir.Write("a.ini", "; bench 3\n[Notes]\nwho=me\n\n[Common]\nfreq_adj=1\n\n[TX_PWR_HI]\nP1=0\n");
    TestModeBlock block = SampleBlock();
    ASSERT_TRUE(WriteAlignmentFile(dir.File("a.ini"), block));
    std::string text = dir.Read("a.ini");
    EXPECT_EQ(text.rfind("; bench 3\n[Notes]\nwho=me\n\n[Common]\nfreq_adj=65535\nbtt_adj=10029\n\n"
                         "[TX_PWR_HI]\nP1=200\nP2=201\n",
                         0),
              0u)
        << text;
    TestModeBlock read;
    ASSERT_TRUE(ReadAlignmentFile(dir.File("a.ini"), read));
    EXPECT_EQ(read, block);
}

// Each failure returns false and leaves both the block and the file as they were. The error text
// is filled when a pointer is passed.
TEST(AlignmentFile, UnreadableOrUnwritableFileChangesNothing) {
    CTempDir dir;
    TestModeBlock block = SampleBlock();
    std::string error;
    EXPECT_FALSE(ReadAlignmentFile(dir.File("missing.ini"), block, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(block, SampleBlock());

    // A folder where the file should be: nothing to read, nothing written.
    ::mkdir(dir.File("folder.ini").c_str(), 0755);
    error.clear();
    EXPECT_FALSE(ReadAlignmentFile(dir.File("folder.ini"), block, &error));
    EXPECT_FALSE(WriteAlignmentFile(dir.File("folder.ini"), block, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(WriteAlignmentFile(dir.File("no/such/folder/a.ini"), block));

    // An existing file that cannot be read is not replaced by a fresh one.
    if (::geteuid() != 0) {
        dir.Write("locked.ini", "[Common]\nbtt_adj=1\n");
        ::chmod(dir.File("locked.ini").c_str(), 0);
        EXPECT_FALSE(WriteAlignmentFile(dir.File("locked.ini"), block));
        ::chmod(dir.File("locked.ini").c_str(), 0644);
        EXPECT_EQ(dir.Read("locked.ini"), "[Common]\nbtt_adj=1\n");
    }
}

// Section names match regardless of case, and an existing key keeps its spelling while losing the
// spaces around '='. A new key goes after the section's last key, before a blank line. New lines
// use the file's own line ending, with CRLF for an empty file, and a missing final newline is
// added. A UTF-8 byte-order mark stays in front.
TEST(ProfileFile, WritesFollowPrivateProfileRules) {
    struct Case {
        const char* name;
        std::string before;
        const char* section;
        const char* key;
        std::string after;
    } cases[] = {
        {"empty file", "", "S", "k", "[S]\r\nk=v\r\n"},
        {"replace keeps key spelling", "[s]\nKey = old\n", "S", "key", "[s]\nKey=v\n"},
        {"append to section before blank line", "[S]\na=1\n\n[T]\nb=2\n", "S", "k",
         "[S]\na=1\nk=v\n\n[T]\nb=2\n"},
        {"append to last section", "[T]\r\nb=2", "T", "k", "[T]\r\nb=2\r\nk=v\r\n"},
        {"new section at the end", "[T]\nb=2\n", "S", "k", "[T]\nb=2\n[S]\nk=v\n"},
        {"empty section", "[S]\n[T]\n", "S", "k", "[S]\nk=v\n[T]\n"},
        {"UTF-8 mark kept in front", "\xEF\xBB\xBF[S]\nk=1\n", "S", "k", "\xEF\xBB\xBF[S]\nk=v\n"},
    };
    for (const auto& c : cases) {
        CProfileFile file;
        file.SetText(c.before);
        file.WriteString(c.section, c.key, "v");
        EXPECT_EQ(file.Text(), c.after) << c.name;
        // The read-back goes through the same section and key lookup, so a written key must be
        // findable again.
        EXPECT_EQ(file.GetString(c.section, c.key), "v") << c.name;
    }
}

} // namespace
} // namespace torvak
