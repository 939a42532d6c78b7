// torvak dump and torvak load end to end: the text form to standard output or a file, back to
// the same bytes, a partial text over a base, and bad text refused with nothing written.

#include <gtest/gtest.h>

#include "cli_runner.h"
#include "temp_dir.h"

namespace torvak::test {
namespace {

// True when part occurs anywhere in text; an empty part always matches.
bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Passed to import through --password.
const char kPassword[] = "VQEDLNX3M8";

class CliText : public testing::TestWithParam<int> {};

// Builds a file with two imported channels and one changed setting, dumps it to standard output
// and to a file, expects both texts to match, then loads the text into a new file that must equal
// the first byte for byte.
TEST_P(CliText, DumpThenLoadGivesTheSameFile) {
    const std::string model = std::to_string(GetParam());
    CTempDir dir;
    const std::string a = dir.File("a.dat");
    ASSERT_EQ(RunTorvak({"new", "--model", model, "-o", a}).status, 0);
    // Channel 3 has duplex - and offset 7.6, so its transmit frequency is 439.45 - 7.6 = 431.85,
    // the value the dump must show below.
    dir.Write("in.csv", "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq\n"
                        "1,Home,446.00625,,,Tone,88.5\n3,Rpt,439.45,-,7.6,,\n");
    ASSERT_EQ(RunTorvak({"import", a, dir.File("in.csv"), "--password", kPassword, "-q"}).status,
              0);
    ASSERT_EQ(RunTorvak({"set", a, "squelch=2", "-q"}).status, 0);

    const CliResult printed = RunTorvak({"dump", a});
    ASSERT_EQ(printed.status, 0) << printed.err;
    EXPECT_TRUE(Contains(printed.out, "model: " + model + "\n")) << printed.out;
    EXPECT_TRUE(Contains(printed.out, "  squelch: \"2\"\n")) << printed.out;
    EXPECT_TRUE(Contains(printed.out, "  - {number: 3, rx: \"439.45000\", tx: \"431.85000\""))
        << printed.out;
    const CliResult written = RunTorvak({"dump", a, "-o", dir.File("a.yaml")});
    ASSERT_EQ(written.status, 0) << written.err;
    // -o must write exactly the text that standard output shows.
    EXPECT_EQ(dir.Read("a.yaml"), printed.out);

    const CliResult loaded = RunTorvak({"load", dir.File("a.yaml"), "-o", dir.File("b.dat")});
    ASSERT_EQ(loaded.status, 0) << loaded.err;
    EXPECT_EQ(dir.Read("b.dat"), dir.Read("a.dat"));
}

// The parameter is the model number handed to new --model, giving one run for each family.
INSTANTIATE_TEST_SUITE_P(BothFamilies, CliText, testing::Values(1, 3));

// The diff line shows that a new model 3 file starts at squelch 5; the tot of 60 set in the base
// does not appear, because the loaded text names no tot.
TEST(CliTextLoad, APartialTextChangesOnlyWhatItNames) {
    CTempDir dir;
    const std::string a = dir.File("a.dat");
    ASSERT_EQ(RunTorvak({"new", "--model", "3", "-o", a}).status, 0);
    ASSERT_EQ(RunTorvak({"set", a, "tot=60", "-q"}).status, 0);
    dir.Write("edit.yaml", "model: 3\nsettings:\n  squelch: 7\n");
    // Over the base file: its own tot stays, squelch changes, nothing else.
    ASSERT_EQ(
        RunTorvak({"load", dir.File("edit.yaml"), "--base", a, "-o", dir.File("b.dat")}).status, 0);
    const CliResult diff = RunTorvak({"diff", a, dir.File("b.dat")});
    EXPECT_EQ(diff.out, "setting squelch: 5 -> 7\n");
    // Over the model's default image.
    ASSERT_EQ(RunTorvak({"load", dir.File("edit.yaml"), "-o", dir.File("c.dat")}).status, 0);
    // Without --base the model's default image supplies tot, 180 here, rather than the 60 set in
    // a.
    EXPECT_EQ(RunTorvak({"get", dir.File("c.dat"), "tot"}).out, "tot=180\n");
    EXPECT_EQ(RunTorvak({"get", dir.File("c.dat"), "squelch"}).out, "squelch=7\n");
}

TEST(CliTextLoad, BadTextIsRefusedWithItsPlaceAndNothingWritten) {
    CTempDir dir;
    const std::string a = dir.File("a.dat");
    ASSERT_EQ(RunTorvak({"new", "--model", "1", "-o", a}).status, 0);
    // Each text pairs with a fragment its error must contain: a squelch of 99, an unknown setting
    // name, an unclosed flow mapping, no model line, and a model 3 text over the model 1 base.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"model: 1\nsettings:\n  squelch: 99\n", "bad.yaml: line 3, column 12: "},
        {"model: 1\nsettings:\n  loudness: 3\n", "line 3, column 3: unknown setting \"loudness\""},
        {"model: 1\nsettings: {squelch: 3\n", "bad.yaml: line "},
        {"settings:\n  squelch: 3\n", "the text names no model"},
        {"model: 3\n", "is a model 1 file, the text is for model 3"},
    };
    for (const auto& [text, message] : cases) {
        dir.Write("bad.yaml", text);
        const CliResult result =
            RunTorvak({"load", dir.File("bad.yaml"), "--base", a, "-o", dir.File("out.dat")});
        // Refused text gives status 2 and must leave out.dat without content.
        EXPECT_EQ(result.status, 2) << text;
        EXPECT_TRUE(Contains(result.err, message)) << result.err;
        EXPECT_TRUE(Contains(result.err, "nothing written")) << result.err;
        EXPECT_TRUE(dir.Read("out.dat").empty()) << text;
    }
    // A missing -o gives 1, set apart from the 2 of refused text.
    EXPECT_EQ(RunTorvak({"load", dir.File("bad.yaml")}).status, 1); // no -o
    // dump given a text file in place of a data file fails with 2 and prints nothing on standard
    // output.
    const CliResult notData = RunTorvak({"dump", dir.File("bad.yaml")});
    EXPECT_EQ(notData.status, 2);
    EXPECT_TRUE(notData.out.empty());
}

} // namespace
} // namespace torvak::test
