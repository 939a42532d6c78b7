// torvak align load-ini with files whose values the model's image has no place for.

#include <gtest/gtest.h>

#include <filesystem>

#include "cli_runner.h"
#include "temp_dir.h"

namespace torvak::test {
namespace {

// True when part occurs anywhere in text; an empty part is always found, because find of an empty
// string returns 0.
bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Each case makes a fresh image of the model and runs load-ini on it twice: in place, then with
// -o. A file none of whose values has a place in the model's image must still exit 0. It must also
// leave a.dat identical in bytes and in modification time, and create no -o output.
TEST(CliAlignmentIni, AFileTheModelKeepsNothingOfChangesNothing) {
    // applies tells whether at least one value of the ini has a place in the image, and so which
    // of the two branches of checks runs.
    const struct {
        std::string model;
        std::string ini;
        bool applies;
    } cases[] = {
        {"1", "[RX_SQL]\nP1=5\n", false},           // 1 KB radios keep no squelch points
        {"1", "[TX_PWR_HI]\nP9=5\nP16=3\n", false}, // nor points past 8
        {"3", "[RX_SQL]\nP10=5\nP16=3\n", false},   // 8 KB radios: squelch up to P9
        {"1", "[TX_PWR_HI]\nP1=5\nP9=7\n", true},   // one value that applies is enough
        {"3", "[RX_SQL]\nP1=5\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model + " " + c.ini);
        CTempDir dir;
        const std::string a = dir.File("a.dat");
        ASSERT_EQ(RunTorvak({"new", "--model", c.model, "-o", a}).status, 0);
        // The time is taken before any load-ini, so a rewrite with identical content would still
        // show as a changed time below.
        const auto written = std::filesystem::last_write_time(a);
        const std::string original = dir.Read("a.dat");
        dir.Write("in.ini", c.ini);

        // The in-place run comes first, so in an applying case the -o run below reads the already
        // changed a.dat.
        const CliResult inPlace = RunTorvak({"align", "load-ini", a, dir.File("in.ini")});
        EXPECT_EQ(inPlace.status, 0) << inPlace.err;
        const CliResult copy =
            RunTorvak({"align", "load-ini", a, dir.File("in.ini"), "-o", dir.File("b.dat")});
        EXPECT_EQ(copy.status, 0) << copy.err;
        // The -o file is written only when some value applied.
        EXPECT_EQ(std::filesystem::exists(dir.File("b.dat")), c.applies);
        if (c.applies) {
            EXPECT_TRUE(Contains(inPlace.err, "loaded")) << inPlace.err;
            EXPECT_NE(dir.Read("a.dat"), original);
        } else {
            EXPECT_TRUE(Contains(inPlace.err, "no value applied")) << inPlace.err;
            EXPECT_FALSE(Contains(inPlace.err, "loaded")) << inPlace.err;
            EXPECT_EQ(dir.Read("a.dat"), original);
            EXPECT_EQ(std::filesystem::last_write_time(a), written) << "not rewritten";
        }
    }
}

} // namespace
} // namespace torvak::test
