#include "test_mode_responder.h"

#include <string>

namespace torvak::sim {

namespace {

constexpr std::uint8_t kAck = 0x06;
constexpr std::uint8_t kNak = 0x15;
constexpr std::uint8_t kEnterAnswer = 0x16;
constexpr std::uint8_t kGarbage[] = {0x00, 0x7E, 0xC3};

constexpr char kSmallEnter[] = "\x45"
                               "DDLSYU";
constexpr char kSmallLeave[] = "\x66"
                               "WNQKKP";
constexpr std::size_t kLongCommand = 7;
constexpr std::uint8_t kTestWrite = 'x';
constexpr std::uint8_t kCloneWrite = 'W';
constexpr std::size_t kWriteHeader = 4;

/// How long the rest of a request may take to come.
constexpr int kInterByteMs = 200;
/// How long the host may take to acknowledge a power value (it waits 10 ms).
constexpr int kHostAckMs = 600;

// Radio memory the test state works on.
constexpr std::size_t kLowPowerAddress = 0x3F8;
constexpr std::size_t kHighPowerAddress = 0x3F9;
constexpr std::size_t kSmallBttAdj = 0x3F2;
constexpr std::size_t kLargeBttAdj = 0x1FD2;
constexpr std::size_t kSmallMemory = 0x400;

// Battery model: the radio reads 7.400 V with btt_adj 9900; each btt_adj count moves the
// reading by 1/1.29 mV (1 KB radios) or 0.76 mV (8 KB radios).
constexpr int kReferenceBttAdj = 9900;
constexpr int kReferenceMillivolts = 7400;

} // namespace

CTestModeResponder::CTestModeResponder(SimImage& image, int model, CSimLine& line,
                                       const SimFault& fault)
    : m_image(image), m_model(model), m_line(line), m_fault(fault) {}

bool CTestModeResponder::MatchAhead(const char* text, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        if (m_line.Peek(i, kInterByteMs) != static_cast<std::uint8_t>(text[i])) {
            return false;
        }
    }
    return true;
}

bool CTestModeResponder::FaultAt(FaultKind kind) const {
    return m_fault.kind == kind && (m_fault.block < 0 || m_fault.block == m_request);
}

std::uint8_t CTestModeResponder::Ack() const {
    return FaultAt(FaultKind::BadAck) ? kNak : kAck;
}

void CTestModeResponder::Reply(std::vector<std::uint8_t> bytes) {
    if (FaultAt(FaultKind::Slow)) {
        CSimLine::Pause(m_fault.ms);
    }
    if (FaultAt(FaultKind::ShortReply) && !bytes.empty()) {
        bytes.pop_back();
    }
    if (FaultAt(FaultKind::Garbage)) {
        bytes.insert(bytes.begin(), std::begin(kGarbage), std::end(kGarbage));
    }
    m_line.Write(bytes);
}

int CTestModeResponder::ReportedMillivolts() const {
    const bool large = IsLargeSimModel(m_model);
    const std::size_t at = large ? kLargeBttAdj : kSmallBttAdj;
    int bttAdj = m_image[at] | (m_image[at + 1] << 8);
    if (bttAdj == 0xFFFF) {
        bttAdj = kReferenceBttAdj;
    }
    const int delta = bttAdj - kReferenceBttAdj;
    return kReferenceMillivolts + (large ? delta * 76 / 100 : delta * 100 / 129);
}

bool CTestModeResponder::Offer() {
    const int first = m_line.Peek(0, 0);
    const bool large = IsLargeSimModel(m_model);
    if (!large && first == kSmallEnter[0] && MatchAhead(kSmallEnter, kLongCommand)) {
        m_line.Skip(kLongCommand);
        ++m_request;
        m_inTest = true;
        Reply({kEnterAnswer});
        return true;
    }
    if (!large && first == kSmallLeave[0] && MatchAhead(kSmallLeave, kLongCommand)) {
        m_line.Skip(kLongCommand);
        ++m_request;
        Reply({Ack()});
        return true;
    }
    if (first == kTestWrite) {
        ++m_request;
        AnswerTestWrite();
        return true;
    }
    if (first != 'N') {
        return false;
    }
    const int second = m_line.Peek(1, kInterByteMs);
    switch (second) {
    case 'R':
    case 'S':
        m_line.Skip(2);
        ++m_request;
        AnswerPower(second == 'S');
        return true;
    case 'c':
        if (large) {
            return false;
        }
        m_line.Skip(2);
        ++m_request;
        Reply({Ack()});
        return true;
    case 'H':
        m_line.Skip(2);
        ++m_request;
        AnswerInfo();
        return true;
    case '0':
        m_line.Skip(2);
        ++m_request;
        AnswerToggle();
        return true;
    case 'U':
        m_line.Skip(2);
        ++m_request;
        m_inTest = false;
        return true;
    case 0x03:
        if (!large) {
            return false;
        }
        ++m_request;
        AnswerChannel();
        return true;
    default:
        return false;
    }
}

void CTestModeResponder::AnswerPower(bool high) {
    const std::size_t address = high ? kHighPowerAddress : kLowPowerAddress;
    Reply({kCloneWrite, static_cast<std::uint8_t>(address >> 8),
           static_cast<std::uint8_t>(address & 0xFF), 0x01, m_image[address]});
    // The host acknowledges the value. That byte belongs to this exchange and must not reach
    // the clone side, which would answer it; it is logged as a request of its own.
    m_line.LogRequest();
    if (m_line.Peek(0, kHostAckMs) == kAck) {
        m_line.Skip(1);
    }
}

void CTestModeResponder::AnswerInfo() {
    const int millivolts = ReportedMillivolts();
    // A radio that cannot go on line reports its version without the firmware field.
    const char* version = m_fault.kind == FaultKind::NoFirmware ? "VER:SIM" : "FW:SIM";
    std::string text = std::string(version) + (IsLargeSimModel(m_model) ? "8K" : "1K") +
                       "-1.0\r\nBA:" + std::to_string(millivolts / 1000) + "." +
                       std::to_string(millivolts % 1000 / 100) +
                       std::to_string(millivolts % 100 / 10) + std::to_string(millivolts % 10) +
                       "V\r\nCH:" + std::to_string(m_channel) +
                       "\r\nTEST:" + (m_inTest ? "ON" : "OFF") + "\r\n";
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    bytes.push_back(0);
    Reply(std::move(bytes));
}

void CTestModeResponder::AnswerToggle() {
    // A bad-ack fault at request k sticks the toggle from then on: the radio answers its
    // state without changing it, however often it is asked.
    const bool stuck = m_fault.kind == FaultKind::BadAck && m_request >= m_fault.block;
    if (!stuck) {
        m_toggle ^= 1;
    }
    Reply({static_cast<std::uint8_t>(m_toggle), Ack()});
}

void CTestModeResponder::AnswerChannel() {
    std::uint8_t request[3];
    if (!m_line.Read(request, sizeof request, kInterByteMs)) {
        m_line.Skip(2);
        return;
    }
    m_channel = request[2];
    Reply({Ack()});
}

void CTestModeResponder::AnswerTestWrite() {
    std::uint8_t header[kWriteHeader];
    if (!m_line.Read(header, kWriteHeader, kInterByteMs)) {
        m_line.Skip(kWriteHeader); // an incomplete request: drop what came
        return;
    }
    const std::size_t address = (std::size_t{header[1]} << 8) | header[2];
    const std::size_t length = header[3];
    std::vector<std::uint8_t> data(length);
    if (!m_line.Read(data.data(), length, kInterByteMs)) {
        m_line.Skip(length); // too short: not stored, not acknowledged
        return;
    }
    const std::size_t memory = IsLargeSimModel(m_model) ? kSimImageSize : kSmallMemory;
    if (address + length > memory) {
        Reply({kNak});
        return;
    }
    if (!FaultAt(FaultKind::ShortReply)) {
        for (std::size_t i = 0; i < length; ++i) {
            m_image[address + i] = data[i];
        }
    }
    Reply({Ack()});
}

} // namespace torvak::sim
