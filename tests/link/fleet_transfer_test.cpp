// Several radios at once through CFleetTransfer: every radio written, backed up
// and verified on its own link; a silent radio fails alone; a cancel stops every
// worker at a block boundary.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "link/fleet_transfer.h"
#include "link_helpers.h"
#include "port_dir.h"
#include "sim_process.h"
#include "temp_dir.h"

namespace torvak::test {
namespace {

// Model 3 uses the 8 KB family, whose writes cover 127 × 64 = 0x1FC0 bytes.
constexpr int kModel = 3;
constexpr int kWrittenBytes = 0x1FC0; ///< a write never sends the alignment area

/// One simulated radio per port COM1..COMn, each saving its memory on exit.
class Fleet {
public:
    // Simulator i listens on COM i+1, so it matches the transfer's radio index i when radios are
    // added for ports 1..n in order. The extra arguments come after the shared ones.
    Fleet(const std::vector<std::vector<std::string>>& extraArgs) {
        for (std::size_t i = 0; i < extraArgs.size(); ++i) {
            std::vector<std::string> args = {"--model",    std::to_string(kModel),
                                             "--port-dir", m_ports.Path(),
                                             "--com",      std::to_string(i + 1),
                                             "--save",     Saved(i),
                                             "--log",      Log(i)};
            args.insert(args.end(), extraArgs[i].begin(), extraArgs[i].end());
            m_sims.push_back(std::make_unique<CSimProcess>(args));
        }
    }
    bool Started() const {
        for (const auto& sim : m_sims) {
            if (!sim->Started())
                return false;
        }
        return true;
    }
    std::string Saved(std::size_t i) const {
        return m_dir.File("radio" + std::to_string(i) + ".dat");
    }
    std::string Log(std::size_t i) const {
        return m_dir.File("radio" + std::to_string(i) + ".log");
    }
    /// Stops the simulators; each radio's memory afterwards.
    std::vector<Image> Stop() {
        std::vector<Image> images;
        for (std::size_t i = 0; i < m_sims.size(); ++i) {
            m_sims[i]->Stop();
            const std::string bytes = m_dir.Read("radio" + std::to_string(i) + ".dat");
            // The image stays value-initialised when the save file's size is wrong, so a missing
            // or partial save cannot match.
            Image image{};
            if (bytes.size() == kDataFileSize)
                std::copy(bytes.begin() + kHeaderSize, bytes.end(), image.begin());
            images.push_back(image);
        }
        return images;
    }

private:
    CTempDir m_dir;
    CPortDir m_ports;
    std::vector<std::unique_ptr<CSimProcess>> m_sims;
};

// Compares only the written range, because the alignment area keeps each radio's own bytes.
bool SameWrittenBytes(const Image& a, const Image& b) {
    return std::equal(a.begin(), a.begin() + kWrittenBytes, b.begin());
}

// Radio i starts with pattern i, and the source is pattern 9. This makes each backup, each write
// and each verify distinguishable.
TEST(FleetTransfer, EveryRadioIsBackedUpWrittenAndVerifiedOnItsOwnLink) {
    CTempDir images;
    std::vector<std::vector<std::string>> args;
    for (int i = 1; i <= 4; ++i) {
        const std::string name = "before" + std::to_string(i);
        const Image before = PatternImage(kModel, static_cast<std::uint8_t>(i));
        images.Write(name, std::string(before.begin(), before.end()));
        args.push_back({"--image", images.File(name)});
    }
    Fleet fleet(args);
    ASSERT_TRUE(fleet.Started());
    const Image source = PatternImage(kModel, 9);
    CFleetTransfer transfer({FleetStep::Backup, FleetStep::Write, FleetStep::Verify}, source,
                            false);
    for (int port = 1; port <= 4; ++port)
        transfer.AddRadio(port, kModel, RadioDefaultImage(kModel));
    std::vector<Image> backups(4);
    int calls = 0;
    // Only backups should reach the handler. An empty string accepts the image, and calls should
    // end at one per radio.
    const CFleetTransfer::ImageHandler keep = [&](std::size_t radio, FleetStep step,
                                                  const Image& image) {
        EXPECT_EQ(step, FleetStep::Backup);
        backups[radio] = image;
        ++calls;
        return std::string();
    };
    transfer.Start();
    // Poll is called until it reports the transfer finished, passing finished images to keep.
    while (transfer.Poll(keep))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));

    EXPECT_EQ(calls, 4);
    const std::vector<Image> radios = fleet.Stop();
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const FleetRadioState& state = transfer.State(i);
        EXPECT_EQ(state.outcome, FleetOutcome::Succeeded);
        EXPECT_TRUE(state.written);
        EXPECT_EQ(state.differences, 0);
        // 8 bytes is the 8 KB family's identification length.
        EXPECT_EQ(state.identificationLength, 8);
        EXPECT_TRUE(SameWrittenBytes(radios[i], source));
        // Each backup is that radio's own memory from before the write.
        EXPECT_EQ(backups[i], PatternImage(kModel, static_cast<std::uint8_t>(i + 1)));
    }
}

// Radio 1's silent simulator fails at the backup step with a comm error. Radio 2's backup is
// refused by the handler with its text, so that radio is never written. Radio 0 still succeeds.
TEST(FleetTransfer, ASilentRadioFailsAloneAndARefusedBackupStopsOnlyItsRadio) {
    Fleet fleet({{}, {"--fault", "silence"}, {}});
    ASSERT_TRUE(fleet.Started());
    const Image source = PatternImage(kModel, 5);
    CFleetTransfer transfer({FleetStep::Backup, FleetStep::Write}, source, false);
    for (int port = 1; port <= 3; ++port)
        transfer.AddRadio(port, kModel, RadioDefaultImage(kModel));
    // A non-empty string from the handler refuses the image and becomes the radio's failText.
    const CFleetTransfer::ImageHandler refuseThird = [](std::size_t radio, FleetStep,
                                                        const Image&) {
        return radio == 2 ? std::string("disk full") : std::string();
    };
    transfer.Start();
    while (transfer.Poll(refuseThird))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));

    const std::vector<Image> radios = fleet.Stop();
    EXPECT_EQ(transfer.State(0).outcome, FleetOutcome::Succeeded);
    EXPECT_TRUE(SameWrittenBytes(radios[0], source));
    EXPECT_EQ(transfer.State(1).outcome, FleetOutcome::Failed);
    EXPECT_EQ(transfer.State(1).failStatus, kStatusCommError);
    EXPECT_EQ(transfer.State(1).step, FleetStep::Backup);
    EXPECT_EQ(transfer.State(2).outcome, FleetOutcome::Failed);
    EXPECT_EQ(transfer.State(2).failText, "disk full");
    EXPECT_FALSE(transfer.State(2).written);
    EXPECT_EQ(radios[2], RadioDefaultImage(kModel)); // never written
}

// Every simulator gets --pace, so the transfer is still running when all radios pass 10 percent.
TEST(FleetTransfer, CancelStopsEveryRadioAtABlockBoundary) {
    Fleet fleet({{"--pace"}, {"--pace"}, {"--pace"}});
    ASSERT_TRUE(fleet.Started());
    CFleetTransfer transfer({FleetStep::Write, FleetStep::Verify}, PatternImage(kModel, 3), false);
    for (int port = 1; port <= 3; ++port)
        transfer.AddRadio(port, kModel, RadioDefaultImage(kModel));
    transfer.Start();
    auto allPast = [&](int percent) {
        for (std::size_t i = 0; i < transfer.Count(); ++i) {
            if (transfer.State(i).progress < percent)
                return false;
        }
        return true;
    };
    // There is no backup step, so no image needs handling and a null handler is passed.
    while (transfer.Poll(nullptr) && !allPast(10))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    transfer.Cancel();
    while (transfer.Poll(nullptr))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Wait follows the last Poll, so every worker has ended before the states and logs are read.
    transfer.Wait();

    fleet.Stop();
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(transfer.State(i).outcome, FleetOutcome::Cancelled);
        EXPECT_FALSE(transfer.State(i).written);
        // The last request is a whole write block: no end command, no read-back.
        const auto requests = ReadSimLog(fleet.Log(i));
        ASSERT_FALSE(requests.empty());
        EXPECT_EQ(requests.back()[0], 'W');
        // 68 bytes is a full write request: 4 header bytes plus 64 data bytes. The cancel took
        // effect between blocks, not in the middle of one.
        EXPECT_EQ(requests.back().size(), 68u);
        // No R request at all, so the verify read-back never started.
        for (const auto& r : requests)
            EXPECT_NE(r[0], 'R');
    }
}

} // namespace
} // namespace torvak::test
