// Both clone protocols against the simulator over a pseudo-terminal: what goes
// over the wire, what arrives where, and how every failure ends.

#include <gtest/gtest.h>

#include <set>

#include "link_helpers.h"

namespace torvak::test {
namespace {

using Request = std::vector<std::uint8_t>;

// Opening line of the 1 KB family's exchange, for reading and writing alike.
const Request kSmallHandshakeLine = {0x02, 'J', '8', '5', 'C', 'J', 'B'};
// Opening line of the 8 KB family, which has no model command or acknowledgements after it.
const Request kLargeHandshakeLine = {'N', 'Q', 'C', 'X', 'G', 'S', 'F'};
// Closes a successful exchange. The failure tests expect it never after an error.
const Request kEndLine = {'E'};
// Sent by the 1 KB family after its model command and after each block it reads.
const Request kAckLine = {0x06};

// ---- reading ------------------------------------------------------------------

class CloneRead : public testing::TestWithParam<int> {};

// The simulator holds a pattern, and the job's image shares the identification but has other
// content. This lets the identification check pass while every copied byte still shows where it
// came from.
TEST_P(CloneRead, RequestsEveryBlockInOrderAndCopiesTheRadio) {
    const int model = GetParam();
    const bool large = IsLargeModel(model);
    TransferSetup setup;
    setup.model = model;
    setup.simArgs = {"--pattern", "5"};
    setup.image = PatternImage(model, 0xA0); // same identification, other content
    const TransferOutcome out = RunTransfer(setup);

    ASSERT_EQ(out.status, kStatusReadDone);
    EXPECT_EQ(out.progress, 100);
    // Bytes at or beyond span must keep the job's own values, so a 1 KB read leaves the rest of
    // the image untouched.
    const std::size_t span = large ? kImageSize : kSmallImageSize;
    for (std::size_t i = 0; i < kImageSize; ++i) {
        // The radio's bytes where the protocol reads, the job's own bytes everywhere else.
        const std::uint8_t expected = i < span ? out.radio[i] : setup.image[i];
        ASSERT_EQ(out.image[i], expected) << "offset " << i;
    }

    std::vector<Request> expected;
    // Both families read 128 blocks: 128 × 8 = 1024 bytes or 128 × 64 = 8192 bytes.
    const int blockSize = large ? 64 : 8;
    if (large) {
        expected.push_back(kLargeHandshakeLine);
    } else {
        expected.push_back(kSmallHandshakeLine);
        // The model command differs only between model 0 and the other 1 KB models.
        expected.push_back({static_cast<std::uint8_t>(model == 0 ? 'M' : 'N'), 0x02});
        expected.push_back(kAckLine);
    }
    for (int k = 0; k < 128; ++k) {
        const int address = blockSize * k;
        // The address goes high byte first. For example, large block 5 is address 320 = 0x0140,
        // sent as 'R', 0x01, 0x40, 64.
        expected.push_back({'R', static_cast<std::uint8_t>(address >> 8),
                            static_cast<std::uint8_t>(address & 0xFF),
                            static_cast<std::uint8_t>(blockSize)});
        // The 1 KB family acknowledges each read block, so each R line is followed by an ack line.
        if (!large) {
            expected.push_back(kAckLine);
        }
    }
    expected.push_back(kEndLine);
    EXPECT_EQ(out.requests, expected);
}

INSTANTIATE_TEST_SUITE_P(EveryModel, CloneRead, testing::Values(0, 1, 2, 3, 4));

// ---- writing ------------------------------------------------------------------

class CloneWrite : public testing::TestWithParam<int> {};

TEST_P(CloneWrite, SendsEveryBlockButTheAlignmentArea) {
    const int model = GetParam();
    const bool large = IsLargeModel(model);
    TransferSetup setup;
    setup.model = model;
    setup.direction = kDirectionWrite;
    setup.image = PatternImage(model, 0x33);
    const TransferOutcome out = RunTransfer(setup);
    ASSERT_EQ(out.status, kStatusWriteDone);
    EXPECT_EQ(out.progress, 100);

    // Block addresses and lengths, in order.
    std::vector<std::pair<int, int>> expectedBlocks;
    // 127 blocks of 64 end at 0x1FC0, leaving the last 64 bytes unsent.
    if (large) {
        for (int k = 0; k < 127; ++k) {
            expectedBlocks.emplace_back(64 * k, 64);
        }
    } else {
        // 1 KB layout: 96 blocks up to 0x2F8, one 5-byte block 0x31B..0x31F, then 24 blocks
        // 0x320..0x3D8. That is 121 blocks, skipping 0x300..0x31A and 0x3E0..0x3FF.
        for (int a = 0; a <= 0x2F8; a += 8) {
            expectedBlocks.emplace_back(a, 8);
        }
        expectedBlocks.emplace_back(0x31B, 5);
        for (int a = 0x320; a <= 0x3D8; a += 8) {
            expectedBlocks.emplace_back(a, 8);
        }
    }
    std::vector<std::pair<int, int>> blocks;
    std::set<int> sent;
    // A write request is 'W', a two-byte address, a length byte, then that many data bytes.
    for (const Request& request : RequestsOf(out, 'W')) {
        const int address = RequestAddress(request);
        const int length = request[3];
        // The size is asserted before the payload is read, so request[4 + i] stays within the
        // request.
        ASSERT_EQ(request.size(), 4u + length);
        blocks.emplace_back(address, length);
        for (int i = 0; i < length; ++i) {
            EXPECT_EQ(request[4 + i], setup.image[address + i]) << "offset " << address + i;
            // Every offset that was sent is recorded, for the check on the alignment area below.
            sent.insert(address + i);
        }
    }
    EXPECT_EQ(blocks, expectedBlocks);
    EXPECT_EQ(blocks.size(), large ? 127u : 121u);

    // The alignment area never leaves the computer, and the radio keeps its own there.
    const std::vector<std::pair<int, int>> unsent =
        large ? std::vector<std::pair<int, int>>{{0x1FC0, 0x1FFF}}
              : std::vector<std::pair<int, int>>{{0x300, 0x31A}, {0x3E0, 0x3FF}};
    for (auto [first, last] : unsent) {
        for (int i = first; i <= last; ++i) {
            EXPECT_EQ(sent.count(i), 0u) << "offset " << i;
            // The radio was started without a pattern, and the test expects its 0xFF still there
            // after the write.
            EXPECT_EQ(out.radio[i], 0xFF) << "offset " << i;
        }
    }
    // Everything else arrived.
    const int span = large ? 0x1FC0 : 0x400;
    for (int i = 0; i < span; ++i) {
        // span is 0x400 for 1 KB, so i >= 0x3E0 covers the top range up to 0x3FF.
        if (large || !((i >= 0x300 && i <= 0x31A) || i >= 0x3E0)) {
            ASSERT_EQ(out.radio[i], setup.image[i]) << "offset " << i;
        }
    }
    // The exchange ends with the end command, after the handshake and (1 KB) model command.
    ASSERT_FALSE(out.requests.empty());
    EXPECT_EQ(out.requests.front(), large ? kLargeHandshakeLine : kSmallHandshakeLine);
    EXPECT_EQ(out.requests.back(), kEndLine);
    if (!large) {
        // In the 1 KB family the model command and its ack follow the handshake directly.
        EXPECT_EQ(out.requests[1], (Request{static_cast<std::uint8_t>(model == 0 ? 'M' : 'N'), 2}));
        EXPECT_EQ(out.requests[2], kAckLine);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryModel, CloneWrite, testing::Values(0, 1, 2, 3, 4));

// ---- identification -----------------------------------------------------------

struct IdentCase {
    // Used both as the gtest test name and by PrintTo.
    const char* name;
    int model;
    std::int32_t direction;
    int changedOffset; ///< byte of the job's identification made to differ from the radio's
    bool skip;         ///< factory setting: no check
    std::int32_t status;
};

// Makes gtest print a failing parameter by its name instead of its raw bytes. The other case
// structs below do the same.
void PrintTo(const IdentCase& c, std::ostream* os) {
    *os << c.name;
}

class CloneIdentification : public testing::TestWithParam<IdentCase> {};

// The image starts as the radio's own default, so it matches except for the one byte flipped with
// ^= 0x40.
TEST_P(CloneIdentification, ComparesTheBytesOfItsFamily) {
    const IdentCase& c = GetParam();
    TransferSetup setup;
    setup.model = c.model;
    setup.direction = c.direction;
    setup.skipIdentification = c.skip;
    setup.image = RadioDefaultImage(c.model);
    setup.image[c.changedOffset] ^= 0x40;
    const TransferOutcome out = RunTransfer(setup);
    EXPECT_EQ(out.status, c.status);
    // After an identification error no block may have been read or written, and the end command
    // must not have been sent.
    if (c.status == kStatusReadIdError || c.status == kStatusWriteIdError) {
        EXPECT_TRUE(RequestsOf(out, 'R').empty());
        EXPECT_TRUE(RequestsOf(out, 'W').empty());
        EXPECT_NE(out.requests.back(), kEndLine);
    }
}

// The same change at 0x3D7 passes a 1 KB read but fails a 1 KB write, so the two directions
// compare different bytes. skip bypasses the check even when the byte differs.
INSTANTIATE_TEST_SUITE_P(
    Table, CloneIdentification,
    testing::Values(
        // 1 KB: reading compares only the radio's last two bytes with 0x3D0, 0x3D1.
        IdentCase{"SmallReadIgnoresTail", 1, kDirectionRead, 0x3D7, false, kStatusReadDone},
        IdentCase{"SmallReadModelByte", 1, kDirectionRead, 0x3D0, false, kStatusReadIdError},
        IdentCase{"SmallReadSecondByte", 2, kDirectionRead, 0x3D1, false, kStatusReadIdError},
        IdentCase{"SmallWriteTail", 1, kDirectionWrite, 0x3D7, false, kStatusWriteIdError},
        IdentCase{"SmallWriteSkipped", 0, kDirectionWrite, 0x3D0, true, kStatusWriteDone},
        // 8 KB: all eight bytes, the trailing 0xFF included.
        IdentCase{"LargeReadLastByte", 3, kDirectionRead, 0x1867, false, kStatusReadIdError},
        IdentCase{"LargeWriteFirstByte", 4, kDirectionWrite, 0x1860, false, kStatusWriteIdError},
        IdentCase{"LargeReadSkipped", 4, kDirectionRead, 0x1867, true, kStatusReadDone}),
    [](const testing::TestParamInfo<IdentCase>& info) { return info.param.name; });

// ---- faults -------------------------------------------------------------------

struct FaultCase {
    const char* name;
    int model;
    std::int32_t direction;
    std::vector<std::string> simArgs;
    std::int32_t status;
};

void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

class CloneFault : public testing::TestWithParam<FaultCase> {};

// The transfer runs through a document. A failure must leave that document as it was, title "mine"
// and path included. A successful read must replace it with an untitled default document.
TEST_P(CloneFault, EndsWithACleanStatus) {
    const FaultCase& c = GetParam();
    TransferSetup setup;
    setup.model = c.model;
    setup.direction = c.direction;
    setup.simArgs = c.simArgs;
    setup.image = PatternImage(c.model, 0x11);
    setup.throughDocument = true;
    const TransferOutcome out = RunTransfer(setup);
    EXPECT_EQ(out.status, c.status);
    // Any status other than the two done values counts as a failure here.
    const bool failed = c.status != kStatusReadDone && c.status != kStatusWriteDone;
    if (failed) {
        // No end command follows a failure, and the document keeps what it had.
        EXPECT_TRUE(out.requests.empty() || out.requests.back() != kEndLine);
        EXPECT_FALSE(out.documentTaken);
        EXPECT_EQ(out.documentAfter, out.documentBefore);
        // Only reads are checked for the modified flag, so a failed write may leave it set.
        if (c.direction == kDirectionRead) {
            EXPECT_FALSE(out.documentModified);
        }
        EXPECT_NE(out.documentPath, "");
        EXPECT_EQ(out.documentTitle, "mine");
    } else if (c.direction == kDirectionRead) {
        EXPECT_TRUE(out.documentTaken);
        EXPECT_EQ(out.documentTitle, "default1");
        EXPECT_EQ(out.documentPath, "");
    }
}

// Builds the simulator's fault option. The :k suffix on a fault picks the block it hits.
const std::vector<std::string> Fault(const std::string& fault) {
    return {"--fault", fault};
}

// The same garbage fault ends differently per family: a 1 KB read gives a comm error, an 8 KB read
// an identification error. A delay of 380 still completes, while 620 fails.
INSTANTIATE_TEST_SUITE_P(
    Table, CloneFault,
    testing::Values(
        FaultCase{"SmallSilence", 1, kDirectionRead, Fault("silence"), kStatusCommError},
        FaultCase{"LargeSilence", 3, kDirectionWrite, Fault("silence"), kStatusCommError},
        FaultCase{"SmallShortRead", 0, kDirectionRead, Fault("short-reply:5"), kStatusCommError},
        FaultCase{"SmallNoWriteAck", 1, kDirectionWrite, Fault("short-reply:5"), kStatusCommError},
        FaultCase{"LargeShortRead", 4, kDirectionRead, Fault("short-reply:5"), kStatusCommError},
        FaultCase{"LargeNoWriteAck", 3, kDirectionWrite, Fault("short-reply:5"), kStatusCommError},
        FaultCase{"SmallBadReadAck", 2, kDirectionRead, Fault("bad-ack:5"), kStatusCommError},
        FaultCase{"SmallBadWriteAck", 1, kDirectionWrite, Fault("bad-ack:5"), kStatusCommError},
        FaultCase{"LargeBadWriteAck", 4, kDirectionWrite, Fault("bad-ack:5"), kStatusCommError},
        FaultCase{"SmallWrongIdRead", 1, kDirectionRead, Fault("wrong-id"), kStatusReadIdError},
        FaultCase{"SmallWrongIdWrite", 2, kDirectionWrite, Fault("wrong-id"), kStatusWriteIdError},
        FaultCase{"LargeWrongIdRead", 3, kDirectionRead, Fault("wrong-id"), kStatusReadIdError},
        FaultCase{"LargeWrongIdWrite", 4, kDirectionWrite, Fault("wrong-id"), kStatusWriteIdError},
        FaultCase{"SmallGarbage", 1, kDirectionRead, Fault("garbage"), kStatusCommError},
        FaultCase{"SmallGarbageAtBlock", 1, kDirectionWrite, Fault("garbage:5"), kStatusCommError},
        FaultCase{"LargeGarbage", 3, kDirectionRead, Fault("garbage"), kStatusReadIdError},
        // Extra bytes before one read reply shift every later block: never a success.
        FaultCase{"LargeGarbageAtReadBlock", 3, kDirectionRead, Fault("garbage:5"),
                  kStatusCommError},
        FaultCase{"LargeGarbageAtLastReadBlock", 4, kDirectionRead, Fault("garbage:127"),
                  kStatusCommError},
        FaultCase{"SmallHangUp", 1, kDirectionRead, Fault("hangup:5"), kStatusCommError},
        FaultCase{"LargeHangUp", 3, kDirectionWrite, Fault("hangup:5"), kStatusCommError},
        FaultCase{"SmallSlowOutside", 1, kDirectionRead, Fault("slow:620:5"), kStatusCommError},
        FaultCase{"LargeSlowOutside", 4, kDirectionWrite, Fault("slow:620:5"), kStatusCommError},
        FaultCase{"SmallSlowInside", 0, kDirectionWrite, Fault("slow:380:5"), kStatusWriteDone},
        FaultCase{"LargeSlowInside", 3, kDirectionRead, Fault("slow:380:5"), kStatusReadDone}),
    [](const testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

// With port 0 configured, the transfer fails before any request is sent and before the document is
// touched.
TEST(CloneFault, ConfiguredPortThatDoesNotOpenIsAPortError) {
    TransferSetup setup;
    setup.model = 3;
    setup.configuredPort = 0; // no device at all
    setup.image = RadioDefaultImage(3);
    setup.throughDocument = true;
    const TransferOutcome out = RunTransfer(setup);
    EXPECT_EQ(out.status, kStatusPortError);
    EXPECT_TRUE(out.requests.empty());
    EXPECT_FALSE(out.documentTaken);
    EXPECT_EQ(out.documentAfter, out.documentBefore);
}

// ---- progress -----------------------------------------------------------------

struct ProgressCase {
    const char* name;
    int model;
    std::int32_t direction;
    const char* fault; ///< fails block k, so the progress stays at block k - 1's value
    std::int32_t progress;
};

void PrintTo(const ProgressCase& c, std::ostream* os) {
    *os << c.name;
}

class CloneProgress : public testing::TestWithParam<ProgressCase> {};

// The fault hits block k, so progress stays at block k − 1's value. For example, a large write
// failing at 126 keeps 6400 × 125 / 8128 = 98.
TEST_P(CloneProgress, FollowsTheFamilysFormula) {
    const ProgressCase& c = GetParam();
    TransferSetup setup;
    setup.model = c.model;
    setup.direction = c.direction;
    setup.simArgs = Fault(c.fault);
    setup.image = RadioDefaultImage(c.model);
    const TransferOutcome out = RunTransfer(setup);
    EXPECT_EQ(out.status, kStatusCommError);
    EXPECT_EQ(out.progress, c.progress);
}

// Worked values: 1 KB read 800 × 126 / 1024 = 98. 1 KB write bad-ack:97 keeps block 96 at 0x31B =
// 795, and 79500 / 1024 = 77. bad-ack:120 keeps 0x3D0 = 976, giving 95.
INSTANTIATE_TEST_SUITE_P(
    Table, CloneProgress,
    testing::Values(
        // 1 KB read: 800*k/1024; block 126 gives 98.
        ProgressCase{"SmallRead", 1, kDirectionRead, "short-reply:127", 98},
        // 1 KB write: address*100/1024; 0x31B gives 77, 0x3D0 gives 95.
        ProgressCase{"SmallWriteShortBlock", 0, kDirectionWrite, "bad-ack:97", 77},
        ProgressCase{"SmallWriteLast", 2, kDirectionWrite, "bad-ack:120", 95},
        // 8 KB read: 6400*k/8192; 8 KB write: 6400*k/8128 (98 where 8192 would give 97).
        ProgressCase{"LargeRead", 3, kDirectionRead, "short-reply:127", 98},
        ProgressCase{"LargeWrite", 4, kDirectionWrite, "bad-ack:126", 98}),
    [](const testing::TestParamInfo<ProgressCase>& info) { return info.param.name; });

} // namespace
} // namespace torvak::test
