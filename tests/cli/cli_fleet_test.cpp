// torvak write and read on several radios at once: every radio programmed, a
// silent radio failing alone, Ctrl+C stopping them all, the result log, and a
// radio named twice refused.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <memory>

#include "cli_runner.h"
#include "sim_process.h"
#include "temp_dir.h"

namespace torvak::test {
namespace {

// Drives the torvak command against several simulated radios at once. The Radios helper starts one
// simulator per entry of its argument list, each with its own save and log file named by its
// index, and supplies one --device pair per simulator for the test to append to a write, read or
// detect command. Each test first builds a squelch-2 data file and runs the command. It then stops
// the simulators so each writes its memory to its save file, and only then queries that file with
// get. The CSV result log is checked by counting its newlines and matching its rows.
bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Each search restarts one character past the last match, so overlapping matches count: "aa" in
// "aaa" gives 2.
int CountOf(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

/// Simulated Q7PLUS radios, each saving its memory into the folder when stopped.
struct Radios {
    // Index i names radio<i>.dat and radio<i>.log, which Squelch and the Ctrl+C test later open by
    // the same index. extra[i] goes after the defaults, so the last test's {"--model", "0"}
    // follows the default "--model", "3".
    Radios(CTempDir& dir, const std::vector<std::vector<std::string>>& extra) {
        for (std::size_t i = 0; i < extra.size(); ++i) {
            std::vector<std::string> args = {
                "--model", "3",
                "--save",  dir.File("radio" + std::to_string(i) + ".dat"),
                "--log",   dir.File("radio" + std::to_string(i) + ".log")};
            args.insert(args.end(), extra[i].begin(), extra[i].end());
            sims.push_back(std::make_unique<CSimProcess>(args));
        }
    }
    // An empty list of simulators counts as started.
    bool Started() const {
        for (const auto& sim : sims) {
            if (!sim->Started())
                return false;
        }
        return true;
    }
    // Pairs come in simulator order, e.g. three radios give six strings, so output can be matched
    // back to sims[i].
    std::vector<std::string> DeviceArgs() const {
        std::vector<std::string> args;
        for (const auto& sim : sims) {
            args.push_back("--device");
            args.push_back(sim->Device());
        }
        return args;
    }
    // Tests call this before reading any radio<i>.dat, because Squelch queries the save file and
    // not the running radio.
    void Stop() {
        for (const auto& sim : sims)
            sim->Stop();
    }
    // unique_ptr keeps each CSimProcess in place as the vector grows; position i matches the file
    // names.
    std::vector<std::unique_ptr<CSimProcess>> sims;
};

/// A data file of the model with squelch 2, which a fresh radio does not have.
std::string SquelchTwoFile(CTempDir& dir) {
    // EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions returning
    // void, and this one returns the path.
    EXPECT_EQ(RunTorvak({"new", "--model", "3", "-o", dir.File("w.dat")}).status, 0);
    EXPECT_EQ(RunTorvak({"set", dir.File("w.dat"), "squelch=2"}).status, 0);
    return dir.File("w.dat");
}

// Returns get's whole output, e.g. "squelch=2\n"; meaningful only after Radios::Stop has saved the
// memory.
std::string Squelch(CTempDir& dir, std::size_t radio) {
    return RunTorvak({"get", dir.File("radio" + std::to_string(radio) + ".dat"), "squelch"}).out;
}

TEST(CliFleet, FourRadiosWrittenAtOnceAllHoldTheFileAndAreLogged) {
    CTempDir dir;
    // The backup folder must exist beforehand; the test later expects exactly one file in it per
    // radio.
    std::filesystem::create_directory(dir.File("backup"));
    Radios radios(dir, {{}, {}, {}, {}});
    ASSERT_TRUE(radios.Started());
    const std::string file = SquelchTwoFile(dir);
    dir.Write("log.csv", "earlier,row\n"); // a shop's record from an earlier session stays
    std::vector<std::string> args = {"write",    file,    "--backup",         dir.File("backup"),
                                     "--verify", "--log", dir.File("log.csv")};
    const std::vector<std::string> devices = radios.DeviceArgs();
    args.insert(args.end(), devices.begin(), devices.end());
    const CliResult write = RunTorvak(args);
    ASSERT_EQ(write.status, 0) << write.err;

    // All four radios report the same identification, so the same line appears four times.
    EXPECT_EQ(CountOf(write.out, ": written and verified; identification 56 52 2D 33 31 37 39 FF"),
              4)
        << write.out;
    // Counting directory entries: one backup per radio, four in all.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.File("backup")),
                            std::filesystem::directory_iterator()),
              4);
    radios.Stop();
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(Squelch(dir, i), "squelch=2\n") << i;
        // Each radio's result line starts with its own device path.
        EXPECT_TRUE(Contains(write.out, radios.sims[i]->Device() + ": written")) << write.out;
    }

    const std::string log = dir.Read("log.csv");
    // rfind at position 0 returning 0 means the log still begins with the earlier row.
    EXPECT_EQ(log.rfind("earlier,row\n", 0), 0u) << log;
    // Five newlines are the earlier row plus one row per radio; a header would make six.
    EXPECT_EQ(CountOf(log, "\n"), 1 + 4) << log; // no second header in a file that has rows
}

TEST(CliFleet, ASilentRadioAmongThreeFailsAloneAndIsNamed) {
    CTempDir dir;
    // Only radio 1 gets the silence fault; radios 0 and 2 answer normally.
    Radios radios(dir, {{}, {"--fault", "silence"}, {}});
    ASSERT_TRUE(radios.Started());
    const std::string file = SquelchTwoFile(dir);
    std::vector<std::string> args = {"write", file, "--log", dir.File("log.csv")};
    const std::vector<std::string> devices = radios.DeviceArgs();
    args.insert(args.end(), devices.begin(), devices.end());
    const CliResult write = RunTorvak(args);
    // Status 3 reports that some radio failed; the other radios are still written.
    EXPECT_EQ(write.status, 3) << write.err;
    const std::string silent = radios.sims[1]->Device();
    EXPECT_TRUE(Contains(write.err, "1 of 3 radios failed: " + silent)) << write.err;
    EXPECT_TRUE(Contains(write.out, silent + ": failed: no answer")) << write.out;
    radios.Stop();
    // Radios 0 and 2 hold squelch 2 although radio 1 failed between them.
    EXPECT_EQ(Squelch(dir, 0), "squelch=2\n");
    EXPECT_EQ(Squelch(dir, 2), "squelch=2\n");

    // The log: a header, then one row per radio with its port, device, model and result.
    const std::string log = dir.Read("log.csv");
    EXPECT_EQ(log.rfind("time,port,device,model,identification,result,backup,verify\n", 0), 0u)
        << log;
    // Four newlines: the header plus one row for each of three radios.
    EXPECT_EQ(CountOf(log, "\n"), 4) << log;
    // The silent radio's row has an empty identification field, and its result is quoted.
    EXPECT_TRUE(Contains(log, "," + silent + ",3 Q7PLUS,,\"failed: no answer")) << log;
    // The identification field of the two answering radios is a quoted CSV field whose inner
    // quotes are doubled.
    EXPECT_EQ(CountOf(log, ",3 Q7PLUS,\"56 52 2D 33 31 37 39 FF (\"\"VR-3179\"\")\",written,,"), 2)
        << log;
}

TEST(CliFleet, CtrlCStopsEveryRadioAtABlockBoundary) {
    CTempDir dir;
    // Each simulator gets --pace.
    Radios radios(dir, {{"--pace"}, {"--pace"}, {"--pace"}});
    ASSERT_TRUE(radios.Started());
    const std::string file = SquelchTwoFile(dir);
    std::vector<std::string> args = {"write", file, "--verify"};
    const std::vector<std::string> devices = radios.DeviceArgs();
    args.insert(args.end(), devices.begin(), devices.end());
    CCliProcess write(args);
    // The signal is sent only once progress shows, so Ctrl+C lands during the write and not before
    // it starts.
    ASSERT_TRUE(write.WaitForError("Writing 10%", 20000));
    write.Signal(SIGINT);
    const CliResult result = write.Wait();
    EXPECT_EQ(result.status, 4) << result.err;
    // Each of the three radios reports its own cancellation.
    EXPECT_EQ(CountOf(result.out, "cancelled; the radio may hold a partial write"), 3)
        << result.out;
    radios.Stop();
    for (std::size_t i = 0; i < 3; ++i) {
        const auto requests = ReadSimLog(dir.File("radio" + std::to_string(i) + ".log"));
        ASSERT_FALSE(requests.empty());
        EXPECT_EQ(requests.back()[0], 'W') << i; // a whole block, then nothing: no end command
        // 68 is the length the test expects of a complete block request.
        EXPECT_EQ(requests.back().size(), 68u) << i;
    }
}

TEST(CliFleet, ARadioNamedTwiceIsRefusedAndReadsGoToOneFileEach) {
    CTempDir dir;
    Radios radios(dir, {{}, {"--model", "0"}});
    ASSERT_TRUE(radios.Started());
    const std::string file = SquelchTwoFile(dir);
    const std::string first = radios.sims[0]->Device();
    // The same device given twice must be refused with status 1 before any radio is touched.
    const CliResult twice = RunTorvak({"write", file, "--device", first, "--device", first});
    EXPECT_EQ(twice.status, 1) << twice.err;
    EXPECT_TRUE(Contains(twice.err, "name the same radio")) << twice.err;
    // detect refuses the duplicate the same way.
    const CliResult single = RunTorvak({"detect", "--device", first, "--device", first});
    EXPECT_EQ(single.status, 1) << single.err;

    // Two radios of different models, each read into its own file by its own model.
    std::filesystem::create_directory(dir.File("out"));
    std::vector<std::string> args = {"read", "-o", dir.File("out")};
    const std::vector<std::string> devices = radios.DeviceArgs();
    args.insert(args.end(), devices.begin(), devices.end());
    const CliResult read = RunTorvak(args);
    ASSERT_EQ(read.status, 0) << read.err;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.File("out")))
        names.push_back(entry.path().filename().string());
    // Sorting removes the unspecified directory order; "Q5-" sorts before "Q7PLUS-".
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 2u) << read.out;
    // Radio 1 was started with --model 0 and its file begins "Q5-"; radio 0 keeps model 3 and
    // gives "Q7PLUS-".
    EXPECT_EQ(names[0].rfind("Q5-", 0), 0u) << names[0];
    EXPECT_EQ(names[1].rfind("Q7PLUS-", 0), 0u) << names[1];
}

} // namespace
} // namespace torvak::test
