// The torvak command on data files, end to end through the executable: help and
// usage errors, new/set/get/diff, CSV export and import, bad input files, and
// alignment files.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "cli_runner.h"
#include "temp_dir.h"

namespace torvak::test {
namespace {

// True when part occurs anywhere in text; an empty part always matches.
bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Reads the whole file as bytes. A file that cannot be opened gives an empty string rather than an
// error, because the failed stream yields no characters.
std::string ReadFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// ---- help and usage --------------------------------------------------------------

TEST(CliUsage, EveryCommandDocumentsItself) {
    // Subcommands are written as two words. Each entry must appear in the top-level help and must
    // answer its own --help with its usage line.
    const std::vector<std::string> commands = {
        "new",         "info",           "channels",      "get",        "set",
        "diff",        "export",         "import",        "dump",       "load",
        "ports",       "read",           "write",         "align show", "align read",
        "align write", "align load-ini", "align save-ini"};
    const CliResult tool = RunTorvak({"--help"});
    EXPECT_EQ(tool.status, 0);
    for (const std::string& command : commands) {
        // The two leading spaces and the trailing space keep a command from matching inside a
        // longer one. For example "  read " is not found in "  align read ", where only one space
        // precedes read.
        EXPECT_TRUE(Contains(tool.out, "  " + command + " ")) << command;
        std::vector<std::string> args;
        // A two-word command such as "align show" is split into two arguments before --help is
        // added.
        const std::size_t space = command.find(' ');
        if (space != std::string::npos) {
            args = {command.substr(0, space), command.substr(space + 1), "--help"};
        } else {
            args = {command, "--help"};
        }
        const CliResult help = RunTorvak(args);
        EXPECT_EQ(help.status, 0) << command;
        EXPECT_TRUE(Contains(help.out, "usage: torvak " + command)) << help.out;
    }
    const CliResult align = RunTorvak({"align", "--help"});
    EXPECT_EQ(align.status, 0);
    // The expected text includes the newline, so the option list of load-ini must end that line.
    EXPECT_TRUE(Contains(align.out, "  align load-ini FILE IN.ini [-o OUT]\n")) << align.out;
    const CliResult version = RunTorvak({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(Contains(version.out, "torvak ")) << version.out;
}

// Writes to /dev/full fail with a full-device error. With standard output sent there, each listing
// must exit 2 and report the failure on standard error. The test is skipped on systems without the
// device.
TEST(CliUsage, AListingThatCannotBeWrittenFails) {
    if (::access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "no /dev/full";
    CTempDir dir;
    ASSERT_EQ(RunTorvak({"new", "--model", "3", "-o", dir.File("a.dat")}).status, 0);
    for (const std::string& command : std::vector<std::string>{
             "--help", "get " + dir.File("a.dat"), "channels --all " + dir.File("a.dat")}) {
        // The shell splits this string into words, so the temporary folder's path must hold no
        // spaces or shell characters.
        const std::string line =
            TorvakPath() + " " + command + " >/dev/full 2>" + dir.File("err.txt");
        const int status = std::system(line.c_str());
        // std::system returns a wait status. WIFEXITED rules out a death by signal before
        // WEXITSTATUS is read.
        ASSERT_TRUE(WIFEXITED(status)) << command;
        EXPECT_EQ(WEXITSTATUS(status), 2) << command;
        EXPECT_TRUE(Contains(dir.Read("err.txt"), "the output could not be written"))
            << dir.Read("err.txt");
    }
}

// Arguments of a command line that is wrong as typed, and a part of the error it must print.
struct UsageCase {
    std::vector<std::string> args;
    std::string message;
};

// Prints the arguments, each followed by a space, as the case's description in failure messages.
void PrintTo(const UsageCase& c, std::ostream* os) {
    for (const std::string& arg : c.args)
        *os << arg << ' ';
}

class CliUsageError : public testing::TestWithParam<UsageCase> {};

// Usage errors exit 1 with nothing on standard output. File and value errors elsewhere exit 2, and
// this keeps the two kinds apart.
TEST_P(CliUsageError, ExitsWithStatusOneAndSaysWhy) {
    const CliResult result = RunTorvak(GetParam().args);
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(Contains(result.err, GetParam().message)) << result.err;
    EXPECT_TRUE(result.out.empty());
}

// The "ports extra" case checks that the usage line follows the error line directly.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliUsageError,
    testing::Values(UsageCase{{}, "no command given"},
                    UsageCase{{"frobnicate"}, "unknown command frobnicate"},
                    UsageCase{{"--bogus", "info"}, "unknown option --bogus"},
                    UsageCase{{"info"}, "missing arguments"},
                    UsageCase{{"info", "a.dat", "b.dat"}, "too many arguments"},
                    UsageCase{{"info", "--bogus", "a.dat"}, "unknown option --bogus"},
                    UsageCase{{"new", "-o"}, "option -o needs a value"},
                    UsageCase{{"new", "--model", "7", "-o", "x.dat"}, "--model takes 0..4"},
                    UsageCase{{"new"}, "new needs -o FILE"},
                    UsageCase{{"read", "--port", "0", "-o", "x.dat"}, "--port takes 1..255"},
                    UsageCase{{"read", "--port", "3", "--auto", "-o", "x.dat"}, "only one of"},
                    UsageCase{{"align"}, "align needs one of"},
                    UsageCase{{"align", "bogus"}, "unknown align command bogus; align needs"},
                    UsageCase{{"ports", "extra"}, "too many arguments\nusage: torvak ports\n"},
                    UsageCase{{"set", "x.dat", "squelch"}, "is not NAME=VALUE"}));

// ---- new, set, get, diff -------------------------------------------------------

TEST(CliSettings, NewSetGetDiff) {
    CTempDir dir;
    const std::string a = dir.File("a.dat");
    const std::string b = dir.File("b.dat");
    ASSERT_EQ(RunTorvak({"new", "--model", "3", "-o", a}).status, 0);
    // 8240 bytes is the 48-byte header plus the 8192-byte image of an 8 KB model.
    EXPECT_EQ(dir.Read("a.dat").size(), 8240u);

    const CliResult before = RunTorvak({"get", a, "squelch"});
    EXPECT_EQ(before.status, 0);
    EXPECT_EQ(before.out, "squelch=5\n");

    // With -o the changes go to b.dat and a.dat keeps its defaults, so the diff below shows
    // exactly the two assignments.
    ASSERT_EQ(RunTorvak({"set", a, "squelch=3", "beep=off", "-o", b}).status, 0);
    EXPECT_EQ(RunTorvak({"get", b, "squelch"}).out, "squelch=3\n");
    const CliResult all = RunTorvak({"get", b});
    EXPECT_TRUE(Contains(all.out, "squelch=3\n"));
    EXPECT_TRUE(Contains(all.out, "\ntot=")) << all.out;

    const CliResult diff = RunTorvak({"diff", a, b});
    // diff exits 1 when the files differ, 0 when they are alike, and 2 for files of different
    // models, as checked at the end.
    EXPECT_EQ(diff.status, 1);
    EXPECT_TRUE(Contains(diff.out, "setting squelch: 5 -> 3\n")) << diff.out;
    EXPECT_TRUE(Contains(diff.out, "setting beep: ")) << diff.out;
    const CliResult bytes = RunTorvak({"diff", a, b, "--bytes"});
    // With --bytes the diff also lists changed offsets; 0x18 is expected among them.
    EXPECT_TRUE(Contains(bytes.out, "0x18")) << bytes.out;

    const CliResult same = RunTorvak({"diff", a, a});
    EXPECT_EQ(same.status, 0);
    EXPECT_TRUE(same.out.empty()) << same.out;

    const CliResult otherModel = RunTorvak({"new", "--model", "1", "-o", dir.File("c.dat")});
    ASSERT_EQ(otherModel.status, 0);
    EXPECT_EQ(RunTorvak({"diff", a, dir.File("c.dat")}).status, 2);
}

TEST(CliSettings, DiffShowsEmptyTextsAndValuesThatOnlyShowAlike) {
    CTempDir dir;
    const std::string a = dir.File("a.dat");
    const std::string b = dir.File("b.dat");
    ASSERT_EQ(RunTorvak({"new", "--model", "3", "-o", a}).status, 0);
    // The new image holds an erased code; setting it empty stores it as cleared.
    ASSERT_EQ(RunTorvak({"set", a, "pttid_code_1=", "power_on_message=AB", "-o", b}).status, 0);
    // Even a value that shows the same on both sides counts as a difference, so the status is 1.
    const CliResult diff = RunTorvak({"diff", a, b});
    EXPECT_EQ(diff.status, 1);
    // The whole output is compared, so any extra line or different wording fails the test.
    EXPECT_EQ(diff.out, "setting power_on_message: (empty) -> AB\n"
                        "setting pttid_code_1: (empty) -> (empty) (shown alike, stored "
                        "differently)\n");
}

// Each case pairs a valid first assignment with a bad second one. The status must be 2, and the
// valid assignment must not have been applied either.
TEST(CliSettings, ABadValueRefusesTheWholeCommand) {
    CTempDir dir;
    const std::string a = dir.File("a.dat");
    ASSERT_EQ(RunTorvak({"new", "--model", "1", "-o", a}).status, 0);
    const std::string original = dir.Read("a.dat");

    const std::vector<std::vector<std::string>> cases = {
        {"squelch=3", "squelch=42"},       // second value out of range
        {"squelch=3", "no_such_setting=1"} // unknown name
    };
    for (const auto& assignments : cases) {
        std::vector<std::string> args = {"set", a};
        args.insert(args.end(), assignments.begin(), assignments.end());
        const CliResult result = RunTorvak(args);
        EXPECT_EQ(result.status, 2) << assignments[1];
        EXPECT_TRUE(Contains(result.err, "nothing changed")) << result.err;
        EXPECT_EQ(dir.Read("a.dat"), original);
    }
    // Without -o the file itself is updated.
    ASSERT_EQ(RunTorvak({"set", a, "squelch=2"}).status, 0);
    EXPECT_EQ(RunTorvak({"get", a, "squelch"}).out, "squelch=2\n");
}

// tot is a guarded setting. Without a password, or with a wrong one, the set exits 2 and the file
// stays as it was.
TEST(CliSettings, GuardedValuesAskForTheFrequencyPassword) {
    CTempDir dir;
    const std::string a = dir.File("a.dat");
    ASSERT_EQ(RunTorvak({"new", "--model", "3", "-o", a}).status, 0);
    const std::string original = dir.Read("a.dat");
    const CliResult none = RunTorvak({"set", a, "tot=off"});
    EXPECT_EQ(none.status, 2);
    EXPECT_TRUE(Contains(none.err, "frequency password")) << none.err;
    const CliResult wrong = RunTorvak({"set", a, "tot=off", "--password", "guess"});
    EXPECT_EQ(wrong.status, 2);
    EXPECT_EQ(dir.Read("a.dat"), original);
    // The shipped settings keep the default password; it may also come on standard input.
    const CliResult typed = RunTorvak({"set", a, "tot=off"}, "VQEDLNX3M8\n");
    EXPECT_EQ(typed.status, 0) << typed.err;
    EXPECT_EQ(RunTorvak({"get", a, "tot"}).out, "tot=Off\n");
}

// ---- CSV -----------------------------------------------------------------------

const char kCsv[] =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
    "RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\n"
    "1,Home,446.006250,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,5.0W,,,,,\n"
    "2,Rpt,439.450000,-,7.600000,Tone,88.5,88.5,023,NN,023,Tone->Tone,NFM,5.00,S,1.0W,,,,,\n"
    "5,Sql,433.500000,,0.000000,TSQL,100.0,100.0,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,\n"
    "7,Dcs,446.100000,split,433.100000,DTCS,88.5,88.5,754,RN,754,Tone->Tone,FM,5.00,,Low,,,,,\n"
    "9,X,446.200000,off,0.000000,Cross,67.0,88.5,023,NN,025,Tone->DTCS,FM,5.00,,5.0W,,,,,\n";

// The frequency password of the shipped settings (none stored: the default password).
const char kPassword[] = "VQEDLNX3M8";

// The parameter is the model number, instantiated below as 1 and 3 to cover one model of each
// family.
class CliCsv : public testing::TestWithParam<int> {};

// The rows are valid here, so the refusals come from the missing or wrong password alone. Only the
// password given on standard input lets the import change the file.
TEST(CliCsvPassword, ImportAsksForTheFrequencyPasswordAfterCheckingTheRows) {
    CTempDir dir;
    const std::string a = dir.File("a.dat");
    ASSERT_EQ(RunTorvak({"new", "--model", "1", "-o", a}).status, 0);
    const std::string original = dir.Read("a.dat");
    dir.Write("in.csv", kCsv);
    const CliResult none = RunTorvak({"import", a, dir.File("in.csv")});
    EXPECT_EQ(none.status, 2);
    EXPECT_TRUE(Contains(none.err, "frequency password")) << none.err;
    const CliResult wrong = RunTorvak({"import", a, dir.File("in.csv"), "--password", "guess"});
    EXPECT_EQ(wrong.status, 2);
    EXPECT_EQ(dir.Read("a.dat"), original);
    const CliResult typed = RunTorvak({"import", a, dir.File("in.csv")}, "VQEDLNX3M8\n");
    EXPECT_EQ(typed.status, 0) << typed.err;
    EXPECT_NE(dir.Read("a.dat"), original);
}

// The CSV is imported into a, exported, imported into a fresh b and exported again. Both exports
// and both images must be equal, so a pass through export and import loses nothing the image
// holds.
TEST_P(CliCsv, ExportImportRoundTripIsEqual) {
    const std::string model = std::to_string(GetParam());
    CTempDir dir;
    const std::string a = dir.File("a.dat");
    const std::string b = dir.File("b.dat");
    dir.Write("in.csv", kCsv);
    ASSERT_EQ(RunTorvak({"new", "--model", model, "-o", a}).status, 0);
    ASSERT_EQ(RunTorvak({"new", "--model", model, "-o", b}).status, 0);

    const CliResult imported =
        RunTorvak({"import", a, dir.File("in.csv"), "--password", kPassword});
    ASSERT_EQ(imported.status, 0) << imported.err;
    // All five rows of kCsv must fit both models.
    EXPECT_TRUE(Contains(imported.err, "imported 5 of 5 rows")) << imported.err;
    EXPECT_TRUE(Contains(imported.err, "busy channel lockout")) << imported.err;

    ASSERT_EQ(RunTorvak({"export", a, dir.File("one.csv")}).status, 0);
    ASSERT_EQ(RunTorvak({"import", b, dir.File("one.csv"), "--password", kPassword}).status, 0);
    ASSERT_EQ(RunTorvak({"export", b, dir.File("two.csv")}).status, 0);
    EXPECT_EQ(dir.Read("one.csv"), dir.Read("two.csv"));
    const CliResult diff = RunTorvak({"diff", a, b});
    EXPECT_EQ(diff.status, 0) << diff.out;

    const std::string exported = dir.Read("one.csv");
    EXPECT_TRUE(Contains(exported, ",439.450000,-,7.600000,Tone,88.5,")) << exported;
    // Row 7 is a split pair of 446.1 and 433.1 MHz. It exports as duplex "-" with offset
    // 13.000000, because 446.1 − 433.1 = 13.
    EXPECT_TRUE(Contains(exported, ",446.100000,-,13.000000,DTCS,88.5,88.5,754,RN,754,"));
    // The cross row keeps its Tone->DTCS mode, both tone columns and both DTCS codes.
    EXPECT_TRUE(Contains(exported, ",446.200000,off,0.000000,Cross,67.0,88.5,023,NN,025,"
                                   "Tone->DTCS,"));

    const CliResult channels = RunTorvak({"channels", a});
    EXPECT_EQ(channels.status, 0);
    EXPECT_TRUE(Contains(channels.out, "439.45000")) << channels.out;
    EXPECT_TRUE(Contains(channels.out, "D754I")) << channels.out;
    // Only the 8 KB model stores names, and "Home" comes back as "HOME". The 1 KB model reports
    // that names were ignored instead.
    if (GetParam() == 3) {
        EXPECT_TRUE(Contains(channels.out, "HOME")) << channels.out;
        EXPECT_TRUE(Contains(exported, "1,HOME,446.006250,")) << exported;
    } else {
        EXPECT_TRUE(Contains(imported.err, "names ignored")) << imported.err;
    }
}

TEST_P(CliCsv, ABadRowIsLeftOutOrWithStrictRefusesTheImport) {
    const std::string model = std::to_string(GetParam());
    CTempDir dir;
    const std::string a = dir.File("a.dat");
    ASSERT_EQ(RunTorvak({"new", "--model", model, "-o", a}).status, 0);
    const std::string original = dir.Read("a.dat");
    dir.Write("bad.csv", "Location,Frequency,Tone,rToneFreq\n"
                         "1,446.000000,,\n"
                         "2,520.000000,,\n");
    const std::string reason =
        "line 3, channel 2: left out: column Frequency: 520.000000 MHz is outside the band";

    const CliResult strict =
        RunTorvak({"import", a, dir.File("bad.csv"), "-o", dir.File("o.dat"), "--strict"});
    EXPECT_EQ(strict.status, 2);
    EXPECT_TRUE(Contains(strict.err, "line 3, column Frequency")) << strict.err;
    EXPECT_TRUE(Contains(strict.err, "nothing imported")) << strict.err;
    EXPECT_EQ(dir.Read("a.dat"), original);
    // No o.dat may be left behind, or at least none with content.
    EXPECT_TRUE(dir.Read("o.dat").empty());

    const CliResult dryRun = RunTorvak({"import", a, dir.File("bad.csv"), "--dry-run"});
    EXPECT_EQ(dryRun.status, 0) << dryRun.err;
    EXPECT_TRUE(Contains(dryRun.out, reason)) << dryRun.out;
    EXPECT_TRUE(Contains(dryRun.err, "would import 1 of 2 rows (")) << dryRun.err;
    EXPECT_TRUE(Contains(dryRun.err, " new, 1 left out) into ")) << dryRun.err;
    EXPECT_TRUE(Contains(dryRun.err, "nothing written")) << dryRun.err;
    EXPECT_EQ(dir.Read("a.dat"), original);

    const CliResult taken = RunTorvak(
        {"import", a, dir.File("bad.csv"), "-o", dir.File("o.dat"), "--password", kPassword});
    EXPECT_EQ(taken.status, 0) << taken.err;
    // rfind(reason, 0) == 0 means the output starts with the report line.
    EXPECT_EQ(taken.out.rfind(reason, 0), 0u) << taken.out; // the one report line
    // Exactly one newline means the report line is the only line on standard output.
    EXPECT_EQ(std::count(taken.out.begin(), taken.out.end(), '\n'), 1) << taken.out;
    EXPECT_TRUE(Contains(taken.err, "imported 1 of 2 rows")) << taken.err;
    const CliResult channels = RunTorvak({"channels", dir.File("o.dat")});
    EXPECT_TRUE(Contains(channels.out, "446.00000")) << channels.out;
    EXPECT_FALSE(Contains(channels.out, "520.0")) << channels.out;
}

// With --start 4 the rows take channels in file order from 4 upward, A on 4 and B on 5. This is
// checked by their positions in the listing.
TEST_P(CliCsv, StartPlacesRowsInFileOrder) {
    const std::string model = std::to_string(GetParam());
    CTempDir dir;
    const std::string a = dir.File("a.dat");
    ASSERT_EQ(RunTorvak({"new", "--model", model, "-o", a}).status, 0);
    // No Location column at all: with --start none is needed.
    dir.Write("list.csv", "Frequency,Name\n446.1,A\n446.2,B\n");
    const CliResult result = RunTorvak(
        {"import", a, dir.File("list.csv"), "--start", "4", "--password", kPassword, "-q"});
    ASSERT_EQ(result.status, 0) << result.err;
    const CliResult channels = RunTorvak({"channels", a});
    EXPECT_TRUE(Contains(channels.out, "446.10000")) << channels.out;
    const std::size_t four = channels.out.find("446.10000");
    const std::size_t five = channels.out.find("446.20000");
    ASSERT_NE(five, std::string::npos) << channels.out;
    EXPECT_LT(four, five);
    // Without --start a file with no Location column is refused with 2, while --start 0 is a usage
    // error with 1.
    EXPECT_EQ(RunTorvak({"import", a, dir.File("list.csv")}).status, 2); // no Location column
    EXPECT_EQ(RunTorvak({"import", a, dir.File("list.csv"), "--start", "0"}).status, 1);
}

INSTANTIATE_TEST_SUITE_P(BothFamilies, CliCsv, testing::Values(1, 3));

// The range variant limits channel numbers to 1..77 and the band to 433.00000..446.10000. The
// listing labels channels by group, as in CH-P08 and CH-L69. Row 78 and a row at 446.2 MHz are
// each refused, and a file whose every row is refused makes the import exit 2.
TEST(CliCsvRange, TheImageRangeDecidesLabelsLocationsAndBand) {
    // The 77-channel range variant the build generates beside the default image.
    CTempDir dir;
    dir.Write("v.dat", ReadFileText(std::string(TORVAK_APP_DIR) + "/m3/lpd433_pmr446_8.dat"));
    ASSERT_EQ(dir.Read("v.dat").size(), 8240u);
    const CliResult channels = RunTorvak({"channels", dir.File("v.dat")});
    EXPECT_TRUE(Contains(channels.out, "\nCH-P08 ")) << channels.out;
    EXPECT_TRUE(Contains(channels.out, "\nCH-L69 ")) << channels.out;
    const std::vector<std::pair<std::string, std::string>> refused = {
        {"78,434.000000", "column Location: \"78\" is not a channel number 1..77"},
        {"5,446.200000",
         "column Frequency: 446.200000 MHz is outside the band 433.00000..446.10000"}};
    for (const auto& [row, message] : refused) {
        dir.Write("in.csv", "Location,Frequency\n" + row + "\n");
        const CliResult result = RunTorvak({"import", dir.File("v.dat"), dir.File("in.csv")});
        EXPECT_EQ(result.status, 2);
        EXPECT_TRUE(Contains(result.err, "no row of the file fits this radio")) << result.err;
        EXPECT_TRUE(Contains(result.out, "left out: " + message)) << result.out;
    }
}

// ---- bad files -----------------------------------------------------------------

TEST(CliFiles, BadDataFilesAreNamedAndRefused) {
    CTempDir dir;
    // The header is padded with zeros to 48 bytes, and byte 31 set to 9 gives a model that does
    // not exist.
    std::string header = "TORVAK Radio Program data\n";
    header.resize(48, '\0');
    std::string wrongModel = header;
    wrongModel[31] = 9;
    dir.Write("model9.dat", wrongModel + std::string(8192, '\xFF'));
    dir.Write("text.dat", "hello, world\n");
    // This file has full length and only its first line ends in CR LF. Because it is still
    // refused, the signature must end in a plain LF.
    std::string crlf = "TORVAK Radio Program data\r\n";
    crlf.resize(8240, '\xFF');
    dir.Write("crlf.dat", crlf);
    // A folder and a FIFO named .dat must be refused by their type. A reader that opened the FIFO
    // would wait for a writer.
    ASSERT_EQ(::mkdir(dir.File("folder.dat").c_str(), 0700), 0);
    ASSERT_EQ(::mkfifo(dir.File("fifo.dat").c_str(), 0600), 0);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"missing.dat", "cannot be read: no such file"},
        {"folder.dat", "cannot be read: it is a folder"},
        {"fifo.dat", "cannot be read: it is not a regular file"},
        {"text.dat", "This file is not a radio data file."},
        {"crlf.dat", "This file is not a radio data file."},
        {"model9.dat", "model byte 9"}};
    for (const auto& [name, message] : cases) {
        const CliResult result = RunTorvak({"info", dir.File(name)});
        EXPECT_EQ(result.status, 2) << name;
        EXPECT_TRUE(Contains(result.err, dir.File(name) + ": " + message)) << result.err;
    }
    // new without --model still succeeds, so some model is taken by default.
    ASSERT_EQ(RunTorvak({"new", "-o", dir.File("a.dat")}).status, 0);
    const CliResult noCsv = RunTorvak({"import", dir.File("a.dat"), dir.File("none.csv")});
    EXPECT_EQ(noCsv.status, 2);
    EXPECT_TRUE(Contains(noCsv.err, "none.csv: cannot be read: no such file")) << noCsv.err;
    const CliResult fifoCsv = RunTorvak({"import", dir.File("a.dat"), dir.File("fifo.dat")});
    EXPECT_EQ(fifoCsv.status, 2);
    EXPECT_TRUE(Contains(fifoCsv.err, "fifo.dat: cannot be read: it is not a regular file"))
        << fifoCsv.err;
    const CliResult noFolder = RunTorvak({"new", "-o", dir.File("no/such/folder/a.dat")});
    EXPECT_EQ(noFolder.status, 2);
    // A read whose result could not be saved does not start.
    const CliResult noReadFolder = RunTorvak({"read", "--port", "5", "-o", dir.File("no/r.dat")});
    EXPECT_EQ(noReadFolder.status, 2);
    EXPECT_TRUE(Contains(noReadFolder.err, "does not exist")) << noReadFolder.err;
    // An output that would overwrite the data file is refused.
    const std::string before = dir.Read("a.dat");
    // An output naming the input file itself is a usage error, status 1, and the data file is left
    // as it was.
    EXPECT_EQ(RunTorvak({"export", dir.File("a.dat"), dir.File("a.dat")}).status, 1);
    EXPECT_EQ(RunTorvak({"align", "save-ini", dir.File("a.dat"), dir.File("a.dat")}).status, 1);
    EXPECT_EQ(dir.Read("a.dat"), before);
}

// One command whose output cannot be written, its expected status and a part of its error.
struct OutputCase {
    std::vector<std::string> args; ///< "@" stands for the test folder
    int status;
    std::string message;
};

void PrintTo(const OutputCase& c, std::ostream* os) {
    for (const std::string& arg : c.args)
        *os << arg << ' ';
}

class CliOutput : public testing::TestWithParam<OutputCase> {};

TEST_P(CliOutput, AnOutputThatCannotBeWrittenIsRefusedAndNoInputChanges) {
    CTempDir dir;
    ASSERT_EQ(RunTorvak({"new", "--model", "3", "-o", dir.File("a.dat")}).status, 0);
    ASSERT_EQ(RunTorvak({"align", "save-ini", dir.File("a.dat"), dir.File("a.ini")}).status, 0);
    dir.Write("in.csv", "Location,Frequency\n1,446.000000\n");
    ASSERT_EQ(::mkdir(dir.File("sub").c_str(), 0700), 0);
    dir.Write("ro.dat", dir.Read("a.dat"));
    ASSERT_EQ(::chmod(dir.File("ro.dat").c_str(), 0444), 0);
    const std::string data = dir.Read("a.dat");
    const std::string ini = dir.Read("a.ini");
    std::vector<std::string> args;
    for (const std::string& arg : GetParam().args)
        args.push_back(arg.rfind("@", 0) == 0 ? dir.File(arg.substr(1)) : arg);
    const CliResult result = RunTorvak(args);
    EXPECT_EQ(result.status, GetParam().status) << result.err;
    EXPECT_TRUE(Contains(result.err, GetParam().message)) << result.err;
    EXPECT_EQ(dir.Read("a.dat"), data);
    EXPECT_EQ(dir.Read("a.ini"), ini);
    EXPECT_EQ(dir.Read("in.csv"), "Location,Frequency\n1,446.000000\n");
}

// An empty name, or an output equal to an input, is a usage error with 1. A folder, a missing
// folder or a read-only file gives status 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliOutput,
    testing::Values(
        OutputCase{{"new", "-o", ""}, 1, "the output file name is empty"},
        OutputCase{{"new", "-o", "@sub"}, 2, "sub: is a folder; give a file name"},
        OutputCase{{"set", "@a.dat", "squelch=1", "-o", "@no/b.dat"}, 2, "does not exist"},
        OutputCase{{"set", "@a.dat", "squelch=1", "-o", "@sub"}, 2, "is a folder"},
        OutputCase{{"export", "@a.dat", ""}, 1, "the output file name is empty"},
        OutputCase{{"export", "@a.dat", "@sub"}, 2, "is a folder"},
        OutputCase{{"import", "@a.dat", "@in.csv", "-o", "@in.csv", "--password", kPassword},
                   1,
                   "in.csv is the CSV file itself"},
        OutputCase{{"import", "@a.dat", "@in.csv", "-o", "@no/b.dat", "--password", kPassword},
                   2,
                   "does not exist"},
        OutputCase{{"align", "load-ini", "@a.dat", "@a.ini", "-o", "@a.ini"},
                   1,
                   "a.ini is the alignment file itself"},
        OutputCase{{"align", "load-ini", "@a.dat", "@a.ini", "-o", "@sub"}, 2, "is a folder"},
        OutputCase{{"align", "save-ini", "@a.dat", "@sub"}, 2, "is a folder"},
        OutputCase{{"read", "--port", "5", "-o", ""}, 1, "the output file name is empty"},
        OutputCase{{"read", "--port", "5", "-o", "@ro.dat"}, 2, "ro.dat: is read-only"},
        OutputCase{{"set", "@ro.dat", "squelch=1"}, 2, "ro.dat: is read-only"},
        OutputCase{{"align", "read", "--port", "5", "-o", "@sub"}, 2, "is a folder"}));

TEST(CliFiles, AProgramFolderWithoutSettingsIsRefused) {
    CTempDir dir;
    // --app-dir points at an empty folder, so setting.xml is absent and new must write nothing.
    const CliResult result = RunTorvak({"--app-dir", dir.Path(), "new", "-o", dir.File("a.dat")});
    EXPECT_EQ(result.status, 2);
    EXPECT_TRUE(Contains(result.err, "Can not find the file " + dir.File("setting.xml") + " !"))
        << result.err;
    EXPECT_TRUE(dir.Read("a.dat").empty());
}

// A program folder with every .xml file and the m3 folder, but a default.dat that is either too
// short or missing. new must refuse with status 2 and create no output.
TEST(CliFiles, NewRefusesWithoutTheModelsDefaultImage) {
    CTempDir dir;
    const std::filesystem::path app = dir.File("app");
    // The settings, the language files and the model's folder: all a program folder needs.
    std::filesystem::create_directory(app);
    for (const auto& entry : std::filesystem::directory_iterator(TORVAK_APP_DIR)) {
        if (entry.path().extension() == ".xml")
            std::filesystem::copy(entry.path(), app / entry.path().filename());
    }
    std::filesystem::copy(std::filesystem::path(TORVAK_APP_DIR) / "m3", app / "m3");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {std::string(100, 'x'), "m3/default.dat: is short"}, {"", "m3/default.dat: is missing"}};
    for (const auto& [content, message] : cases) {
        std::filesystem::remove(app / "m3" / "default.dat");
        // The empty content means the file stays removed and is not written back as an empty file.
        if (!content.empty())
            dir.Write("app/m3/default.dat", content);
        const CliResult result =
            RunTorvak({"--app-dir", app.string(), "new", "--model", "3", "-o", dir.File("a.dat")});
        EXPECT_EQ(result.status, 2);
        EXPECT_TRUE(Contains(result.err, message)) << result.err;
        EXPECT_FALSE(std::filesystem::exists(dir.File("a.dat")));
    }
}

TEST(CliFiles, InfoDescribesTheFile) {
    CTempDir dir;
    ASSERT_EQ(RunTorvak({"new", "--model", "3", "-o", dir.File("a.dat")}).status, 0);
    const CliResult info = RunTorvak({"info", dir.File("a.dat")});
    EXPECT_EQ(info.status, 0);
    for (const char* part :
         {"Model:            3 Q7PLUS", "Programmed:       never", "Identification:   VR-3179",
          "400.00000 .. 470.00000 MHz", "Channels:         256 ("})
        EXPECT_TRUE(Contains(info.out, part)) << info.out;

    // A short file opens (the rest comes from the defaults) and says so.
    dir.Write("short.dat", dir.Read("a.dat").substr(0, 1000));
    const CliResult shortInfo = RunTorvak({"info", dir.File("short.dat")});
    EXPECT_EQ(shortInfo.status, 0);
    EXPECT_TRUE(Contains(shortInfo.out, "short: 1000 of 8240 bytes")) << shortInfo.out;
}

// ---- alignment files -----------------------------------------------------------

TEST(CliAlignment, AlignmentFileRoundTrip) {
    CTempDir dir;
    const std::string a = dir.File("a.dat");
    const std::string b = dir.File("b.dat");
    ASSERT_EQ(RunTorvak({"new", "--model", "3", "-o", a}).status, 0);
    ASSERT_EQ(RunTorvak({"align", "save-ini", a, dir.File("a.ini")}).status, 0);
    std::string ini = dir.Read("a.ini");
    ASSERT_TRUE(Contains(ini, "[TX_PWR_HI]"));
    // Change point 3 of the high power row only.
    const std::size_t p3 = ini.find("P3=");
    ASSERT_NE(p3, std::string::npos);
    // The value is replaced up to the next CR, so the saved file must use CR LF line ends; without
    // a CR, find returns npos and the rest of the file would be replaced.
    ini.replace(p3, ini.find('\r', p3) - p3, "P3=120");
    dir.Write("b.ini", ini);
    ASSERT_EQ(RunTorvak({"align", "load-ini", a, dir.File("b.ini"), "-o", b}).status, 0);
    const CliResult diff = RunTorvak({"diff", a, b});
    EXPECT_EQ(diff.status, 1);
    // An erased point reads 255, and the diff must show only this one alignment point.
    EXPECT_EQ(diff.out, "alignment TX_PWR_HI P3: 255 -> 120\n");
    const CliResult show = RunTorvak({"align", "show", b});
    EXPECT_TRUE(Contains(show.out, "TX High Power")) << show.out;
    EXPECT_TRUE(Contains(show.out, " 120 ")) << show.out;
    const CliResult missing = RunTorvak({"align", "load-ini", a, dir.File("none.ini")});
    EXPECT_EQ(missing.status, 2);
}

TEST(CliAlignment, LoadingOnePointChangesOnlyThatByte) {
    // The calibration words of a new image are erased; a file without them leaves them so.
    CTempDir dir;
    const std::string a = dir.File("a.dat");
    ASSERT_EQ(RunTorvak({"new", "--model", "3", "-o", a}).status, 0);
    dir.Write("p3.ini", "[TX_PWR_HI]\r\nP3=120\r\n");
    ASSERT_EQ(
        RunTorvak({"align", "load-ini", a, dir.File("p3.ini"), "-o", dir.File("b.dat")}).status, 0);
    const CliResult diff = RunTorvak({"diff", "--bytes", a, dir.File("b.dat")});
    // 120 is 0x78, written at 0x1FF2 over the erased FF. Only that byte may change.
    EXPECT_EQ(diff.out, "alignment TX_PWR_HI P3: 255 -> 120\n0x1FF2: FF -> 78\n");
}

// Contents of an alignment file that must be refused, and the part of the error that follows the
// file's path.
struct IniRefusalCase {
    std::string ini;
    std::string message;
};

void PrintTo(const IniRefusalCase& c, std::ostream* os) {
    *os << c.ini;
}

class CliIniRefusal : public testing::TestWithParam<IniRefusalCase> {};

// Each bad file must give status 2 and an error prefixed by the ini's path, and leave the model 1
// image exactly as it was.
TEST_P(CliIniRefusal, ABadAlignmentFileChangesNothing) {
    CTempDir dir;
    const std::string a = dir.File("a.dat");
    ASSERT_EQ(RunTorvak({"new", "--model", "1", "-o", a}).status, 0);
    const std::string original = dir.Read("a.dat");
    dir.Write("in.ini", GetParam().ini);
    const CliResult result = RunTorvak({"align", "load-ini", a, dir.File("in.ini")});
    EXPECT_EQ(result.status, 2);
    EXPECT_TRUE(Contains(result.err, dir.File("in.ini") + ": " + GetParam().message)) << result.err;
    EXPECT_EQ(dir.Read("a.dat"), original);
}

// P17 lies past the points there are, so that file holds nothing. A valid P1 before a bad P3 does
// not save the file. 256 exceeds a byte, -1 and 0x10 are not decimal numbers in range, and
// freq_adj 65536 exceeds 0..65535.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliIniRefusal,
    testing::Values(
        IniRefusalCase{"", "holds no alignment values"},
        IniRefusalCase{"Location,Frequency\n1,446.0\n", "holds no alignment values"},
        IniRefusalCase{"[TX_PWR_HI]\nP17=5\n", "holds no alignment values"},
        IniRefusalCase{"[TX_PWR_HI]\nP1=4\nP3=256\n",
                       "[TX_PWR_HI] P3: \"256\" is not a number 0..255"},
        IniRefusalCase{"[TX_PWR_LOW]\nP2=-1\n", "[TX_PWR_LOW] P2: \"-1\" is not a number"},
        IniRefusalCase{"[RX_SQL]\nP2=0x10\n", "[RX_SQL] P2: \"0x10\" is not a number"},
        IniRefusalCase{"[Common]\nbtt_adj=abc\n", "[Common] btt_adj: \"abc\" is not a number"},
        IniRefusalCase{"[Common]\nfreq_adj=65536\n",
                       "[Common] freq_adj: \"65536\" is not a number 0..65535"}));

} // namespace
} // namespace torvak::test
