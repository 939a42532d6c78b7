/*
 * Plays the radio's side of a clone session on a CSimLine and reads and writes the shared
 * SimImage. HandleCloneRequest peeks at the waiting bytes. It either takes and answers a whole
 * request, or takes nothing so another responder can try. Handshakes and the end command reset the
 * block counter. Each complete read or write request takes the next block number, which the
 * configured fault is matched against. A read also leaves its block in m_lastBlock for the
 * acknowledge exchange that may follow.
 */
#include "sim_radio.h"

#include <algorithm>
#include <cstring>

namespace torvak::sim {

namespace {

constexpr std::uint8_t kSmallHandshakeFirst = 0x02;
constexpr const char* kSmallHandshakeRest = "J85CJB";
constexpr const char* kLargeHandshake = "NQCXGSF";
constexpr std::uint8_t kHandshakeAnswer = 0x16;
constexpr std::uint8_t kAck = 0x06;
constexpr std::uint8_t kNak = 0x15;
constexpr std::uint8_t kModelCommandTail = 0x02;
constexpr std::uint8_t kRead = 'R';
constexpr std::uint8_t kWrite = 'W';
constexpr std::uint8_t kEnd = 'E';
constexpr std::uint8_t kTestEnterSecond = 'D'; ///< 'E' followed by this is a test-state command
constexpr std::uint8_t kIdFlip = 0x5A;
constexpr std::uint8_t kGarbage[] = {0x3F, 0x00, 0xC5};

/// How long the rest of a multi-byte request may take to come.
constexpr int kInterByteMs = 200;
/// How long a lone 'E' waits before it counts as the end command.
constexpr int kLoneByteMs = 2;
constexpr std::size_t kHeaderLength = 4; ///< command, address high, address low, length

} // namespace

CSimRadio::CSimRadio(SimImage& image, int model, const SimFault& fault, CSimLine& line)
    : m_image(image), m_model(model), m_fault(fault), m_line(line) {}

// A fault block of -1 matches every reply. Replies sent with block -1 (handshakes, end, model
// command) therefore meet only faults that are set for every reply.
bool CSimRadio::FaultAt(FaultKind kind, int block) const {
    return m_fault.kind == kind && (m_fault.block < 0 || m_fault.block == block);
}

// Only peeks, so a mismatch leaves the line as it was; each byte may take up to timeoutMs to come.
bool CSimRadio::MatchAhead(const char* text, int timeoutMs) {
    for (std::size_t i = 0; text[i] != '\0'; ++i) {
        if (m_line.Peek(i, timeoutMs) != static_cast<std::uint8_t>(text[i])) {
            return false;
        }
    }
    return true;
}

// Takes the bytes by value so the junk prefix can be put in front without touching the caller's
// vector.
void CSimRadio::Reply(std::vector<std::uint8_t> bytes, int block) {
    if (FaultAt(FaultKind::Slow, block)) {
        CSimLine::Pause(m_fault.ms);
    }
    if (FaultAt(FaultKind::Garbage, block)) {
        bytes.insert(bytes.begin(), std::begin(kGarbage), std::end(kGarbage));
    }
    m_line.Write(bytes);
}

// When reversed, WrongId's position counts in the reversed order, so position 0 changes the last
// stored identification byte.
std::vector<std::uint8_t> CSimRadio::Identification(bool reversed) const {
    const std::size_t offset = IsLargeSimModel(m_model) ? kLargeIdentOffset : kSmallIdentOffset;
    std::vector<std::uint8_t> id(m_image.begin() + offset, m_image.begin() + offset + kIdentLength);
    if (reversed) {
        std::reverse(id.begin(), id.end());
    }
    if (m_fault.kind == FaultKind::WrongId) {
        id[static_cast<std::size_t>(m_fault.position)] ^= kIdFlip;
    }
    return id;
}

void CSimRadio::StartSession() {
    m_nextBlock = 0;
    m_lastBlock = -1;
}

bool CSimRadio::HandleCloneRequest() {
    const int first = m_line.Peek(0, 0);
    const bool large = IsLargeSimModel(m_model);
    switch (first) {
    case kSmallHandshakeFirst:
        if (large || !MatchAhead("\x02J85CJB", kInterByteMs)) {
            return false;
        }
        m_line.Skip(1 + std::strlen(kSmallHandshakeRest));
        StartSession();
        Reply({kHandshakeAnswer}, -1);
        return true;
    case 'M':
    case 'N': {
        // Only 'N' followed by the second handshake byte is the large handshake; any other 'N'
        // goes on to the model command. The second Peek(1) returns the byte already buffered.
        if (first == 'N' && m_line.Peek(1, kInterByteMs) == kLargeHandshake[1]) {
            if (!large || !MatchAhead(kLargeHandshake, kInterByteMs)) {
                return false;
            }
            m_line.Skip(std::strlen(kLargeHandshake));
            StartSession();
            Reply(Identification(false), -1);
            return true;
        }
        if (large || m_line.Peek(1, kInterByteMs) != kModelCommandTail) {
            return false;
        }
        // Model 0 answers 'M', models 1 and 2 answer 'N'; the other command is not ours.
        m_line.Skip(2);
        // Both model commands are taken and true is returned even when this model sends no reply.
        if ((first == 'M') == (m_model == 0)) {
            Reply(Identification(true), -1);
        }
        return true;
    }
    case kAck: {
        m_line.Skip(1);
        // Only a read leaves its block here. Clearing it means a repeated acknowledge, or one
        // after a write, gets a plain kAck with block -1.
        const int block = m_lastBlock;
        m_lastBlock = -1;
        if (block >= 0 && FaultAt(FaultKind::BadAck, block)) {
            Reply({kNak}, block);
        } else {
            Reply({kAck}, block);
        }
        return true;
    }
    case kRead:
        AnswerRead();
        return true;
    case kWrite:
        AnswerWrite();
        return true;
    case kEnd:
        // An 'E' followed within 2 ms by the test-state byte is left untaken for the test-state
        // side; a lone 'E' ends the session.
        if (m_line.Peek(1, kLoneByteMs) == kTestEnterSecond) {
            return false;
        }
        m_line.Skip(1);
        StartSession();
        Reply({kAck}, -1);
        return true;
    default:
        return false;
    }
}

void CSimRadio::AnswerRead() {
    std::uint8_t header[kHeaderLength];
    if (!m_line.Read(header, kHeaderLength, kInterByteMs)) {
        m_line.Skip(kHeaderLength); // an incomplete request: drop what came
        return;
    }
    // The address is big-endian in header bytes 1 and 2, so 0x1F, 0xF0 gives 0x1FF0. The block
    // number is used up even when the hang-up then fires.
    const std::size_t address = (std::size_t{header[1]} << 8) | header[2];
    const std::size_t length = header[3];
    const int block = m_nextBlock++;
    m_lastBlock = block;
    if (FaultAt(FaultKind::HangUp, block)) {
        m_line.LogRequest("hang-up");
        m_line.HangUp();
        m_hungUp = true;
        return;
    }
    std::vector<std::uint8_t> reply = {kWrite, header[1], header[2], header[3]};
    for (std::size_t i = 0; i < length; ++i) {
        // The reply echoes the header with 'W' as its command. Bytes past the image end read as
        // 0xFF: address 0x1FF0 with length 0x20 gives 16 image bytes, then 16 bytes of 0xFF.
        reply.push_back(address + i < m_image.size() ? m_image[address + i] : 0xFF);
    }
    if (FaultAt(FaultKind::ShortReply, block)) {
        // With length 0 this drops the last header byte instead.
        reply.pop_back();
    }
    Reply(std::move(reply), block);
}

void CSimRadio::AnswerWrite() {
    std::uint8_t header[kHeaderLength];
    if (!m_line.Read(header, kHeaderLength, kInterByteMs)) {
        m_line.Skip(kHeaderLength);
        return;
    }
    const std::size_t address = (std::size_t{header[1]} << 8) | header[2];
    const std::size_t length = header[3];
    std::vector<std::uint8_t> data(length);
    if (!m_line.Read(data.data(), length, kInterByteMs)) {
        m_line.Skip(length); // too short: not stored, not acknowledged
        return;
    }
    // A write gets a block number only once header and data are complete. It clears m_lastBlock
    // because its acknowledge is sent here.
    const int block = m_nextBlock++;
    m_lastBlock = -1;
    if (FaultAt(FaultKind::HangUp, block)) {
        m_line.LogRequest("hang-up");
        m_line.HangUp();
        m_hungUp = true;
        return;
    }
    // Bytes past the image end and a stuck address are not stored, yet the write is still
    // acknowledged below. A bad-ack fault also stores the data before it answers kNak.
    for (std::size_t i = 0; i < length && address + i < m_image.size(); ++i) {
        const bool stuck = m_fault.kind == FaultKind::StuckByte &&
                           address + i == static_cast<std::size_t>(m_fault.address);
        if (!stuck) {
            m_image[address + i] = data[i];
        }
    }
    if (FaultAt(FaultKind::ShortReply, block)) {
        return; // the acknowledge never comes
    }
    Reply({FaultAt(FaultKind::BadAck, block) ? kNak : kAck}, block);
}

} // namespace torvak::sim
