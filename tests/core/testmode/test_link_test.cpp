// The test-link transactions against the simulated radio over a pseudo-terminal.

#include "testmode/test_link.h"

#include <climits>
#include <gtest/gtest.h>

#include "pty_pair.h"
#include "sim_bench.h"

namespace torvak {
namespace {

using test::Bytes;
using test::CSimBench;
using test::CSimProcess;
using test::Request;
using test::Requests;

// Model indices for the simulated bench. The handshake cases show index 0 using the small
// handshake and index 4 the large one, so these two stand for the two families.
constexpr int kSmall = 1;
constexpr int kLarge = 3;

// Exact request bytes the bench log must match for the two handshakes and for entering and leaving
// test mode.
const Request kSmallHandshake = {0x02, 'J', '8', '5', 'C', 'J', 'B'};
const Request kLargeHandshake = Bytes("NQCXGSF");
const Request kEnterTest = {0x45, 'D', 'D', 'L', 'S', 'Y', 'U'};
const Request kLeaveTest = {0x66, 'W', 'N', 'Q', 'K', 'K', 'P'};

// Appends image bytes [offset, offset + length) to a request header to form a write with its
// payload. For example, Concat({'x', 3, 0x00, 8}, image, 0x300, 8) gives the header followed by
// the eight bytes at 0x300, which shows the second and third bytes are the high and low address.
Request Concat(Request head, const Image& image, int offset, int length) {
    head.insert(head.end(), image.begin() + offset, image.begin() + offset + length);
    return head;
}

// Compares the same range in both images; the caller keeps offset + length inside both.
bool SameBytes(const Image& a, const Image& b, int offset, int length) {
    return std::equal(a.begin() + offset, a.begin() + offset + length, b.begin() + offset);
}

// A successful Connect or EnterTest returns 1, leaves the port open and sends exactly one
// handshake, and only EnterTest reports its port through shownPorts. Against a silent radio both
// return 0 and show nothing, and EnterTest also closes the port.
TEST(TestLink, ConnectAndEnterTestShakeHands) {
    struct Case {
        int model;
        TestCode code;
        Request sent;
        bool shown; // ShowPortStatus after success
    } cases[] = {
        {0, TestCode::Connect, kSmallHandshake, false},
        {kSmall, TestCode::EnterTest, kEnterTest, true},
        {kLarge, TestCode::Connect, kLargeHandshake, false},
        {4, TestCode::EnterTest, kLargeHandshake, true},
    };
    for (const auto& c : cases) {
        // The model is below 10, so code * 10 + model gives each case its own label.
        SCOPED_TRACE(static_cast<int>(c.code) * 10 + c.model);
        {
            CSimBench bench(c.model);
            ASSERT_TRUE(bench.Started());
            EXPECT_EQ(TestCommand(c.code, bench.context), 1);
            EXPECT_TRUE(bench.serial.IsOpen());
            EXPECT_EQ(bench.Log(), Requests{c.sent});
            EXPECT_EQ(bench.shownPorts,
                      c.shown ? std::vector<int>{CSimBench::kPort} : std::vector<int>{});
        }
        {
            CSimBench silent(c.model, {"--fault", "silence"});
            EXPECT_EQ(TestCommand(c.code, silent.context), 0);
            EXPECT_TRUE(silent.shownPorts.empty());
            if (c.code == TestCode::EnterTest) {
                EXPECT_FALSE(silent.serial.IsOpen());
            }
        }
    }
}

// The large Connect compares host image bytes 0x1860..0x1865 with the radio. Flipping byte 6 or 7
// still connects, flipping byte 0 or 5 fails, and -1 leaves the image as it is.
TEST(TestLink, LargeConnectComparesIdentificationBytesZeroToFive) {
    struct Case {
        int changedByte;
        int result;
    } cases[] = {{-1, 1}, {6, 1}, {7, 1}, {0, 0}, {5, 0}};
    for (const auto& c : cases) {
        Image host = test::SampleRadioImage();
        if (c.changedByte >= 0)
            host[0x1860 + static_cast<std::size_t>(c.changedByte)] ^= 0x40;
        // The bench gets separate radio and host images, so only the host copy differs.
        CSimBench bench(kLarge, test::SampleRadioImage(), host);
        EXPECT_EQ(TestCommand(TestCode::Connect, bench.context), c.result) << c.changedByte;
    }
}

// Each case connects first, and LogAfter(1) drops the handshake, so only the transaction's own
// requests are compared. Read requests are 'R', high address, low address, length. The channel
// cases show the record layout: small channel n lies at n * 16, read in two 8-byte blocks for n
// from 1 to 63. Large channel n lies in the 64-byte block at (n - 1) / 4 * 64, so channel 5 reads
// 0x40, channel 256 reads 0xFC0, and 512 reads 0x1FC0. Channel 0, small 64, large 513 and INT_MAX
// send nothing and return 0. SendChannelNumber returns 0 even when it sends, sends only the low
// byte (0x107 goes out as 7), and sends nothing on small radios.
TEST(TestLink, TransactionsSendTheirRequests) {
    const Image image = test::SampleRadioImage();
    struct Case {
        int model;
        TestCode code;
        int argument;
        Requests sent;
        int result;
        bool openAfter;
    } cases[] = {
        {kSmall, TestCode::ReadLowPower, 0, {Bytes("NR"), {0x06}}, 1, true},
        {kSmall, TestCode::ReadHighPower, 0, {Bytes("NS"), {0x06}}, 1, true},
        {kSmall, TestCode::LeaveTest, 0, {kLeaveTest, Bytes("NU")}, 0, false},
        {kSmall,
         TestCode::ReadAlignment,
         0,
         {{'R', 3, 0x00, 8},
          {'R', 3, 0x08, 8},
          {'R', 3, 0x10, 8},
          {'R', 3, 0x18, 8},
          {'R', 3, 0xE0, 8},
          {'R', 3, 0xE8, 8},
          {'R', 3, 0xF0, 8},
          {'R', 3, 0xF8, 8}},
         1,
         true},
        {kSmall, TestCode::ReadInfo, 0, {Bytes("NH")}, 1, true},
        {kSmall, TestCode::ReadChannel, 5, {{'R', 0, 0x50, 8}, {'R', 0, 0x58, 8}}, 1, true},
        {kSmall,
         TestCode::WriteAlignment,
         0,
         {Concat({'x', 3, 0x00, 8}, image, 0x300, 8), Concat({'x', 3, 0x08, 8}, image, 0x308, 8),
          Concat({'x', 3, 0x10, 8}, image, 0x310, 8), Concat({'x', 3, 0x18, 8}, image, 0x318, 8),
          Concat({'x', 3, 0xF0, 8}, image, 0x3F0, 8), Concat({'x', 3, 0xF8, 8}, image, 0x3F8, 8)},
         1,
         true},
        {kSmall,
         TestCode::WriteAlignmentWord1,
         0,
         {Concat({'x', 3, 0xF0, 2}, image, 0x3F0, 2)},
         1,
         true},
        {kSmall,
         TestCode::WriteAlignmentWord2,
         0,
         {Concat({'x', 3, 0xF2, 2}, image, 0x3F2, 2)},
         1,
         true},
        {kSmall, TestCode::SendChannelNumber, 7, {}, 0, true},
        {kSmall, TestCode::EndAndClose, 0, {{'E'}}, 0, false},
        {kLarge, TestCode::ReadLowPower, 0, {Bytes("NR"), {0x06}}, 1, true},
        {kLarge, TestCode::ReadHighPower, 0, {Bytes("NS"), {0x06}}, 1, true},
        {kLarge, TestCode::LeaveTest, 0, {Bytes("NU")}, 0, false},
        {kLarge, TestCode::ReadAlignment, 0, {{'R', 0x1F, 0xC0, 0x40}}, 1, true},
        {kLarge, TestCode::ReadInfo, 0, {Bytes("NH")}, 1, true},
        {kLarge, TestCode::ReadChannel, 5, {{'R', 0x00, 0x40, 0x40}}, 1, true},
        {kLarge, TestCode::ReadChannel, 4, {{'R', 0x00, 0x00, 0x40}}, 1, true},
        {kLarge, TestCode::ReadChannel, 256, {{'R', 0x0F, 0xC0, 0x40}}, 1, true},
        {kLarge,
         TestCode::WriteAlignment,
         0,
         {Concat({'x', 0x1F, 0xC0, 0x20}, image, 0x1FC0, 32),
          Concat({'x', 0x1F, 0xE0, 0x20}, image, 0x1FE0, 32)},
         1,
         true},
        {kLarge,
         TestCode::WriteAlignmentWord1,
         0,
         {Concat({'x', 0x1F, 0xD0, 2}, image, 0x1FD0, 2)},
         1,
         true},
        {kLarge,
         TestCode::WriteAlignmentWord2,
         0,
         {Concat({'x', 0x1F, 0xD2, 2}, image, 0x1FD2, 2)},
         1,
         true},
        {kLarge, TestCode::SendChannelNumber, 7, {{'N', 0x03, 7}}, 0, true},
        {kLarge, TestCode::SendChannelNumber, 0x107, {{'N', 0x03, 7}}, 0, true},
        {kLarge, TestCode::EndAndClose, 0, {{'E'}}, 0, false},
        // Channels whose record lies outside the image are refused without a request.
        {kSmall, TestCode::ReadChannel, 64, {}, 0, true},
        {kSmall, TestCode::ReadChannel, 0, {}, 0, true},
        {kSmall, TestCode::ReadChannel, 63, {{'R', 0x03, 0xF0, 8}, {'R', 0x03, 0xF8, 8}}, 1, true},
        {kLarge, TestCode::ReadChannel, 0, {}, 0, true},
        {kLarge, TestCode::ReadChannel, 513, {}, 0, true},
        {kLarge, TestCode::ReadChannel, 512, {{'R', 0x1F, 0xC0, 0x40}}, 1, true},
        {kSmall, TestCode::ReadChannel, INT_MAX, {}, 0, true},
        {kLarge, TestCode::ReadChannel, INT_MAX, {}, 0, true},
    };
    // A fresh bench for each case keeps the radio state and the log from leaking between cases.
    for (const auto& c : cases) {
        SCOPED_TRACE("model " + std::to_string(c.model) + " code " +
                     std::to_string(static_cast<int>(c.code)) + " argument " +
                     std::to_string(c.argument));
        CSimBench bench(c.model);
        ASSERT_EQ(TestCommand(TestCode::Connect, bench.context), 1);
        EXPECT_EQ(TestCommand(c.code, bench.context, c.argument), c.result);
        EXPECT_EQ(bench.serial.IsOpen(), c.openAfter);
        EXPECT_EQ(bench.LogAfter(1), c.sent);
    }
}

// Both models keep high power in slot 3 at 0x3F9 and low power in slot 2 at 0x3F8. WritePower then
// writes powerValue back to the slot that the last read stored in the context.
TEST(TestLink, PowerReadsAndWriteGoToTheSlotLastRead) {
    const Image radio = test::SampleRadioImage();
    struct Case {
        int model;
        TestCode read;
        int slot;
        int address;
    } cases[] = {{kSmall, TestCode::ReadHighPower, 3, 0x3F9},
                 {kSmall, TestCode::ReadLowPower, 2, 0x3F8},
                 {kLarge, TestCode::ReadHighPower, 3, 0x3F9},
                 {kLarge, TestCode::ReadLowPower, 2, 0x3F8}};
    for (const auto& c : cases) {
        SCOPED_TRACE("model " + std::to_string(c.model) + " slot " + std::to_string(c.slot));
        CSimBench bench(c.model);
        ASSERT_EQ(TestCommand(TestCode::Connect, bench.context), 1);
        ASSERT_EQ(TestCommand(c.read, bench.context), 1);
        EXPECT_EQ(bench.context.powerSlot, c.slot);
        EXPECT_EQ(bench.context.powerValue, radio[static_cast<std::size_t>(c.address)]);

        bench.context.powerValue = 77;
        EXPECT_EQ(TestCommand(TestCode::WritePower, bench.context), 1);
        // Page 0x03, the low address byte, length 1, then the value.
        Request write = {'W', 0x03, static_cast<std::uint8_t>(c.address & 0xFF), 0x01, 77};
        // Only the small radio re-enters test mode and sends "Nc" before the write.
        Requests expected =
            c.model == kSmall ? Requests{kEnterTest, Bytes("Nc"), write} : Requests{write};
        EXPECT_EQ(bench.LogAfter(3), expected); // after handshake, read and its acknowledge
        // The radio now reports the new value from that slot.
        ASSERT_EQ(TestCommand(c.read, bench.context), 1);
        EXPECT_EQ(bench.context.powerValue, 77);
    }
}

// Fault options spoil one reply. The cases show the number counting the transaction's requests
// from zero: short-reply:2 on the small ReadAlignment stops after three requests. A short power
// reply closes the port, while failed block reads and writes keep it open.
TEST(TestLink, FailedRepliesFailTheTransaction) {
    // Marks a case whose log size is not checked.
    constexpr std::size_t kNoCount = 99;
    struct Case {
        const char* name;
        int model;
        std::vector<std::string> fault;
        TestCode code;
        bool openAfter;
        std::size_t requestsAfterConnect;
    } cases[] = {
        {"short power reply closes",
         kSmall,
         {"--fault", "short-reply:0"},
         TestCode::ReadLowPower,
         false,
         1},
        {"short power reply closes 8K",
         kLarge,
         {"--fault", "short-reply:0"},
         TestCode::ReadHighPower,
         false,
         1},
        {"third block short",
         kSmall,
         {"--fault", "short-reply:2"},
         TestCode::ReadAlignment,
         true,
         3},
        {"8K block short", kLarge, {"--fault", "short-reply:0"}, TestCode::ReadAlignment, true, 1},
        {"second write refused",
         kSmall,
         {"--fault", "bad-ack:1"},
         TestCode::WriteAlignment,
         true,
         2},
        {"8K second half refused",
         kLarge,
         {"--fault", "bad-ack:1"},
         TestCode::WriteAlignment,
         true,
         2},
        {"word not acknowledged",
         kSmall,
         {"--fault", "short-reply:0"},
         TestCode::WriteAlignmentWord2,
         true,
         1},
        {"enter not answered before power write",
         kSmall,
         {"--fault", "short-reply:0"},
         TestCode::WritePower,
         true,
         1},
        {"8K power write refused", kLarge, {"--fault", "bad-ack:0"}, TestCode::WritePower, true, 1},
        // The radio is still busy with its late answer: no log count.
        {"info too late", kSmall, {"--fault", "slow:800:0"}, TestCode::ReadInfo, true, kNoCount},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CSimBench bench(c.model, c.fault);
        // A non-empty text lets the ReadInfo case show that failure empties it.
        bench.context.infoText = "old";
        ASSERT_EQ(TestCommand(TestCode::Connect, bench.context), 1);
        // The argument 5 is passed to every code, including those that ignore it.
        EXPECT_EQ(TestCommand(c.code, bench.context, 5), 0);
        EXPECT_EQ(bench.serial.IsOpen(), c.openAfter);
        if (c.requestsAfterConnect != kNoCount) {
            EXPECT_EQ(bench.LogAfter(1).size(), c.requestsAfterConnect);
        }
        if (c.code == TestCode::ReadInfo) {
            EXPECT_EQ(bench.context.infoText, "");
        }
    }
}

// The host starts zeroed except for identification bytes 0x1860..0x1867, which are copied so the
// large Connect comparison passes. ReadAlignment must change only the alignment area: small
// 0x300..0x31F and 0x3E0..0x3FF, large 0x1FC0 to the end.
TEST(TestLink, ReadAndWriteAlignmentMoveTheAlignmentArea) {
    const Image radio = test::SampleRadioImage();
    for (int model : {kSmall, kLarge}) {
        SCOPED_TRACE(model);
        Image host{};
        std::copy(radio.begin() + 0x1860, radio.begin() + 0x1868, host.begin() + 0x1860);
        CSimBench bench(model, radio, host);
        ASSERT_EQ(TestCommand(TestCode::Connect, bench.context), 1);
        ASSERT_EQ(TestCommand(TestCode::ReadAlignment, bench.context), 1);
        Image expected = host;
        if (model == kSmall) {
            std::copy(radio.begin() + 0x300, radio.begin() + 0x320, expected.begin() + 0x300);
            std::copy(radio.begin() + 0x3E0, radio.begin() + 0x400, expected.begin() + 0x3E0);
        } else {
            std::copy(radio.begin() + 0x1FC0, radio.end(), expected.begin() + 0x1FC0);
        }
        EXPECT_EQ(bench.HostImage(), expected);

        // Write back changed values: all of the written area reaches the radio, the 1 KB
        // serial number (0x3E0..0x3EF) never does.
        for (auto& byte : bench.HostImage())
            byte = static_cast<std::uint8_t>(byte ^ 0x5A);
        // Every host byte was XORed with 0x5A, so a written byte is told apart from an unwritten
        // one.
        ASSERT_EQ(TestCommand(TestCode::WriteAlignment, bench.context), 1);
        Image after = bench.RadioImage();
        if (model == kSmall) {
            EXPECT_TRUE(SameBytes(after, bench.HostImage(), 0x300, 0x20));
            EXPECT_TRUE(SameBytes(after, bench.HostImage(), 0x3F0, 0x10));
            // The small serial-number range keeps the radio's original bytes, and everything below
            // 0x300 is untouched.
            EXPECT_TRUE(SameBytes(after, radio, 0x3E0, 0x10));
            EXPECT_TRUE(SameBytes(after, radio, 0, 0x300));
        } else {
            EXPECT_TRUE(SameBytes(after, bench.HostImage(), 0x1FC0, 0x40));
            EXPECT_TRUE(SameBytes(after, radio, 0, 0x1FC0));
        }
    }
}

TEST(TestLink, ReadInfoGivesTheRadiosText) {
    for (int model : {kSmall, kLarge}) {
        CSimBench bench(model);
        ASSERT_EQ(TestCommand(TestCode::Connect, bench.context), 1);
        if (model == kLarge) {
            // The large radio takes the channel number but the call still returns 0, and ReadInfo
            // then reports channel 9; the small radio reports its own channel 2.
            EXPECT_EQ(TestCommand(TestCode::SendChannelNumber, bench.context, 9), 0);
        }
        ASSERT_EQ(TestCommand(TestCode::ReadInfo, bench.context), 1);
        const std::string& info = bench.context.infoText;
        EXPECT_TRUE(InfoHasFirmware(info)) << info;
        EXPECT_EQ(info.find('\0'), std::string::npos);
        EXPECT_GT(BatteryMillivolts(info), 1000) << info;
        EXPECT_EQ(RadioChannelFromInfo(info), model == kLarge ? 9 : 2) << info;
    }
}

// A toggle sends "N0" at most twice and returns 1 once the wanted state is reached. Reaching state
// 1 from state 1 needs one request, reaching state 0 from state 1 needs one, and a radio stuck in
// state 1 fails state 0 after two.
TEST(TestLink, ToggleTriesOnceMore) {
    // The simulated radio starts in state 1 and flips with every "N0"; bad-ack sticks it.
    struct Case {
        const char* name;
        std::vector<std::string> fault;
        std::vector<TestCode> before;
        TestCode code;
        int result;
        std::size_t requests;
    } cases[] = {
        {"state 0 at the first try", {}, {}, TestCode::ToggleToState0, 1, 1},
        {"state 0 at the second try",
         {},
         {TestCode::ToggleToState0},
         TestCode::ToggleToState0,
         1,
         2},
        {"state 1 at the second try", {}, {}, TestCode::ToggleToState1, 1, 2},
        {"state 1 at the first try",
         {},
         {TestCode::ToggleToState0},
         TestCode::ToggleToState1,
         1,
         1},
        {"stuck in state 1", {"--fault", "bad-ack:0"}, {}, TestCode::ToggleToState0, 0, 2},
        {"stuck radio already in state 1",
         {"--fault", "bad-ack:0"},
         {},
         TestCode::ToggleToState1,
         1,
         1},
        {"short reply, then state 1",
         {"--fault", "short-reply:0"},
         {},
         TestCode::ToggleToState0,
         0,
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CSimBench bench(kSmall, c.fault);
        ASSERT_EQ(TestCommand(TestCode::Connect, bench.context), 1);
        for (TestCode code : c.before)
            TestCommand(code, bench.context);
        // Counts the requests made by the preparing codes, so only the toggle under test is
        // compared.
        const std::size_t skip = bench.Log().size();
        EXPECT_EQ(TestCommand(c.code, bench.context), c.result);
        EXPECT_EQ(bench.LogAfter(skip), Requests(c.requests, Bytes("N0")));
    }
}

// The bench's port was never opened, so codes 2 to 15, 16 and -1 all return 0 and the radio
// receives nothing. A default context, with no serial attached, also fails Connect.
TEST(TestLink, ClosedPortSendsNothing) {
    CSimBench bench(kSmall);
    for (int code = 2; code <= 15; ++code)
        EXPECT_EQ(TestCommand(code, bench.context, 1), 0) << code;
    EXPECT_EQ(TestCommand(16, bench.context), 0);
    EXPECT_EQ(TestCommand(-1, bench.context), 0);
    EXPECT_TRUE(bench.Log().empty());
    TestLinkContext empty;
    EXPECT_EQ(TestCommand(TestCode::Connect, empty), 0);
}

/// A port folder where only the given ports lead anywhere; all others are missing.
void MapOnly(test::CPortDir& ports, const std::vector<std::pair<int, std::string>>& devices) {
    // Marks every port from 1 to 255 missing before mapping the wanted ones, so a search can only
    // succeed at a mapped port.
    for (int port = 1; port <= 255; ++port)
        ports.MapMissing(port);
    for (const auto& [port, device] : devices)
        ports.Map(port, device);
}

// With autoport set, the search ends at port 3 whatever port is configured, stores it in the
// context, shows it once, and the radio receives a single request.
TEST(TestLink, ConnectAndEnterTestSearchThePorts) {
    struct Case {
        int model;
        TestCode code;
        int configured;
        int expectedPort;
    } cases[] = {
        {kSmall, TestCode::Connect, 7, 3},   {kSmall, TestCode::Connect, 3, 3},
        {kLarge, TestCode::Connect, 200, 3}, {kSmall, TestCode::EnterTest, 9, 3},
        {kLarge, TestCode::EnterTest, 3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("model " + std::to_string(c.model) + " code " +
                     std::to_string(static_cast<int>(c.code)) + " configured " +
                     std::to_string(c.configured));
        CSimBench bench(c.model);
        MapOnly(bench.Ports(), {{3, bench.Device()}});
        bench.context.autoport = true;
        bench.context.port = c.configured;
        EXPECT_EQ(TestCommand(c.code, bench.context), 1);
        EXPECT_TRUE(bench.serial.IsOpen());
        EXPECT_EQ(bench.context.port, c.expectedPort);
        EXPECT_EQ(bench.shownPorts, std::vector<int>{c.expectedPort});
        EXPECT_EQ(bench.Log().size(), 1u);
    }
}

TEST(TestLink, EnterTestOnASilentOpenPortSearchesElsewhere) {
    CSimBench bench(kSmall);
    // A second simulated radio that never answers, mapped to the configured port 7 while the
    // working radio sits at 12.
    CSimProcess silent({"--model", "1", "--fault", "silence"});
    ASSERT_TRUE(silent.Started());
    MapOnly(bench.Ports(), {{7, silent.Device()}, {12, bench.Device()}});
    bench.context.port = 7;
    ASSERT_TRUE(bench.serial.Open(7));

    // Without search the failure closes the port and ends there.
    EXPECT_EQ(TestCommand(TestCode::EnterTest, bench.context), 0);
    EXPECT_FALSE(bench.serial.IsOpen());

    ASSERT_TRUE(bench.serial.Open(7));
    bench.context.autoport = true;
    // With autoport, the failure at open port 7 leads on to port 12, and the working radio sees
    // just the one enter request.
    EXPECT_EQ(TestCommand(TestCode::EnterTest, bench.context), 1);
    EXPECT_EQ(bench.context.port, 12);
    EXPECT_EQ(bench.shownPorts, std::vector<int>{12});
    EXPECT_EQ(bench.Log(), Requests{kEnterTest});
}

// The only mapped radio is silent, so both searches fail, close the port and leave the configured
// port 9 in the context.
TEST(TestLink, SearchWithoutAnswerFails) {
    CSimBench bench(kLarge, {"--fault", "silence"});
    MapOnly(bench.Ports(), {{4, bench.Device()}});
    bench.context.autoport = true;
    bench.context.port = 9;
    for (TestCode code : {TestCode::Connect, TestCode::EnterTest}) {
        EXPECT_EQ(TestCommand(code, bench.context), 0);
        EXPECT_FALSE(bench.serial.IsOpen());
        EXPECT_EQ(bench.context.port, 9);
        EXPECT_TRUE(bench.shownPorts.empty());
    }
    // A set cancel flag makes Connect return 0 before any radio is asked.
    std::atomic<std::int32_t> cancel{1};
    bench.context.cancel = &cancel;
    EXPECT_EQ(TestCommand(TestCode::Connect, bench.context), 0);
    // Only the two searches reached the radio, the cancelled one asked nobody.
    EXPECT_EQ(bench.Log().size(), 2u);
}

/// The test link on a bare pseudo-terminal whose far end the test plays.
struct CPtyLink {
    // Wires the context to its own serial, image and model at port 2 with search off, so the test
    // writes the radio's replies through pty and reads back what the link sent.
    explicit CPtyLink(int model) {
        ports.Map(2, pty.Device());
        context.serial = &serial;
        context.image = &image;
        context.modelIndex = model;
        context.autoport = false;
        context.port = 2;
    }
    test::CPtyPair pty;
    test::CPortDir ports;
    CSerial serial;
    Image image{};
    TestLinkContext context;
};

// Bytes already waiting when EnterTest starts: small radios discard them, so no answer is left and
// the call fails, while large radios take them as the answer.
TEST(TestLink, EnterTestDropsStaleBytesOnlyOnSmallRadios) {
    for (int model : {kSmall, kLarge}) {
        CPtyLink link(model);
        ASSERT_TRUE(link.serial.Open(2));
        // Left over from an earlier exchange: looks like the answer.
        link.pty.Send({0x16, 1, 2, 3, 4, 5, 6, 7});
        ::usleep(50000);
        EXPECT_EQ(TestCommand(TestCode::EnterTest, link.context), model == kSmall ? 0 : 1) << model;
    }
}

// Replies are queued before the call: one for the enter request, one for "Nc" and one for the
// value. Each of the first two may be 0x06 or 0x16, but the value needs 0x06. A 0x15 stops the
// exchange, so the last case sends everything except the 5-byte write.
TEST(TestLink, SmallPowerWriteTakesEitherAnswerBeforeTheValue) {
    const Request write = {'W', 0x03, 0xF8, 0x01, 9};
    Request all = kEnterTest;
    all.insert(all.end(), {'N', 'c'});
    all.insert(all.end(), write.begin(), write.end());
    struct Case {
        Request replies;
        int result;
        Request sent;
    } cases[] = {
        {{0x16, 0x06, 0x06}, 1, all}, {{0x06, 0x16, 0x06}, 1, all},
        {{0x06, 0x06, 0x16}, 0, all}, // the value itself must be acknowledged
        {{0x15}, 0, kEnterTest},      {{0x16, 0x15}, 0, Request(all.begin(), all.end() - 5)},
    };
    for (const auto& c : cases) {
        CPtyLink link(kSmall);
        ASSERT_TRUE(link.serial.Open(2));
        // Slot 2 gives the low address byte 0xF8 in the expected write.
        link.context.powerSlot = 2;
        link.context.powerValue = 9;
        link.pty.Send(c.replies);
        EXPECT_EQ(TestCommand(TestCode::WritePower, link.context), c.result);
        EXPECT_EQ(link.pty.Receive(100), c.sent);
    }
}

// The text is cut at the first zero byte and at 200 characters. A lone zero byte succeeds with
// empty text, and no reply at all returns 0. Each case sends "NH" once.
TEST(TestLink, ReadInfoTakesWhatCameUpToTheFirstZero) {
    struct Case {
        std::string reply;
        int result;
        std::string info;
    } cases[] = {
        {std::string("FW:1\r\nBA:7.4V\0junk", 18), 1, "FW:1\r\nBA:7.4V"},
        {std::string(250, 'A'), 1, std::string(200, 'A')},
        {std::string("\0", 1), 1, ""},
        {"", 0, ""},
    };
    for (const auto& c : cases) {
        CPtyLink link(kSmall);
        ASSERT_TRUE(link.serial.Open(2));
        link.context.infoText = "old";
        link.pty.Send(Request(c.reply.begin(), c.reply.end()));
        EXPECT_EQ(TestCommand(TestCode::ReadInfo, link.context), c.result);
        EXPECT_EQ(link.context.infoText, c.info);
        EXPECT_EQ(link.pty.Receive(100), Bytes("NH"));
    }
}

// The failure path clears infoText even when nothing was sent.
TEST(TestLink, ReadInfoOnAClosedPortEmptiesTheText) {
    CPtyLink link(kSmall);
    link.context.infoText = "old";
    EXPECT_EQ(TestCommand(TestCode::ReadInfo, link.context), 0);
    EXPECT_EQ(link.context.infoText, "");
}

} // namespace
} // namespace torvak
