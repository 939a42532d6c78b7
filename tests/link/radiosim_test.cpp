// The simulator's own duties that the link tests rely on: starting from a data
// file, saving it back unchanged, and refusing what it cannot use.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <thread>

#include "link_helpers.h"
#include "sim_process.h"
#include "temp_dir.h"
#include "util/file_io.h"

namespace torvak::test {
namespace {

// Builds a data file of kHeaderSize header bytes followed by the image. The header holds the
// 26-byte text, a marker at offset 27 and the model at offset 31; every other header byte stays
// zero.
std::string DataFile(int model, const Image& image) {
    std::string bytes(kHeaderSize, '\0');
    std::memcpy(bytes.data(), "TORVAK Radio Program data\n", 26);
    bytes[27] = 0x42; // a header byte of the file's own, kept on saving
    bytes[31] = static_cast<char>(model);
    bytes.append(reinterpret_cast<const char*>(image.data()), image.size());
    return bytes;
}

// Polls every 10 ms, up to 300 times (about three seconds), for the file written on SIGUSR1. The
// whole files are compared, so the header's extra byte must survive saving.
TEST(RadioSim, StartsFromADataFileAndSavesItOnSignal) {
    CTempDir dir;
    const Image image = PatternImage(4, 0x19);
    dir.Write("in.dat", DataFile(4, image));
    CSimProcess sim({"--model", "4", "--image", dir.File("in.dat"), "--save", dir.File("out.dat")});
    ASSERT_TRUE(sim.Started());
    sim.Signal(SIGUSR1);
    for (int i = 0; i < 300 && !FileExists(dir.File("out.dat")); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(dir.Read("out.dat"), dir.Read("in.dat"));
    EXPECT_EQ(sim.Stop(), 0);
}

TEST(RadioSim, ServesTheImageOfItsDataFile) {
    CTempDir dir;
    const Image image = PatternImage(3, 0x5C);
    dir.Write("in.dat", DataFile(3, image));
    TransferSetup setup;
    setup.model = 3;
    setup.simArgs = {"--image", dir.File("in.dat")};
    setup.image = RadioDefaultImage(3);
    const TransferOutcome out = RunTransfer(setup);
    // ASSERT so the images are compared only after a successful read. The job started from the
    // default image, so a match shows the bytes came from the data file.
    ASSERT_EQ(out.status, kStatusReadDone);
    EXPECT_EQ(out.image, image);
}

TEST(RadioSim, RefusesWhatItCannotUse) {
    CTempDir dir;
    dir.Write("junk.dat", "not a data file");
    const std::vector<std::vector<std::string>> cases = {
        {"--model", "5"},
        {"--image", dir.File("junk.dat")},
        {"--image", dir.File("absent.dat")},
        {"--fault", "short-reply"},
        {"--fault", "slow:x"},
        {"--port-dir", dir.Path()},
        {"--no-such-option"},
    };
    // Each bad option set must both fail to start and exit within 5000 ms, rather than hang.
    for (const auto& args : cases) {
        CSimProcess sim(args);
        EXPECT_FALSE(sim.Started()) << args[0];
        EXPECT_TRUE(sim.WaitExit(5000)) << args[0];
    }
}

} // namespace
} // namespace torvak::test
