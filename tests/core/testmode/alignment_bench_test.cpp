// The alignment procedures end to end: the bench drives the simulated radio, a scripted
// operator answers the dialogs.

#include "testmode/alignment_bench.h"

#include <climits>
#include <gtest/gtest.h>

#include "scripted_operator.h"
#include "sim_bench.h"
#include "temp_dir.h"
#include "testmode/alignment_map.h"
#include "testmode/alignment_rows.h"

namespace torvak {
namespace {

using test::Bytes;
using test::CScriptedOperator;
using test::CSimBench;
using test::Request;
using test::Requests;

// kSmall is a model with the 1 KB image layout and kLarge one with the 8 KB layout. The expected
// requests below differ by this.
constexpr int kSmall = 1;
constexpr int kLarge = 3;
// 446006250 Hz is the channel 2 frequency that RadioImage writes for both receive and transmit.
constexpr std::int64_t kChannelHz = 446006250;

// These are exact request byte strings. The simulated radio logs every request, and the tests
// compare the logs against these values byte for byte.
const Request kSmallHandshake = {0x02, 'J', '8', '5', 'C', 'J', 'B'};
const Request kLargeHandshake = Bytes("NQCXGSF");
const Request kEnterTest = {0x45, 'D', 'D', 'L', 'S', 'Y', 'U'};
const Request kLeaveTest = {0x66, 'W', 'N', 'Q', 'K', 'K', 'P'};

// Stores the word low byte first. For example, 9900 = 0x26AC puts 0xAC at offset and 0x26 at
// offset+1.
void PutWord(Image& image, int offset, std::uint16_t value) {
    image[static_cast<std::size_t>(offset)] = static_cast<std::uint8_t>(value & 0xFF);
    image[static_cast<std::size_t>(offset) + 1] = static_cast<std::uint8_t>(value >> 8);
}

// The inverse of PutWord: reads a low-byte-first word.
std::uint16_t GetWord(const Image& image, int offset) {
    return static_cast<std::uint16_t>(image[static_cast<std::size_t>(offset)] |
                                      image[static_cast<std::size_t>(offset) + 1] << 8);
}

/// A radio on channel 2 = 446.00625 MHz both ways, btt_adj 9900 and freq_adj 22656.
Image RadioImage(int model) {
    Image image = test::SampleRadioImage();
    const bool large = IsLargeModel(model);
    // Channel records are 0x10 bytes long. Channel 2 sits at 0x20 in the 1 KB layout and at 0x10
    // in the 8 KB layout, one record before the channel 3 offsets used in
    // ChannelFrequenciesFromTheImage.
    const int record = large ? 0x10 : 0x20; // channel 2
    const std::uint8_t highFirst[] = {0x44, 0x60, 0x06, 0x25};
    // Both 4-byte halves of the record (receive, then transmit) get the same four bytes. They go
    // in the listed order on the large layout and reversed on the small one.
    for (int part = 0; part < 2; ++part) {
        for (int i = 0; i < 4; ++i)
            image[static_cast<std::size_t>(record + 4 * part + i)] = highFirst[large ? i : 3 - i];
    }
    PutWord(image, BttAdjOffset(model), 9900);
    PutWord(image, FreqAdjOffset(model), 22656);
    return image;
}

/// The simulated radio, the test link on COM5, a scripted operator and the bench.
struct CProcedureRig {
    // The simulated radio and the host document start from the same image, and extra passes fault
    // options to the simulator. Open fills block from the document, so the first dialog test sees
    // its 9000. bench keeps references to sim.context, block and op, so those members must stay
    // declared before bench.
    explicit CProcedureRig(int model, const std::vector<std::string>& extra = {}, int colnum = 17)
        : sim(model, RadioImage(model), RadioImage(model), extra),
          bench(sim.context, block, op, colnum) {
        bench.Open();
    }
    CSimBench sim;
    TestModeBlock block;
    CScriptedOperator op;
    CAlignmentBench bench;
};

// The new btt_adj is the old one plus (battery - radio) times a model factor: 1.29032 for the 1 KB
// model and 1.315789 for the 8 KB one. The result is truncated toward zero and kept to 16 bits.
// For example, 9900 + 100 x 1.29032 gives 10029, and 65500 + 129 = 65629 wraps to 93.
TEST(AlignmentArithmetic, BatteryAndFrequencyCounts) {
    struct Battery {
        std::uint16_t bttAdj;
        int battery, radio, model;
        std::uint16_t expected;
    } batteries[] = {
        {9900, 7500, 7400, kSmall, 10029}, // 100 x 1.29032 = 129.032
        {9900, 7500, 7400, kLarge, 10031}, // 100 x 1.315789 = 131.5789
        {9900, 7400, 7500, kSmall, 9770},  // 9770.968, truncated toward zero
        {9900, 7400, 7400, kSmall, 9900},
        {65500, 7500, 7400, kSmall, 93}, // 65629 keeps its low 16 bits
        {0, 7400, 7500, kSmall, 65407},  // -129.032 gives -129, wrapped
    };
    for (const auto& b : batteries)
        EXPECT_EQ(CalibratedBttAdj(b.bttAdj, b.battery, b.radio, b.model), b.expected)
            << b.bttAdj << " " << b.battery << " " << b.radio << " " << b.model;

    struct Frequency {
        std::uint16_t freqAdj;
        std::int64_t real;
        std::uint16_t expected;
    } frequencies[] = {
        {22656, kChannelHz + 40, 22657},  {22656, kChannelHz + 39, 22656},
        {22656, kChannelHz - 80, 22655},  {22656, kChannelHz - 39, 22656},
        {22656, kChannelHz - 40, 22655},  {22656, kChannelHz + 119, 22657},
        {22656, kChannelHz + 120, 22658}, {0, kChannelHz - 80, 65535},
        {65535, kChannelHz + 80, 0},
    };
    // Each 80 Hz of error moves freq_adj by one, rounded to the nearest step with halves going
    // away from zero. So +39 Hz gives no change, +40 gives +1, +120 gives +2 and -40 gives -1. The
    // word wraps, so 0 - 1 = 65535 and 65535 + 1 = 0.
    for (const auto& f : frequencies)
        EXPECT_EQ(CalibratedFreqAdj(f.freqAdj, f.real, kChannelHz), f.expected)
            << f.real - kChannelHz;
}

TEST(AlignmentArithmetic, ChannelFrequenciesFromTheImage) {
    Image image{};
    // Every other byte is 0xFF, so channel 7 reads as an empty record and gives -1 for both
    // directions.
    image.fill(0xFF);
    // 1 KB channel 3 (0x30, low byte first): 446.00625 / 446.00300; 8 KB channel 3 (0x20).
    const std::uint8_t small[] = {0x25, 0x06, 0x60, 0x44, 0x00, 0x03, 0x60, 0x44};
    const std::uint8_t large[] = {0x44, 0x60, 0x06, 0x25, 0x44, 0x60, 0x03, 0x00};
    std::copy(std::begin(small), std::end(small), image.begin() + 0x30);
    std::copy(std::begin(large), std::end(large), image.begin() + 0x20);
    for (int model : {kSmall, kLarge}) {
        ChannelHertz hertz = TestChannelHertz(image, model, 3);
        EXPECT_EQ(hertz.rx, 446006250) << model;
        EXPECT_EQ(hertz.tx, 446002500) << model;
        ChannelHertz empty = TestChannelHertz(image, model, 7);
        EXPECT_EQ(empty.rx, -1);
        EXPECT_EQ(empty.tx, -1);
    }
    // Channel numbers without a record in the image give no frequencies.
    for (int model : {kSmall, kLarge}) {
        // Channel numbers with no record, including zero, negatives, 600 and the int extremes,
        // must give -1 rather than read outside the image.
        for (int channel : {0, -1, 600, INT_MAX, INT_MIN}) {
            EXPECT_EQ(TestChannelHertz(image, model, channel).rx, -1) << model << " " << channel;
            EXPECT_EQ(TestChannelHertz(image, model, channel).tx, -1) << model << " " << channel;
        }
    }
}

// From the cases: a page moves the value 10, a line moves it 1, and a thumb track sets it. The
// result is clamped to the minimum and maximum, so a value of 5 below a minimum of 20 steps up to
// 20. Other leaves the value alone.
TEST(PowerAdjuster, ScrollSteps) {
    struct Case {
        int minimum, maximum, value;
        ScrollAction action;
        int thumb;
        int expected;
    } cases[] = {
        {0, 255, 5, ScrollAction::PageLeft, 0, 0},
        {20, 250, 245, ScrollAction::PageRight, 0, 250},
        {20, 250, 100, ScrollAction::PageLeft, 0, 90},
        {20, 250, 100, ScrollAction::PageRight, 0, 110},
        {20, 250, 20, ScrollAction::LineLeft, 0, 20},
        {20, 250, 21, ScrollAction::LineLeft, 0, 20},
        {20, 250, 250, ScrollAction::LineRight, 0, 250},
        {20, 250, 30, ScrollAction::LineRight, 0, 31},
        {20, 250, 30, ScrollAction::ThumbTrack, 77, 77},
        {20, 250, 30, ScrollAction::ThumbTrack, 300, 250},
        {1, 250, 30, ScrollAction::Other, 0, 30},
        {20, 250, 5, ScrollAction::LineLeft, 0, 20},
    };
    // No radio: the value still moves, each write fails and shows the error once.
    CSerial closed;
    // A link with a closed serial and a zeroed image. Every moving scroll tries a write that
    // fails, so Scroll returns false and the operator gets one message. Other writes nothing and
    // shows nothing.
    Image image{};
    TestLinkContext link;
    link.serial = &closed;
    link.image = &image;
    for (const auto& c : cases) {
        CScriptedOperator op;
        CPowerAdjuster adjuster(link, op, "s_hipower", c.minimum, c.maximum, c.value);
        EXPECT_FALSE(adjuster.Scroll(c.action, c.thumb));
        EXPECT_EQ(adjuster.Value(), c.expected)
            << c.minimum << ".." << c.maximum << " from " << c.value;
        EXPECT_EQ(op.messages.size(), c.action == ScrollAction::Other ? 0u : 1u);
    }
}

// polls is how many times the operator polls the radio, which reads 7400 mV each time. A missing
// measured value cancels. With zero polls there is no radio reading to compare with, so nothing
// changes.
TEST(AlignmentProcedures, BatteryCalibration) {
    struct Case {
        int model;
        std::optional<int> measured;
        int polls;
        std::uint16_t expected;
        int reportedAfter; // the radio's reading after the new btt_adj
    } cases[] = {
        {kSmall, 7500, 2, 10029, 7500},
        {kLarge, 7500, 1, 10031, 7499},
        {kSmall, std::nullopt, 1, 9900, 0}, // cancelled
        {kSmall, 7500, 0, 9900, 0},         // OK before the radio was read: nothing to compare
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("model " + std::to_string(c.model) + " polls " + std::to_string(c.polls));
        CProcedureRig rig(c.model);
        ASSERT_TRUE(rig.sim.Started());
        ASSERT_EQ(rig.block.bttAdj, 9900);
        rig.op.batteryMillivolts = c.measured;
        rig.op.batteryPolls = c.polls;
        const bool changes = c.expected != 9900;
        EXPECT_EQ(rig.bench.BatteryCalibration(), changes);
        // The operator must have seen exactly one 7400 reading per poll.
        EXPECT_EQ(rig.op.radioReadings, std::vector<std::optional<int>>(c.polls, 7400));
        EXPECT_EQ(rig.block.bttAdj, c.expected);
        const Request handshake = c.model == kSmall ? kSmallHandshake : kLargeHandshake;
        Requests log = rig.sim.Log();
        ASSERT_GE(log.size(), 1u + c.polls);
        EXPECT_EQ(log[0], handshake);
        if (!changes) {
            EXPECT_EQ(log.size(), 1u + c.polls);
            EXPECT_EQ(GetWord(rig.sim.RadioImage(), BttAdjOffset(c.model)), 9900);
            continue;
        }
        // The write request holds the command, the model's high address byte, the low byte of the
        // btt_adj offset, a count of 2, and the word low byte first. For example, 10029 = 0x272D
        // is sent as 0x2D, 0x27.
        const std::uint8_t at = c.model == kSmall ? 0x03 : 0x1F;
        const std::uint8_t low = static_cast<std::uint8_t>(BttAdjOffset(c.model) & 0xFF);
        EXPECT_EQ(log[1 + c.polls],
                  (Request{'x', at, low, 2, static_cast<std::uint8_t>(c.expected & 0xFF),
                           static_cast<std::uint8_t>(c.expected >> 8)}));
        EXPECT_EQ(log.back(), Bytes("NH"));
        ASSERT_FALSE(rig.op.infoTexts.empty());
        // The info text read after the write must report the radio's new reading (7500 mV on the
        // small model, 7499 mV on the large one), and the bench must keep that same text.
        EXPECT_EQ(BatteryMillivolts(rig.op.infoTexts.back()), c.reportedAfter);
        EXPECT_EQ(rig.bench.InfoText(), rig.op.infoTexts.back());
        EXPECT_EQ(GetWord(rig.sim.RadioImage(), BttAdjOffset(c.model)), c.expected);
    }
}

// Even though the procedure reports failure, the block, the grid notice (blockChanges + 1) and the
// radio word all hold 10029, and no info text arrives.
TEST(AlignmentProcedures, BatteryCalibrationWithoutReadBackShowsTheNewValue) {
    // The word reaches the radio, the first block of the read-back comes short: the block keeps
    // the new value and the grid is told so.
    CProcedureRig rig(kSmall, {"--fault", "short-reply:0"});
    rig.op.batteryMillivolts = 7500;
    const int changes = rig.op.blockChanges;
    EXPECT_FALSE(rig.bench.BatteryCalibration());
    EXPECT_EQ(rig.block.bttAdj, 10029);
    EXPECT_EQ(rig.op.blockChanges, changes + 1);
    EXPECT_TRUE(rig.op.infoTexts.empty());
    EXPECT_EQ(GetWord(rig.sim.RadioImage(), BttAdjOffset(kSmall)), 10029);
}

// The same step rule as BatteryAndFrequencyCounts, but against a real frequency the operator
// types. 446006290 is 40 Hz high and gives 22657, while 446006170 is 80 Hz low and gives 22655.
TEST(AlignmentProcedures, FrequencyCalibration) {
    struct Case {
        int model;
        std::int64_t real;
        std::uint16_t expected;
    } cases[] = {
        {kSmall, 446006290, 22657}, {kSmall, 446006289, 22656}, {kSmall, 446006170, 22655},
        {kLarge, 446006290, 22657}, {kLarge, 446006170, 22655},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("model " + std::to_string(c.model) + " real " + std::to_string(c.real));
        CProcedureRig rig(c.model);
        rig.op.realHz = c.real;
        EXPECT_TRUE(rig.bench.FrequencyCalibration());
        // The operator is asked to transmit once, with both receive and transmit at the channel 2
        // frequency.
        EXPECT_EQ(rig.op.transmitAsked,
                  (std::vector<std::pair<std::int64_t, std::int64_t>>{{kChannelHz, kChannelHz}}));
        EXPECT_EQ(rig.block.freqAdj, c.expected);
        const auto word = static_cast<std::uint16_t>(c.expected);
        const std::uint8_t lo = static_cast<std::uint8_t>(word & 0xFF);
        const std::uint8_t hi = static_cast<std::uint8_t>(word >> 8);
        Requests expected;
        if (c.model == kSmall) {
            // On the 1 KB model the channel is read as two 8-byte blocks at 0x20 and 0x28. After
            // the word is written at 0x03F0, the alignment area is read back as eight 8-byte
            // blocks at 0x300..0x318 and 0x3E0..0x3F8.
            expected = {kSmallHandshake,
                        Bytes("NH"),
                        {'R', 0, 0x20, 8},
                        {'R', 0, 0x28, 8},
                        kSmallHandshake,
                        Bytes("NR"),
                        {0x06},
                        kLeaveTest,
                        Bytes("NU"),
                        kEnterTest,
                        {'x', 0x03, 0xF0, 2, lo, hi},
                        {'E'},
                        kSmallHandshake};
            for (int address : {0x300, 0x308, 0x310, 0x318, 0x3E0, 0x3E8, 0x3F0, 0x3F8})
                expected.push_back({'R', 0x03, static_cast<std::uint8_t>(address & 0xFF), 8});
        } else {
            // On the 8 KB model one 0x40-byte read at 0 covers the channel, the word goes to
            // 0x1FD0, and one 0x40-byte read at 0x1FC0 reads it back.
            expected = {kLargeHandshake, Bytes("NH"),     {'R', 0, 0, 0x40},
                        kLargeHandshake, Bytes("NR"),     {0x06},
                        Bytes("NU"),     kLargeHandshake, {'x', 0x1F, 0xD0, 2, lo, hi},
                        {'E'},           kLargeHandshake, {'R', 0x1F, 0xC0, 0x40}};
        }
        // Both sequences end with the same request, and the serial link is left open afterwards.
        expected.push_back(Bytes("NH"));
        EXPECT_EQ(rig.sim.Log(), expected);
        EXPECT_TRUE(rig.sim.serial.IsOpen());
        EXPECT_EQ(GetWord(rig.sim.RadioImage(), FreqAdjOffset(c.model)), c.expected);
    }
}

// In each case the procedure stops: no radio, a short reply during the channel read, a cancel, or
// a typed frequency of 0. The block must be unchanged, no message may be shown, and no 'x' write
// may reach the radio.
TEST(AlignmentProcedures, StoppedProceduresLeaveTheBlock) {
    struct Case {
        const char* name;
        int model;
        std::vector<std::string> fault;
        std::optional<std::int64_t> real;
        bool battery; // run the battery calibration instead
    } cases[] = {
        {"no radio", kSmall, {"--fault", "silence"}, 446006290, false},
        {"channel read fails", kSmall, {"--fault", "short-reply:1"}, 446006290, false},
        {"8K channel read fails", kLarge, {"--fault", "short-reply:0"}, 446006290, false},
        {"cancelled", kSmall, {}, std::nullopt, false},
        {"nothing readable typed", kLarge, {}, 0, false},
        {"battery: no radio", kLarge, {"--fault", "silence"}, std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CProcedureRig rig(c.model, c.fault);
        const TestModeBlock before = rig.block;
        rig.op.realHz = c.real;
        rig.op.batteryMillivolts = 7000;
        EXPECT_FALSE(c.battery ? rig.bench.BatteryCalibration() : rig.bench.FrequencyCalibration());
        EXPECT_EQ(rig.block, before);
        EXPECT_TRUE(rig.op.messages.empty()); // the grid procedures stop silently
        for (const Request& request : rig.sim.Log())
            EXPECT_NE(request[0], 'x');
    }
}

// The scripted scrolls take the value to 100, then 101, then 91, then an Other that does not move
// it. So three writes are sent and the slot ends at 91. The dialog range is 0..255 on the 1 KB
// model and 20..250 on the 8 KB one.
TEST(AlignmentProcedures, PowerAdjust) {
    const Image radio = RadioImage(kSmall);
    struct Case {
        int model;
        bool high;
        int minimum, maximum;
        std::uint8_t address;
    } cases[] = {{kSmall, true, 0, 255, 0xF9},
                 {kSmall, false, 0, 255, 0xF8},
                 {kLarge, true, 20, 250, 0xF9},
                 {kLarge, false, 20, 250, 0xF8}};
    for (const auto& c : cases) {
        SCOPED_TRACE("model " + std::to_string(c.model) + (c.high ? " high" : " low"));
        CProcedureRig rig(c.model);
        rig.op.scrolls = {{ScrollAction::ThumbTrack, 100},
                          {ScrollAction::LineRight, 0},
                          {ScrollAction::PageLeft, 0},
                          {ScrollAction::Other, 0}};
        const int blockChanges = rig.op.blockChanges;
        EXPECT_TRUE(rig.bench.PowerAdjust(c.high));
        ASSERT_EQ(rig.op.powerDialogs.size(), 1u);
        const auto& dialog = rig.op.powerDialogs[0];
        EXPECT_EQ(dialog.titleKey, c.high ? "s_hipower" : "s_lopower");
        EXPECT_EQ(dialog.minimum, c.minimum);
        EXPECT_EQ(dialog.maximum, c.maximum);
        // The starting value is the radio's byte at 0x300 plus the slot address in the 1 KB sample
        // image.
        EXPECT_EQ(dialog.start, radio[0x300 + c.address]);
        EXPECT_EQ(dialog.values, (std::vector<int>{100, 101, 91, 91}));
        EXPECT_EQ(dialog.sent, (std::vector<bool>{true, true, true, false}));
        EXPECT_EQ(rig.op.blockChanges, blockChanges + 1);
        EXPECT_TRUE(rig.op.messages.empty());

        // Every change reached the radio's slot; the read-back after the dialog came through.
        int writes = 0;
        Requests log = rig.sim.Log();
        for (const Request& request : log) {
            // Every one-byte write targets the slot address (0xF9 for high power, 0xF8 for low
            // power) in its third byte.
            if (request[0] == 'W') {
                EXPECT_EQ(request[2], c.address);
                ++writes;
            }
        }
        EXPECT_EQ(writes, 3);
        // The last request is the read-back of the slot area: an 8-byte block at 0x3F8 on the 1 KB
        // model, or the 0x40 bytes at 0x1FC0 on the 8 KB one.
        const Request readBack =
            c.model == kSmall ? Request{'R', 0x03, 0xF8, 8} : Request{'R', 0x1F, 0xC0, 0x40};
        EXPECT_EQ(log.back(), readBack);
        EXPECT_EQ(rig.sim.RadioImage()[0x300 + c.address], 91);
    }
}

TEST(AlignmentProcedures, ReceiveAdjust) {
    for (int model : {kSmall, kLarge}) {
        SCOPED_TRACE(model);
        CProcedureRig rig(model);
        // Receive adjustment needs the link an earlier step left open.
        EXPECT_FALSE(rig.bench.ReceiveAdjust());
        ASSERT_EQ(TestCommand(TestCode::Connect, rig.sim.context), 1);
        // Requests up to here come from the connect, so only later ones are compared.
        const std::size_t skip = rig.sim.Log().size();
        rig.bench.SetTestChannel(6);
        EXPECT_TRUE(rig.bench.ReceiveAdjust());
        EXPECT_EQ(rig.op.receiveAsked,
                  (std::vector<std::pair<std::int64_t, std::int64_t>>{{kChannelHz, kChannelHz}}));
        // The 8 KB model sends the chosen test channel 6 as {'N', 0x03, 6}. The 1 KB model sends
        // no channel byte here.
        Requests expected =
            model == kSmall
                ? Requests{Bytes("NH"),
                           {'R', 0, 0x20, 8},
                           {'R', 0, 0x28, 8},
                           Bytes("N0"),
                           Bytes("N0")}
                : Requests{Bytes("NH"), {'R', 0, 0, 0x40}, {'N', 0x03, 6}, {'R', 0x1F, 0xC0, 0x40}};
        EXPECT_EQ(rig.sim.LogAfter(skip), expected);
    }
    // 1 KB radio that does not switch state: no dialog; 8 KB operator cancels: no channel sent.
    {
        // The bad-ack fault makes the 1 KB radio fail to confirm the state change, so the receive
        // dialog is never shown.
        CProcedureRig rig(kSmall, {"--fault", "bad-ack:0"});
        ASSERT_EQ(TestCommand(TestCode::Connect, rig.sim.context), 1);
        rig.sim.serial.PurgeInput();
        EXPECT_FALSE(rig.bench.ReceiveAdjust());
        EXPECT_TRUE(rig.op.receiveAsked.empty());
    }
    {
        CProcedureRig rig(kLarge);
        // The operator cancels the receive dialog. The default test channel 1 must then never be
        // sent.
        rig.op.receiveOk = false;
        ASSERT_EQ(TestCommand(TestCode::Connect, rig.sim.context), 1);
        EXPECT_FALSE(rig.bench.ReceiveAdjust());
        for (const Request& request : rig.sim.Log())
            EXPECT_NE(request, (Request{'N', 0x03, 1}));
    }
}

// The host document starts with btt_adj 9000 and the radio with 9900. After Open the block shows
// the document value, and after Read it holds exactly the radio's values.
TEST(AlignmentDialog, ReadWriteAndOnline) {
    for (int model : {kSmall, kLarge}) {
        SCOPED_TRACE(model);
        Image host = RadioImage(model);
        // The document starts with other alignment values than the radio.
        PutWord(host, BttAdjOffset(model), 9000);
        CSimBench sim(model, RadioImage(model), host);
        TestModeBlock block;
        CScriptedOperator op;
        CAlignmentBench bench(sim.context, block, op, 9);
        bench.Open();
        EXPECT_EQ(block.bttAdj, 9000);

        EXPECT_TRUE(bench.Read());
        EXPECT_EQ(block, ImageToBlock(RadioImage(model), model));
        EXPECT_EQ(op.messages, std::vector<AlignMessage>{AlignMessage::ReadSuccess});
        EXPECT_TRUE(InfoHasFirmware(bench.InfoText()));
        EXPECT_EQ(bench.State(), CAlignmentBench::kRead);
        // A successful read leaves the state at kRead with the link closed.
        EXPECT_FALSE(sim.serial.IsOpen());

        // Write the edited block: with colnum 9 a 1 KB radio gets point 8 in points 9..16.
        block.txPwrHi[7] = 123;
        block.txPwrLow[7] = 45;
        block.rxSql[0] = 9;
        EXPECT_TRUE(bench.Write());
        EXPECT_EQ(op.messages.back(), AlignMessage::WriteSuccess);
        // Going online keeps the link open on the 8 KB model; the 1 KB model may close it. Going
        // offline returns false, restores kRead and closes the link.
        EXPECT_TRUE(bench.SetOnline(true));
        EXPECT_EQ(bench.State(), CAlignmentBench::kOnline);
        EXPECT_TRUE(sim.serial.IsOpen() || model == kSmall);
        EXPECT_FALSE(bench.SetOnline(false));
        EXPECT_EQ(bench.State(), CAlignmentBench::kRead);
        EXPECT_FALSE(sim.serial.IsOpen());

        Image radio = sim.RadioImage();
        TestModeBlock written = ImageToBlock(radio, model);
        // Points P8 up to this bound must carry the edited values: P8..P16 on the 1 KB model with
        // colnum 9, and only P8 on the 8 KB one.
        const std::size_t lastSame = model == kSmall ? 16 : 8;
        for (std::size_t p = 7; p < lastSame; ++p) {
            EXPECT_EQ(written.txPwrHi[p], 123) << "P" << p + 1;
            EXPECT_EQ(written.txPwrLow[p], 45) << "P" << p + 1;
        }
        // The first squelch point reads back as 0 on the 1 KB model and as the written 9 on the 8
        // KB one.
        EXPECT_EQ(written.rxSql[0], model == kSmall ? 0 : 9);
    }
}

// A silent radio gives one CommError when going online and leaves the state at kOpened. The
// following Write fails the same way, and the block is unchanged.
TEST(AlignmentDialog, SilentRadioStaysOffline) {
    CProcedureRig rig(kLarge, {"--fault", "silence"});
    const TestModeBlock before = rig.block;
    EXPECT_FALSE(rig.bench.SetOnline(true));
    EXPECT_EQ(rig.op.messages, std::vector<AlignMessage>{AlignMessage::CommError});
    EXPECT_EQ(rig.bench.State(), CAlignmentBench::kOpened);
    EXPECT_FALSE(rig.bench.Write());
    EXPECT_EQ(rig.op.messages.back(), AlignMessage::CommError);
    EXPECT_EQ(rig.block, before);
    // Off line a cell click runs nothing.
    rig.bench.CellClick(kRowBattery, 3);
    EXPECT_EQ(rig.op.radioReadings.size(), 0u);
    // The test channel keeps its default of 1.
    EXPECT_EQ(rig.bench.TestChannel(), 1);
}

// Once online, a click on the squelch row at column 5 selects test channel 5 and runs the receive
// procedure once. A click on a blank row changes nothing.
TEST(AlignmentDialog, CellClickOnlineRunsTheRowsProcedure) {
    CProcedureRig rig(kLarge);
    ASSERT_TRUE(rig.bench.SetOnline(true));
    rig.op.messages.clear();
    rig.bench.CellClick(kRowSquelch, 5);
    EXPECT_EQ(rig.bench.TestChannel(), 5);
    EXPECT_EQ(rig.op.receiveAsked.size(), 1u);
    // The radio now reports the channel the click selected.
    ASSERT_EQ(TestCommand(TestCode::ReadInfo, rig.sim.context), 1);
    // The radio's info text must now report channel 5.
    EXPECT_EQ(RadioChannelFromInfo(rig.sim.context.infoText), 5);
    rig.bench.CellClick(kRowBlank3, 7);
    EXPECT_EQ(rig.bench.TestChannel(), 5);
    rig.bench.Close();
    EXPECT_FALSE(rig.sim.serial.IsOpen());
}

// A saved file loads back into the block and notifies the grid once. A missing file fails with a
// message and leaves the block as it was.
TEST(AlignmentDialog, FilesAndTestChannel) {
    test::CTempDir dir;
    CProcedureRig rig(kSmall);
    rig.block.bttAdj = 10100;
    ASSERT_TRUE(rig.bench.SaveFile(dir.File("a.ini")));
    rig.block.bttAdj = 1;
    const int changes = rig.op.blockChanges;
    ASSERT_TRUE(rig.bench.LoadFile(dir.File("a.ini")));
    EXPECT_EQ(rig.block.bttAdj, 10100);
    EXPECT_EQ(rig.op.blockChanges, changes + 1);
    std::string error;
    EXPECT_FALSE(rig.bench.LoadFile(dir.File("missing.ini"), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(rig.block.bttAdj, 10100);

    // The test channel is clamped to 1..32, so 40 becomes 32 and 0 becomes 1.
    rig.bench.SetTestChannel(40);
    EXPECT_EQ(rig.bench.TestChannel(), 32);
    rig.bench.SetTestChannel(0);
    EXPECT_EQ(rig.bench.TestChannel(), 1);
}

TEST(PowerCommands, HighAndLowFromTheMainWindow) {
    for (bool high : {true, false}) {
        CSimBench sim(kSmall);
        CScriptedOperator op;
        op.scrolls = {{ScrollAction::PageRight, 0}};
        EXPECT_TRUE(RunPowerCommand(high, sim.context, op));
        ASSERT_EQ(op.powerDialogs.size(), 1u);
        EXPECT_EQ(op.powerDialogs[0].minimum, 1);
        EXPECT_EQ(op.powerDialogs[0].maximum, 250);
        EXPECT_EQ(op.powerDialogs[0].titleKey, high ? "s_hipower" : "s_lopower");
        EXPECT_FALSE(sim.serial.IsOpen()); // the dialog left the test state
        const std::uint8_t address = high ? 0xF9 : 0xF8;
        const int expected = std::min(op.powerDialogs[0].start + 10, 250);
        Requests log = sim.Log();
        ASSERT_GE(log.size(), 3u);
        // The one-byte slot write is third from last, and the request that leaves test mode is
        // second from last, so the dialog ends by leaving the test state.
        EXPECT_EQ(log[log.size() - 3],
                  (Request{'W', 0x03, address, 1, static_cast<std::uint8_t>(expected)}));
        EXPECT_EQ(log[log.size() - 2], kLeaveTest);
        EXPECT_EQ(sim.RadioImage()[0x300 + address], expected);
    }
    // A silent radio gives no dialog and one CommError.
    CSimBench silent(kLarge, {"--fault", "silence"});
    CScriptedOperator op;
    EXPECT_FALSE(RunPowerCommand(true, silent.context, op));
    EXPECT_TRUE(op.powerDialogs.empty());
    EXPECT_EQ(op.messages, std::vector<AlignMessage>{AlignMessage::CommError});
}

} // namespace
} // namespace torvak
