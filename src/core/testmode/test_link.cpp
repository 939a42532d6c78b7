/*
 * Runs one test-link exchange at a time with a radio over the shared serial port, writing radio
 * data into the context's image and reading it back out. TestCommand checks the context and the
 * code, then builds a fresh CTestTransaction for each call. Run sends the code to one transaction
 * method, which picks its 1 KB or 8 KB variant from m_large. Nothing stays in the transaction
 * between calls. The open port, the image and the context's infoText, powerValue, powerSlot and
 * port carry state from one call to the next. Connect or EnterTest must open the port before codes
 * 2 to 14 can do anything.
 */
#include "testmode/test_link.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <vector>

#include "link/port_search.h"
#include "link/serial.h"
#include "radio/image_map.h"
#include "testmode/number_text.h"

namespace torvak {

namespace {

constexpr std::uint8_t kAck = 0x06;
constexpr std::uint8_t kHandshakeAnswer = 0x16;
constexpr int kReplyTimeoutMs = 500;
constexpr int kInfoTimeoutMs = 300;
constexpr int kInfoMaxBytes = 200;

// What the program sends (no terminators).
constexpr std::array<std::uint8_t, 7> kSmallHandshake = {0x02, 'J', '8', '5', 'C', 'J', 'B'};
constexpr std::array<std::uint8_t, 7> kLargeHandshake = {'N', 'Q', 'C', 'X', 'G', 'S', 'F'};
constexpr std::array<std::uint8_t, 7> kSmallEnterTest = {0x45, 'D', 'D', 'L', 'S', 'Y', 'U'};
constexpr std::array<std::uint8_t, 7> kSmallLeaveTest = {0x66, 'W', 'N', 'Q', 'K', 'K', 'P'};
constexpr std::array<std::uint8_t, 2> kReadLowPowerCommand = {'N', 'R'};
constexpr std::array<std::uint8_t, 2> kReadHighPowerCommand = {'N', 'S'};
constexpr std::array<std::uint8_t, 2> kPowerWriteCommand = {'N', 'c'};
constexpr std::array<std::uint8_t, 2> kLeaveCommand = {'N', 'U'};
constexpr std::array<std::uint8_t, 2> kInfoCommand = {'N', 'H'};
constexpr std::array<std::uint8_t, 2> kToggleCommand = {'N', '0'};
constexpr std::array<std::uint8_t, 2> kChannelCommand = {'N', 0x03};
constexpr std::uint8_t kEndCommand = 'E';
constexpr std::uint8_t kReadRequest = 'R';
constexpr std::uint8_t kCloneWriteRequest = 'W';
constexpr std::uint8_t kTestWriteRequest = 'x';

// Reply layouts.
constexpr int kLargeIdReplyBytes = 8;
constexpr int kLargeIdCompared = 6; ///< reply bytes 0..5 must match the image's identification
constexpr int kPowerReplyBytes = 5;
constexpr int kPowerReplyValueByte = 4;
constexpr int kReadReplyHeader = 4;
constexpr int kSmallBlock = 8;
constexpr int kLargeBlock = 64;
constexpr int kChannelRecordBytes = 16;
constexpr int kToggleReplyBytes = 2;

// Alignment areas.
constexpr std::array<int, 8> kSmallReadBlocks = {0x300, 0x308, 0x310, 0x318,
                                                 0x3E0, 0x3E8, 0x3F0, 0x3F8};
constexpr std::array<int, 6> kSmallWriteBlocks = {0x300, 0x308, 0x310, 0x318, 0x3F0, 0x3F8};
constexpr int kLargeAlignOffset = 0x1FC0;
constexpr int kLargeAlignBytes = 64;
constexpr int kLargeWriteHalf = 32;
constexpr int kSmallWord1Offset = 0x3F0;
constexpr int kSmallWord2Offset = 0x3F2;
constexpr int kLargeWord1Offset = 0x1FD0;
constexpr int kLargeWord2Offset = 0x1FD2;
/// Radio addresses of the two power values (the same in both families).
constexpr int kLowPowerAddress = 0x03F8;
constexpr int kHighPowerAddress = 0x03F9;
constexpr int kLowPowerSlot = 2;
constexpr int kHighPowerSlot = 3;

constexpr int kDefaultBatteryMillivolts = 7400;

// Splits an address into the two bytes of a request, high first: 0x1FC0 gives 0x1F and then 0xC0.
std::uint8_t High(int address) {
    return static_cast<std::uint8_t>((address >> 8) & 0xFF);
}
std::uint8_t Low(int address) {
    return static_cast<std::uint8_t>(address & 0xFF);
}

/// One test-link exchange on the context's port and image.
class CTestTransaction {
public:
    // Dereferences the port and image pointers without checking them; TestCommand rejects null
    // ones before it builds a transaction.
    explicit CTestTransaction(TestLinkContext& context)
        : m_ctx(context), m_serial(*context.serial), m_image(*context.image),
          m_large(IsLargeModel(context.modelIndex)) {}

    int Run(int code, int argument);

private:
    /// Sleeps, then sends the bytes in one write.
    template <std::size_t N> void Send(int delayMs, const std::array<std::uint8_t, N>& bytes) {
        SleepMs(delayMs);
        m_serial.Write(bytes.data(), static_cast<int>(N));
    }
    void Send(int delayMs, const std::vector<std::uint8_t>& bytes) {
        SleepMs(delayMs);
        m_serial.Write(bytes.data(), static_cast<int>(bytes.size()));
    }
    /// One byte per write with 1 ms before each; stops when a byte does not go out.
    void SendBytewise(const std::array<std::uint8_t, 7>& bytes) {
        for (std::uint8_t byte : bytes) {
            if (m_serial.WriteByte(1, byte) != 1)
                return;
        }
    }
    bool ReadExactly(std::uint8_t* buffer, int count, int timeoutMs) {
        return m_serial.Read(buffer, count, timeoutMs) == count;
    }
    // Any byte other than the expected one counts as failure, and so does a timeout.
    bool ExpectByte(std::uint8_t expected) {
        return m_serial.ReadByte(kReplyTimeoutMs) == expected;
    }
    bool ExpectAckOrAnswer() {
        int reply = m_serial.ReadByte(kReplyTimeoutMs);
        return reply == kAck || reply == kHandshakeAnswer;
    }

    bool ConnectHandshake();
    bool EnterTestHandshake(bool purge);
    /// Runs `handshake` on the open or configured port, or searches; shows the port on success
    /// when `showStatus` is set (the search always shows it).
    bool OpenOrSearch(const HandshakeFunction& handshake, bool showStatus, bool searchAtOnce);
    bool Search(const HandshakeFunction& handshake);

    int Connect();
    int EnterTest();
    int ReadPower(bool high);
    int WritePower();
    int LeaveTest();
    int ReadAlignment();
    int ReadInfo();
    int ReadChannel(int channel);
    int WriteAlignment();
    int WriteWord(int offset);
    int Toggle(std::uint8_t state);
    int SendChannelNumber(int channel);
    int EndAndClose();

    /// 'R' request for `length` bytes at `address`, reply data into the image.
    bool ReadBlock(int address, int length);
    /// 'x' request with `length` image bytes at `address`, acknowledged with 0x06.
    bool WriteBlock(int address, int length);

    TestLinkContext& m_ctx;
    CSerial& m_serial;
    Image& m_image;
    bool m_large;
};

// The 1 KB variant passes on the single answer byte. The 8 KB variant needs the full 8-byte reply,
// and its first six bytes must equal the image's identification at kLargeIdentOffset, so the image
// must already hold that family's data.
bool CTestTransaction::ConnectHandshake() {
    if (!m_large) {
        SendBytewise(kSmallHandshake);
        return m_serial.ReadByte(kReplyTimeoutMs) == kHandshakeAnswer;
    }
    SendBytewise(kLargeHandshake);
    std::array<std::uint8_t, kLargeIdReplyBytes> reply{};
    if (!ReadExactly(reply.data(), kLargeIdReplyBytes, kReplyTimeoutMs))
        return false;
    for (int i = 0; i < kLargeIdCompared; ++i) {
        if (reply[static_cast<std::size_t>(i)] !=
            m_image[static_cast<std::size_t>(kLargeIdentOffset + i)])
            return false;
    }
    return true;
}

// The 8 KB variant sends the same handshake as ConnectHandshake but only checks that 8 bytes
// arrive, not what they are. purge clears stale input only when the configured port is used; the
// search lambdas pass false.
bool CTestTransaction::EnterTestHandshake(bool purge) {
    if (!m_large) {
        if (purge)
            m_serial.PurgeInput();
        Send(1, kSmallEnterTest);
        return m_serial.ReadByte(kReplyTimeoutMs) == kHandshakeAnswer;
    }
    Send(1, kLargeHandshake);
    std::array<std::uint8_t, kLargeIdReplyBytes> reply{};
    return ReadExactly(reply.data(), kLargeIdReplyBytes, kReplyTimeoutMs);
}

// SearchPort tries candidates starting from the configured port and can stop early when the cancel
// flag is set. The context's port is replaced only when result.index is nonzero, and the status
// callback then reports that port.
bool CTestTransaction::Search(const HandshakeFunction& handshake) {
    PortSearchResult result = SearchPort(m_serial, m_ctx.port, handshake, m_ctx.cancel);
    if (!result.found)
        return false;
    if (result.index != 0)
        m_ctx.port = result.port;
    if (m_ctx.showPortStatus)
        m_ctx.showPortStatus(m_ctx.port);
    return true;
}

// Closing first means every connect starts on a freshly opened port. With autoport the search
// alone is used, without first trying the configured port on its own.
int CTestTransaction::Connect() {
    m_serial.Close();
    auto handshake = [this](CSerial&) { return ConnectHandshake(); };
    if (m_ctx.autoport)
        return Search(handshake) ? 1 : 0;
    if (!m_serial.Open(m_ctx.port))
        return 0;
    return ConnectHandshake() ? 1 : 0;
}

// Order of attempts: search at once if nothing is open and autoport is set; otherwise use the open
// or configured port; on a failed handshake close it and search only when autoport allows.
int CTestTransaction::EnterTest() {
    if (!m_serial.IsOpen() && m_ctx.autoport)
        return Search([this](CSerial&) { return EnterTestHandshake(false); }) ? 1 : 0;
    if (!m_serial.IsOpen() && !m_serial.Open(m_ctx.port))
        return 0;
    if (EnterTestHandshake(true)) {
        if (m_ctx.showPortStatus)
            m_ctx.showPortStatus(m_ctx.port);
        return 1;
    }
    m_serial.Close();
    if (!m_ctx.autoport)
        return 0;
    return Search([this](CSerial&) { return EnterTestHandshake(false); }) ? 1 : 0;
}

// Reply layout: 5 bytes, value in byte 4. A short reply closes the port, so later codes fail in
// Run until the port is reopened. On success the reply is acknowledged 10 ms later, and the slot
// is recorded for WritePower.
int CTestTransaction::ReadPower(bool high) {
    Send(1, high ? kReadHighPowerCommand : kReadLowPowerCommand);
    std::array<std::uint8_t, kPowerReplyBytes> reply{};
    if (!ReadExactly(reply.data(), kPowerReplyBytes, kReplyTimeoutMs)) {
        m_serial.Close();
        return 0;
    }
    m_ctx.powerValue = reply[kPowerReplyValueByte];
    m_serial.WriteByte(10, kAck);
    m_ctx.powerSlot = high ? kHighPowerSlot : kLowPowerSlot;
    return 1;
}

// The 1 KB radios need the test-state handshake and the power write command first, each answered
// by either accepted byte. The slot picks the address, and any slot other than 2, including 0 when
// no power was read, writes to the high address. Low slot, value 0x5A: W 0x03 0xF8 0x01 0x5A.
int CTestTransaction::WritePower() {
    if (!m_large) {
        Send(10, kSmallEnterTest);
        if (!ExpectAckOrAnswer())
            return 0;
        Send(10, kPowerWriteCommand);
        if (!ExpectAckOrAnswer())
            return 0;
    }
    // The clone protocol's one-byte write request to the slot's radio address.
    const int address = m_ctx.powerSlot == kLowPowerSlot ? kLowPowerAddress : kHighPowerAddress;
    Send(10, std::vector<std::uint8_t>{kCloneWriteRequest, High(address), Low(address), 0x01,
                                       static_cast<std::uint8_t>(m_ctx.powerValue)});
    return ExpectByte(kAck) ? 1 : 0;
}

// The reply byte after the 1 KB leave handshake is read and ignored. The pause lets the last
// command go out before the port closes, and the result is 0 in both branches.
int CTestTransaction::LeaveTest() {
    if (!m_large) {
        Send(10, kSmallLeaveTest);
        m_serial.ReadByte(kReplyTimeoutMs);
        Send(10, kLeaveCommand);
        SleepMs(100);
    } else {
        Send(10, kLeaveCommand);
        SleepMs(200);
    }
    m_serial.Close();
    return 0;
}

// Example: address 0x300, length 8 sends R 0x03 0x00 0x08 and needs 12 bytes back. The first 4 are
// skipped and the other 8 land at image[0x300..0x307]. A short reply leaves the image unchanged.
bool CTestTransaction::ReadBlock(int address, int length) {
    Send(1, std::vector<std::uint8_t>{kReadRequest, High(address), Low(address),
                                      static_cast<std::uint8_t>(length)});
    std::vector<std::uint8_t> reply(static_cast<std::size_t>(kReadReplyHeader + length));
    if (!ReadExactly(reply.data(), static_cast<int>(reply.size()), kReplyTimeoutMs))
        return false;
    std::copy(reply.begin() + kReadReplyHeader, reply.end(),
              m_image.begin() + static_cast<std::ptrdiff_t>(address));
    return true;
}

// Example: address 0x1FD0, length 2 sends x 0x1F 0xD0 0x02 followed by image[0x1FD0] and
// image[0x1FD1].
bool CTestTransaction::WriteBlock(int address, int length) {
    std::vector<std::uint8_t> request{kTestWriteRequest, High(address), Low(address),
                                      static_cast<std::uint8_t>(length)};
    request.insert(request.end(), m_image.begin() + static_cast<std::ptrdiff_t>(address),
                   m_image.begin() + static_cast<std::ptrdiff_t>(address + length));
    Send(1, request);
    return ExpectByte(kAck);
}

// The 1 KB read stops at the first failed block, so blocks already read stay in the image.
int CTestTransaction::ReadAlignment() {
    if (m_large)
        return ReadBlock(kLargeAlignOffset, kLargeAlignBytes) ? 1 : 0;
    // The 1 KB radios are read in eight 8-byte requests; the 8 KB radios in one 64-byte request.
    for (int address : kSmallReadBlocks) {
        if (!ReadBlock(address, kSmallBlock))
            return 0;
    }
    return 1;
}

// infoText is cleared before the reply is checked, so a failed read leaves it empty. Up to 200
// bytes are taken within 300 ms, and copying stops at the first zero byte.
int CTestTransaction::ReadInfo() {
    Send(1, kInfoCommand);
    std::array<std::uint8_t, kInfoMaxBytes> reply{};
    const int got = m_serial.Read(reply.data(), kInfoMaxBytes, kInfoTimeoutMs);
    m_ctx.infoText.clear();
    if (got < 1)
        return 0;
    for (int i = 0; i < got && reply[static_cast<std::size_t>(i)] != 0; ++i)
        m_ctx.infoText += static_cast<char>(reply[static_cast<std::size_t>(i)]);
    return 1;
}

int CTestTransaction::ReadChannel(int channel) {
    // Channels count from 1 in both families; a number whose record lies outside the
    // family's image is refused rather than read past the image's end. The limits are
    // checked on the number itself, before any multiplication could overflow.
    if (m_large) {
        // Each 64-byte block holds four 16-byte records. Example: channel 5 reads the block at
        // (5-1)/4*64 = 64, which holds channels 5 to 8.
        constexpr int kChannelsPerBlock = kLargeBlock / kChannelRecordBytes;
        constexpr int kLastChannel = static_cast<int>(kImageSize) / kLargeBlock * kChannelsPerBlock;
        if (channel < 1 || channel > kLastChannel)
            return 0;
        return ReadBlock((channel - 1) / kChannelsPerBlock * kLargeBlock, kLargeBlock) ? 1 : 0;
    }
    constexpr int kLastChannel = static_cast<int>(kSmallImageSize) / kChannelRecordBytes - 1;
    if (channel < 1 || channel > kLastChannel)
        return 0;
    // Example: channel 3 gives record 48 and two 8-byte reads, 48..55 and 56..63; the second read
    // is skipped if the first fails.
    const int record = kChannelRecordBytes * channel;
    return ReadBlock(record, kSmallBlock) && ReadBlock(record + kSmallBlock, kSmallBlock) ? 1 : 0;
}

// The 8 KB area is written as two 32-byte halves. The 1 KB write covers 0x300..0x31F and
// 0x3F0..0x3FF but not the 0x3E0 and 0x3E8 blocks that ReadAlignment reads.
int CTestTransaction::WriteAlignment() {
    if (m_large) {
        return WriteBlock(kLargeAlignOffset, kLargeWriteHalf) &&
                       WriteBlock(kLargeAlignOffset + kLargeWriteHalf, kLargeWriteHalf)
                   ? 1
                   : 0;
    }
    for (int address : kSmallWriteBlocks) {
        if (!WriteBlock(address, kSmallBlock))
            return 0;
    }
    return 1;
}

int CTestTransaction::WriteWord(int offset) {
    return WriteBlock(offset, 2) ? 1 : 0;
}

// Two attempts in all; each needs a 2-byte reply whose first byte equals the requested state.
int CTestTransaction::Toggle(std::uint8_t state) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        Send(1, kToggleCommand);
        std::array<std::uint8_t, kToggleReplyBytes> reply{};
        if (ReadExactly(reply.data(), kToggleReplyBytes, kReplyTimeoutMs) && reply[0] == state)
            return 1;
    }
    return 0;
}

// The channel byte goes out with no delay after the two-byte command, and it is cut to its low 8
// bits, so 300 sends 44. The single reply byte is ignored, and 0 is returned in every case.
int CTestTransaction::SendChannelNumber(int channel) {
    if (!m_large)
        return 0;
    Send(1, kChannelCommand);
    m_serial.WriteByte(0, static_cast<std::uint8_t>(channel & 0xFF));
    m_serial.ReadByte(kReplyTimeoutMs);
    return 0;
}

// Does nothing on a closed port. Otherwise it sends the end byte, waits up to 500 ms for one reply
// byte that is ignored, then closes.
int CTestTransaction::EndAndClose() {
    if (!m_serial.IsOpen())
        return 0;
    m_serial.WriteByte(1, kEndCommand);
    m_serial.ReadByte(kReplyTimeoutMs);
    m_serial.Close();
    return 0;
}

// Codes 0, 1 and 15 handle the port state themselves, so they run before the open-port check.
int CTestTransaction::Run(int code, int argument) {
    switch (static_cast<TestCode>(code)) {
    case TestCode::Connect:
        return Connect();
    case TestCode::EnterTest:
        return EnterTest();
    case TestCode::EndAndClose:
        return EndAndClose();
    default:
        break;
    }
    // The remaining transactions talk over a port an earlier one opened. A failed
    // information read never leaves an earlier radio's text behind.
    if (!m_serial.IsOpen()) {
        if (static_cast<TestCode>(code) == TestCode::ReadInfo)
            m_ctx.infoText.clear();
        return 0;
    }
    switch (static_cast<TestCode>(code)) {
    case TestCode::ReadLowPower:
        return ReadPower(false);
    case TestCode::ReadHighPower:
        return ReadPower(true);
    case TestCode::WritePower:
        return WritePower();
    case TestCode::LeaveTest:
        return LeaveTest();
    case TestCode::ReadAlignment:
        return ReadAlignment();
    case TestCode::ReadInfo:
        return ReadInfo();
    case TestCode::ReadChannel:
        return ReadChannel(argument);
    case TestCode::WriteAlignment:
        return WriteAlignment();
    case TestCode::WriteAlignmentWord1:
        return WriteWord(m_large ? kLargeWord1Offset : kSmallWord1Offset);
    case TestCode::WriteAlignmentWord2:
        return WriteWord(m_large ? kLargeWord2Offset : kSmallWord2Offset);
    case TestCode::ToggleToState0:
        return Toggle(0);
    case TestCode::ToggleToState1:
        return Toggle(1);
    case TestCode::SendChannelNumber:
        return SendChannelNumber(argument);
    default:
        return 0;
    }
}

} // namespace

// The range check comes before Run casts the code to TestCode, so unknown numbers fail without
// reaching the switch.
int TestCommand(int code, TestLinkContext& context, int argument) {
    if (context.serial == nullptr || context.image == nullptr || code < 0 || code > 15)
        return 0;
    return CTestTransaction(context).Run(code, argument);
}

int TestCommand(TestCode code, TestLinkContext& context, int argument) {
    return TestCommand(static_cast<int>(code), context, argument);
}

// Example: "BA:7.4V" gives field 0 and volts 6, so "7.4" goes to ParseScaledDecimal with scale 3.
// "BA:V" fails the field + 4 test and gives 7400. Results beyond the int range are clamped.
int BatteryMillivolts(const std::string& infoText) {
    const std::size_t field = infoText.find("BA:");
    if (field == std::string::npos)
        return kDefaultBatteryMillivolts;
    const std::size_t volts = infoText.find('V', field + 1);
    if (volts == std::string::npos || volts < field + 4)
        return kDefaultBatteryMillivolts;
    const std::int64_t millivolts =
        ParseScaledDecimal(infoText.substr(field + 3, volts - field - 3), 3);
    return static_cast<int>(std::clamp<std::int64_t>(millivolts, INT32_MIN, INT32_MAX));
}

// The number must end with a newline: "CH:12\n" yields the substring "12", while "CH:12" at the
// end of the text gives the fallback.
int RadioChannelFromInfo(const std::string& infoText, int fallback) {
    const std::size_t field = infoText.find("CH:");
    if (field == std::string::npos)
        return fallback;
    const std::size_t lineEnd = infoText.find('\n', field + 1);
    if (lineEnd == std::string::npos || lineEnd < field + 4)
        return fallback;
    const std::int64_t channel = ParseLeadingInt(infoText.substr(field + 3, lineEnd - field - 3));
    // No channel 0 or below exists; a number too large for an int is no channel either.
    if (channel < 1 || channel > 0xFFFF)
        return fallback;
    return static_cast<int>(channel);
}

bool InfoHasFirmware(const std::string& infoText) {
    return infoText.find("FW:") != std::string::npos;
}

} // namespace torvak
