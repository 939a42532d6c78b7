/*
 * Checks the backup side of test mode. RadioIdentity picks a label from the radio's info text and
 * serial. SaveAlignmentBackup writes a TestModeBlock into a new file in a folder, creating the
 * folder when needed, and names the file after that label. The saved file must read back to the
 * same block and the same radio label. Saving must fail, with an error naming the blocking path,
 * when the folder cannot be made.
 */
#include "testmode/alignment_backup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "temp_dir.h"
#include "testmode/alignment_file.h"

namespace torvak {
namespace {

using test::CTempDir;

// Each point gets distinct values (high power 150+p, low power 40+p, squelch p), so a point read
// back into the wrong slot fails the comparison.
TestModeBlock SampleBlock() {
    TestModeBlock block;
    block.bttAdj = 9950;
    block.freqAdj = 22700;
    for (std::size_t p = 0; p < kAlignPoints; ++p) {
        block.txPwrHi[p] = static_cast<std::uint8_t>(150 + p);
        block.txPwrLow[p] = static_cast<std::uint8_t>(40 + p);
        block.rxSql[p] = static_cast<std::uint8_t>(p);
    }
    return block;
}

struct IdentityCase {
    const char* info;
    const char* serial;
    const char* identity;
};

// A non-empty serial wins as "SN <serial>". Without a serial, the FW: line is used, trimmed of
// spaces, even when it is not the first line. Info without FW: gives "VER:7" here, and empty input
// gives "unknown radio".
TEST(AlignmentBackup, RadioIdentity) {
    for (const IdentityCase& c : {
             IdentityCase{"FW:A1-2.0\r\nBA:7.4V\r\nCH:2\r\n", "00A1B2C3D4E5F607",
                          "SN 00A1B2C3D4E5F607"},
             IdentityCase{"BA:7.4V\r\nFW: X9 \r\nCH:2\r\n", "", "FW: X9"},
             IdentityCase{"VER:7\r\nBA:7.4V\r\n", "", "VER:7"},
             IdentityCase{"", "", "unknown radio"},
         }) {
        EXPECT_EQ(RadioIdentity(c.info, c.serial), c.identity) << c.info;
    }
}

TEST(AlignmentBackup, NeverReplacesAFileAndKeepsTheValues) {
    CTempDir dir;
    const std::string folder = dir.Path() + "/new/backups"; // created as needed
    const TestModeBlock block = SampleBlock();
    // Both saves use the same fixed time, so the second save must still pick a path different from
    // the first rather than overwrite it.
    const std::time_t when = 1700000000;
    const auto first = SaveAlignmentBackup(folder, block, "FW:A1/../x 2.0", when);
    const auto second = SaveAlignmentBackup(folder, block, "FW:A1/../x 2.0", when);
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    for (const std::string& path : {*first, *second}) {
        // The identity cannot lead the file out of the folder.
        EXPECT_EQ(std::filesystem::path(path).parent_path(), std::filesystem::path(folder));
        // The file name begins with the identity with ':', '/' and the space replaced by '_' while
        // dots stay. So "FW:A1/../x 2.0" becomes "FW_A1_.._x_2.0_".
        EXPECT_EQ(std::filesystem::path(path).filename().string().rfind("FW_A1_.._x_2.0_", 0), 0u)
            << path;
        TestModeBlock read{};
        ASSERT_TRUE(ReadAlignmentFile(path, read));
        EXPECT_EQ(read, block);
        EXPECT_EQ(AlignmentFileRadio(path), "FW:A1/../x 2.0");
    }
}

TEST(AlignmentBackup, FolderThatCannotBeMadeIsReported) {
    CTempDir dir;
    // A regular file named "plain" makes the folder "plain/sub" impossible to create.
    ASSERT_TRUE(WriteAlignmentFile(dir.File("plain"), SampleBlock()));
    std::string error;
    EXPECT_FALSE(SaveAlignmentBackup(dir.File("plain") + "/sub", SampleBlock(), "SN 1", 0, &error));
    EXPECT_NE(error.find("plain"), std::string::npos) << error;
}

} // namespace
} // namespace torvak
