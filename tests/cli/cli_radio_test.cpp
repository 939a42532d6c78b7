// The torvak command against the simulated radio: read, write with backup and
// verify, every way the link fails, Ctrl+C during a read, and the alignment
// commands through the test link.

#include <gtest/gtest.h>

#include <csignal>
#include <ctime>
#include <filesystem>
#include <unistd.h>

#include "cli_runner.h"
#include "link/serial.h"
#include "port_dir.h"
#include "sim_process.h"
#include "temp_dir.h"

namespace torvak::test {
namespace {

// Runs the torvak command against one simulated radio process per test. Each test starts a
// CSimProcess with a model and options such as --pattern, --fault, --save, --log or --port-dir. It
// passes the simulator's device path, or a COM number mapped through CPortDir, to RunTorvak, or to
// a CCliProcess that can be signalled mid-run. It then checks the exit status, output, error text
// and files left behind: 0 for success, 2 for a wrong password, 3 for a link failure or verify
// difference, 4 for a cancellation. Radio memory is checked by stopping the simulator, which
// writes its save file, then running get on that file.
const char kAlignmentPassword[] = "VQEDLNX3M8"; // the default of the shipped settings

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Only file names, in the directory's unspecified order; callers check the count or the single
// entry.
std::vector<std::string> FilesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    return names;
}

TEST(CliRadio, ReadThenWriteWithBackupAndVerify) {
    CTempDir dir;
    std::filesystem::create_directory(dir.File("backup"));
    // --save names the file that get reads once the simulator stops.
    CSimProcess sim({"--model", "3", "--pattern", "7", "--save", dir.File("radio.dat")});
    ASSERT_TRUE(sim.Started());

    const CliResult read =
        RunTorvak({"read", "--device", sim.Device(), "--model", "3", "-o", dir.File("r.dat")});
    ASSERT_EQ(read.status, 0) << read.err;
    EXPECT_TRUE(Contains(read.err, "Reading 100%")) << read.err; // plain lines: not a terminal

    // Change a setting and a channel, write it back with a backup and a read-back check.
    ASSERT_EQ(RunTorvak({"new", "--model", "3", "-o", dir.File("w.dat")}).status, 0);
    ASSERT_EQ(RunTorvak({"set", dir.File("w.dat"), "squelch=2"}).status, 0);
    // --quiet silences standard error; an empty standard output means verify listed no differing
    // bytes.
    const CliResult write =
        RunTorvak({"write", "--device", sim.Device(), "--backup", dir.File("backup"), "--verify",
                   "--quiet", dir.File("w.dat")});
    ASSERT_EQ(write.status, 0) << write.err;
    EXPECT_TRUE(write.out.empty()) << write.out; // no differing bytes listed
    EXPECT_TRUE(write.err.empty()) << write.err; // --quiet

    // The backup holds what the radio held before the write.
    const std::vector<std::string> backups = FilesIn(dir.File("backup"));
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(backups[0].rfind("Q7PLUS-", 0), 0u) << backups[0];
    const CliResult backupDiff =
        RunTorvak({"diff", dir.File("r.dat"), dir.File("backup/" + backups[0])});
    // diff status 0: the backup equals what the earlier read got, so it was taken before the
    // write.
    EXPECT_EQ(backupDiff.status, 0) << backupDiff.out;

    // The radio now holds the file's settings (the write stamps date and model byte).
    sim.Signal(SIGUSR1);
    // Stop must return a non-negative value before radio.dat is read.
    ASSERT_EQ(sim.Stop() >= 0, true);
    const CliResult now = RunTorvak({"get", dir.File("radio.dat"), "squelch"});
    EXPECT_EQ(now.out, "squelch=2\n") << now.err;
}

TEST(CliRadio, ABackupNeverReplacesAnEarlierOne) {
    // Radios written one after another within a second each keep their own backup.
    CTempDir dir;
    std::filesystem::create_directory(dir.File("backup"));
    std::vector<std::string> earlier;
    // Backup names for the current second and the next four are filled in first, so whichever
    // second the write lands in already has a file. Starting at 12:00:00, files ...-120000.dat
    // through ...-120004.dat exist, and the write must choose a suffixed name.
    const std::time_t now = std::time(nullptr);
    for (std::time_t t = now; t < now + 5; ++t) {
        std::tm local{};
        localtime_r(&t, &local);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
        earlier.push_back(std::string("backup/Q7PLUS-") + stamp + ".dat");
        dir.Write(earlier.back(), "an earlier backup");
    }
    CSimProcess sim({"--model", "3"});
    ASSERT_TRUE(sim.Started());
    ASSERT_EQ(RunTorvak({"new", "--model", "3", "-o", dir.File("w.dat")}).status, 0);
    const CliResult write = RunTorvak(
        {"write", "--device", sim.Device(), "--backup", dir.File("backup"), dir.File("w.dat")});
    ASSERT_EQ(write.status, 0) << write.err;
    for (const std::string& name : earlier)
        EXPECT_EQ(dir.Read(name), "an earlier backup") << name;
    // Five earlier backups plus the new one make six.
    EXPECT_EQ(FilesIn(dir.File("backup")).size(), earlier.size() + 1);
    EXPECT_TRUE(Contains(write.err, ".dat") && Contains(write.err, "-2.dat")) << write.err;
}

TEST(CliRadio, AVerifyThatFindsADifferenceNamesTheByteAndItsField) {
    // Channel 1's RX frequency starts at 0x0000 on the 8 KB family; that cell keeps the
    // pattern's value, so the read-back differs there.
    CTempDir dir;
    CSimProcess sim({"--model", "3", "--pattern", "3", "--fault", "stuck-byte:0x0000"});
    ASSERT_TRUE(sim.Started());
    ASSERT_EQ(RunTorvak({"new", "--model", "3", "-o", dir.File("w.dat")}).status, 0);
    const CliResult write =
        RunTorvak({"write", "--device", sim.Device(), "--verify", dir.File("w.dat")});
    // A verify difference exits with status 3, the same as a link failure.
    EXPECT_EQ(write.status, 3) << write.err;
    // The listing gives the byte's address and, in parentheses, its field.
    EXPECT_TRUE(Contains(write.out, "0x0000: wrote ")) << write.out;
    EXPECT_TRUE(Contains(write.out, "(channel 1 RX)")) << write.out;
    EXPECT_TRUE(Contains(write.err, "verify: 1 bytes read back differ")) << write.err;
}

// name becomes the test name suffix; simArgs go after "--model", "1"; message is matched as a
// substring.
struct FailureCase {
    std::string name;
    std::vector<std::string> simArgs;
    std::string command; ///< "read" or "write"
    std::string message;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class CliLinkFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(CliLinkFailure, ExitsWithStatusThreeAndWritesNothing) {
    const FailureCase& c = GetParam();
    CTempDir dir;
    std::vector<std::string> simArgs = {"--model", "1"};
    simArgs.insert(simArgs.end(), c.simArgs.begin(), c.simArgs.end());
    CSimProcess sim(simArgs);
    ASSERT_TRUE(sim.Started());
    ASSERT_EQ(RunTorvak({"new", "--model", "1", "-o", dir.File("w.dat")}).status, 0);
    const std::string original = dir.Read("w.dat");
    // Any command other than "read" runs a write of w.dat.
    const CliResult result =
        c.command == "read"
            ? RunTorvak({"read", "--device", sim.Device(), "--model", "1", "-o", dir.File("r.dat")})
            : RunTorvak({"write", "--device", sim.Device(), dir.File("w.dat")});
    EXPECT_EQ(result.status, 3) << result.err;
    EXPECT_TRUE(Contains(result.err, c.message)) << result.err;
    // Both checks run for every case: r.dat must read back empty and w.dat unchanged.
    EXPECT_TRUE(dir.Read("r.dat").empty());
    EXPECT_EQ(dir.Read("w.dat"), original);
}

// Silence appears twice, each case checking a different part of one message. The last argument
// names each instance by its name field, so names must be unique.
INSTANTIATE_TEST_SUITE_P(
    EveryFault, CliLinkFailure,
    testing::Values(
        FailureCase{"Silence", {"--fault", "silence"}, "read", "no answer, or a short or wrong"},
        FailureCase{"ShortReply", {"--fault", "short-reply:3"}, "read", "no answer, or a short"},
        FailureCase{"BadAck", {"--fault", "bad-ack:2"}, "write", "wrong acknowledge"},
        FailureCase{"HangUp", {"--fault", "hangup:4"}, "read", "no answer"},
        FailureCase{"WrongIdRead", {"--fault", "wrong-id"}, "read", "wrong radio identification"},
        FailureCase{"SilenceNamesTheModelRead",
                    {"--fault", "silence"},
                    "read",
                    "(read as model 1 Q5PLUS; --model N reads another model)"},
        FailureCase{
            "WrongIdWrite", {"--fault", "wrong-id"}, "write", "wrong radio identification"}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

TEST(CliLinkPort, PortsThatDoNotOpenAreExplained) {
    CTempDir dir;
    CPortDir ports;
    // COM5 is mapped to a device that does not exist; the error quotes "COM5: " and then the
    // reason.
    ports.MapMissing(5);
    const CliResult missing =
        RunTorvak({"read", "--port", "5", "--model", "1", "-o", dir.File("r.dat")});
    EXPECT_EQ(missing.status, 3);
    EXPECT_TRUE(Contains(missing.err, "the port cannot be opened: COM5: ")) << missing.err;
    EXPECT_TRUE(Contains(missing.err, "no such device")) << missing.err;

    CSimProcess sim({"--model", "1"});
    ASSERT_TRUE(sim.Started());
    // holder keeps the device open for the whole busy read.
    CSerial holder; // another program holding the port
    ASSERT_TRUE(holder.OpenDevice(sim.Device()));
    const CliResult busy =
        RunTorvak({"read", "--device", sim.Device(), "--model", "1", "-o", dir.File("r.dat")});
    EXPECT_EQ(busy.status, 3);
    EXPECT_TRUE(Contains(busy.err, "in use by another program")) << busy.err;

    // A regular file given as the device must be refused as not a serial port.
    dir.Write("plain", "not a device");
    const CliResult plain =
        RunTorvak({"read", "--device", dir.File("plain"), "--model", "1", "-o", dir.File("r.dat")});
    EXPECT_EQ(plain.status, 3);
    EXPECT_TRUE(Contains(plain.err, "not a serial port")) << plain.err;
    EXPECT_TRUE(dir.Read("r.dat").empty());

    // The port list names ports that exist but do not open, with the reason.
    ports.Map(6, dir.File("plain"));
    const CliResult listed = RunTorvak({"ports"});
    EXPECT_EQ(listed.status, 0);
    EXPECT_TRUE(Contains(listed.out, "COM6")) << listed.out;
    EXPECT_TRUE(Contains(listed.out, "not a serial port")) << listed.out;
    EXPECT_FALSE(Contains(listed.out, "COM5")) << listed.out;
}

TEST(CliRadio, TheSearchFindsTheRadioOnAnyPort) {
    CTempDir dir;
    CPortDir ports;
    // The simulator registers itself as COM7 in the port folder, and --auto must find it there.
    CSimProcess sim({"--model", "3", "--port-dir", ports.Path(), "--com", "7"});
    ASSERT_TRUE(sim.Started());
    const CliResult read = RunTorvak({"read", "--auto", "--model", "3", "-o", dir.File("r.dat")});
    EXPECT_EQ(read.status, 0) << read.err;
    EXPECT_TRUE(Contains(read.err, "read the radio on COM7")) << read.err;
}

TEST(CliRadio, ARadioThatHangsUpIsNamedByTheDeviceItWasOn) {
    // The simulator removes its port entry when it hangs up; the message still names the
    // device the port led to, not the default device of that COM number.
    CTempDir dir;
    CPortDir ports;
    CSimProcess sim(
        {"--model", "3", "--port-dir", ports.Path(), "--com", "7", "--fault", "hangup:4"});
    ASSERT_TRUE(sim.Started());
    const CliResult read =
        RunTorvak({"read", "--port", "7", "--model", "3", "-o", dir.File("r.dat")});
    EXPECT_EQ(read.status, 3) << read.err;
    // The message names both the COM number and the path it led to in the port folder.
    EXPECT_TRUE(Contains(read.err, "on COM7 (" + ports.Path() + "/COM7)")) << read.err;
    EXPECT_TRUE(dir.Read("r.dat").empty());
}

TEST(CliRadio, CtrlCDuringAReadLeavesNoFileAndFreesThePort) {
    CTempDir dir;
    CSimProcess sim({"--model", "1"});
    ASSERT_TRUE(sim.Started());
    CCliProcess read({"read", "--device", sim.Device(), "--model", "1", "-o", dir.File("r.dat")});
    // The wait for "Reading 10%" on standard error puts the signal in the middle of the read.
    ASSERT_TRUE(read.WaitForError("Reading 10%", 10000));
    read.Signal(SIGINT);
    const CliResult result = read.Wait();
    EXPECT_EQ(result.status, 4) << result.err;
    EXPECT_TRUE(Contains(result.err, "cancelled; nothing was written")) << result.err;
    // The folder must be entirely empty: no partial or temporary file.
    EXPECT_TRUE(FilesIn(dir.Path()).empty());
    CSerial again;
    // Opening the device again succeeds only if torvak released it on cancel.
    EXPECT_TRUE(again.OpenDevice(sim.Device())) << again.LastErrorText();
}

TEST(CliRadio, CtrlCDuringTheReadBackSaysTheWriteWasComplete) {
    CTempDir dir;
    CSimProcess sim({"--model", "1"});
    ASSERT_TRUE(sim.Started());
    ASSERT_EQ(RunTorvak({"new", "--model", "1", "-o", dir.File("w.dat")}).status, 0);
    const std::string original = dir.Read("w.dat");
    CCliProcess write({"write", "--device", sim.Device(), "--verify", dir.File("w.dat")});
    // With --verify, "Reading" comes after the write has finished, so the cancel falls in the
    // read-back.
    ASSERT_TRUE(write.WaitForError("Reading 10%", 10000));
    write.Signal(SIGINT);
    const CliResult result = write.Wait();
    EXPECT_EQ(result.status, 4) << result.err;
    EXPECT_TRUE(Contains(result.err, "the write itself was complete")) << result.err;
    // The input data file is never touched by a write.
    EXPECT_EQ(dir.Read("w.dat"), original);
}

TEST(CliAlignment, CtrlCDuringTheTestLinkCancelsAndSavesNothing) {
    CTempDir dir;
    // The silence fault keeps the radio from answering, so the command stays in the exchange until
    // signalled.
    CSimProcess sim({"--model", "3", "--fault", "silence", "--log", dir.File("sim.log")});
    ASSERT_TRUE(sim.Started());
    CCliProcess read({"align", "read", "--device", sim.Device(), "--model", "3", "--password",
                      kAlignmentPassword, "-o", dir.File("a.dat")});
    // The first request the radio sees shows the exchange has begun.
    for (int waited = 0; dir.Read("sim.log").empty() && waited < 10000; waited += 5)
        usleep(5000);
    ASSERT_FALSE(dir.Read("sim.log").empty());
    read.Signal(SIGINT);
    const CliResult result = read.Wait();
    EXPECT_EQ(result.status, 4) << result.err;
    EXPECT_TRUE(Contains(result.err, "cancelled; nothing was written")) << result.err;
    EXPECT_TRUE(dir.Read("a.dat").empty());
}

TEST(CliAlignment, CtrlCAtThePasswordCancelsAndRemovesThePortFolder) {
    CTempDir dir;
    CSimProcess sim({"--model", "3"});
    ASSERT_TRUE(sim.Started());
    const std::string device = dir.File("radio");
    ASSERT_EQ(::symlink(sim.Device().c_str(), device.c_str()), 0);
    // Looks in /tmp for torvak-device-* folders whose COM1 link names the symlink path `device`.
    // The error_code overload makes a folder without COM1 yield an empty path instead of throwing.
    const auto mapped = [&device]() {
        // The folder --device makes maps COM1 to the device given.
        for (const auto& entry : std::filesystem::directory_iterator("/tmp")) {
            std::error_code error;
            if (entry.path().filename().string().rfind("torvak-device-", 0) == 0 &&
                std::filesystem::read_symlink(entry.path() / "COM1", error).string() == device)
                return true;
        }
        return false;
    };
    CCliProcess read({"align", "read", "--device", device, "--model", "3", "-o", dir.File("a.dat")},
                     true);
    // No --password is given, so the command waits on standard input; the test is skipped if that
    // wait cannot be observed.
    if (!read.WaitForInputRead(10000))
        GTEST_SKIP() << "the system does not show what a process waits for";
    // The port folder exists while the command waits and must be gone after the cancel.
    EXPECT_TRUE(mapped());
    read.Signal(SIGINT);
    const CliResult result = read.Wait();
    EXPECT_EQ(result.status, 4) << result.err;
    EXPECT_TRUE(Contains(result.err, "cancelled")) << result.err;
    EXPECT_FALSE(mapped());
    EXPECT_TRUE(dir.Read("a.dat").empty());
}

TEST(CliAlignment, ReadAndWriteThroughTheTestLink) {
    CTempDir dir;
    CSimProcess sim({"--model", "3", "--pattern", "9"});
    ASSERT_TRUE(sim.Started());
    const CliResult wrong = RunTorvak({"align", "read", "--device", sim.Device(), "--model", "3",
                                       "--password", "nope", "-o", dir.File("a.dat")});
    // A wrong password gives status 2 and no file.
    EXPECT_EQ(wrong.status, 2);
    EXPECT_TRUE(dir.Read("a.dat").empty());
    // Without --password the password is read from standard input (not a terminal here).
    const CliResult read = RunTorvak(
        {"align", "read", "--device", sim.Device(), "--model", "3", "-o", dir.File("a.dat")},
        std::string(kAlignmentPassword) + "\n");
    ASSERT_EQ(read.status, 0) << read.err;
    EXPECT_TRUE(Contains(read.out, "RX Squelch")) << read.out;
    ASSERT_EQ(RunTorvak({"new", "--model", "3", "-o", dir.File("n.dat")}).status, 0);
    // The radio's alignment values differ from a new file's.
    EXPECT_EQ(RunTorvak({"diff", dir.File("n.dat"), dir.File("a.dat")}).status, 1);
    const CliResult write = RunTorvak({"align", "write", "--device", sim.Device(), "--password",
                                       kAlignmentPassword, dir.File("a.dat")});
    EXPECT_EQ(write.status, 0) << write.err;

    // With the simulator stopped, a write to its device must fail with status 3.
    sim.Stop();
    const CliResult gone = RunTorvak({"align", "write", "--device", sim.Device(), "--password",
                                      kAlignmentPassword, dir.File("a.dat")});
    EXPECT_EQ(gone.status, 3) << gone.err;
}

} // namespace
} // namespace torvak::test
