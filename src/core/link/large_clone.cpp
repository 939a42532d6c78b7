#include "large_clone.h"

#include <cstring>

#include "clone_connect.h"
#include "clone_wire.h"
#include "radio/image_map.h"
#include "transfer_job.h"

namespace torvak {

namespace {

constexpr int kBlockSize = 64;
constexpr int kReadBlocks = 128;  ///< 0x0000..0x1FC0: the whole image
constexpr int kWriteBlocks = 127; ///< 0x0000..0x1F80: never the alignment area 0x1FC0..
constexpr int kReadReplyLength = kRequestHeaderLength + kBlockSize;
constexpr int kReadProgressFactor = 6400;
constexpr int kReadProgressScale = 8192;
constexpr int kWriteProgressFactor = 6400;
constexpr int kWriteProgressScale = 8128;
/// How long to listen for bytes beyond the last read reply (about five byte times at 9600 baud).
constexpr int kStrayCheckMs = 5;

/// A read reply carries no acknowledge, so a radio that sent extra bytes before a
/// reply shifts every later block by that many bytes while each read still gets
/// its 68 bytes. Bytes waiting where none are due reveal the shift; without this
/// check such a read would end as a success with a scrambled image.
bool StrayBytesWaiting(CSerial& port, int timeoutMs) {
    std::uint8_t stray = 0;
    return port.Read(&stray, 1, timeoutMs) > 0;
}

void MakeRequest(std::uint8_t* request, std::uint8_t command, int address) {
    request[0] = command;
    request[1] = static_cast<std::uint8_t>(address >> 8);
    request[2] = static_cast<std::uint8_t>(address & 0xFF);
    request[3] = kBlockSize;
}

void ReadImage(CTransferJob& job) {
    CSerial& port = *job.m_port;
    for (int k = 0; k < kReadBlocks; ++k) {
        const int address = kBlockSize * k;
        std::uint8_t request[kRequestHeaderLength];
        MakeRequest(request, kReadCommand, address);
        SleepMs(kSendDelayMs);
        if (k > 0 && StrayBytesWaiting(port, 0)) {
            job.m_status.store(kStatusCommError);
            return;
        }
        port.Write(request, kRequestHeaderLength);
        std::uint8_t reply[kReadReplyLength];
        if (port.Read(reply, kReadReplyLength, kReplyTimeoutMs) < kReadReplyLength) {
            job.m_status.store(kStatusCommError);
            return;
        }
        std::memcpy(&job.m_image[address], reply + kRequestHeaderLength, kBlockSize);
        if (job.m_cancel.load() != 0) {
            return;
        }
        job.m_progress.store(kReadProgressFactor * k / kReadProgressScale);
        job.m_status.store(kStatusReadBlock);
    }
    if (StrayBytesWaiting(port, kStrayCheckMs)) {
        job.m_status.store(kStatusCommError);
        return;
    }
    FinishClone(job, false);
}

void WriteImage(CTransferJob& job) {
    CSerial& port = *job.m_port;
    for (int k = 0; k < kWriteBlocks; ++k) {
        const int address = kBlockSize * k;
        std::uint8_t request[kRequestHeaderLength + kBlockSize];
        MakeRequest(request, kWriteCommand, address);
        std::memcpy(request + kRequestHeaderLength, &job.m_image[address], kBlockSize);
        SleepMs(kSendDelayMs);
        port.Write(request, sizeof request);
        if (port.ReadByte(kReplyTimeoutMs) != kAck) {
            job.m_status.store(kStatusCommError);
            return;
        }
        if (job.m_cancel.load() != 0) {
            return;
        }
        job.m_progress.store(kWriteProgressFactor * k / kWriteProgressScale);
        job.m_status.store(kStatusWriteBlock);
    }
    FinishClone(job, true);
}

} // namespace

int LargeHandshake(CSerial& port, std::uint8_t* ident) {
    SendHandshake(port, kLargeHandshake, kHandshakeLength);
    return port.Read(ident, kIdentLength, kReplyTimeoutMs);
}

bool LargeIdentificationMatches(const std::uint8_t* ident, const std::uint8_t* imageIdent) {
    return std::memcmp(ident, imageIdent, kIdentLength) == 0;
}

void RunLargeImageClone(CTransferJob& job) {
    std::uint8_t ident[kIdentLength] = {};
    // Any eight bytes in answer to the handshake select the port; they are checked afterwards.
    const HandshakeFunction handshake = [&ident, &job](CSerial& port) {
        const int received = LargeHandshake(port, ident);
        KeepIdentification(job, ident, received);
        return received == kIdentLength;
    };
    if (!ConnectClone(job, handshake)) {
        return;
    }
    const bool writing = job.m_direction.load() == kDirectionWrite;
    if (job.m_skipIdentification.load() == 0 &&
        !LargeIdentificationMatches(ident, &job.m_image[kLargeIdentOffset])) {
        job.m_status.store(writing ? kStatusWriteIdError : kStatusReadIdError);
        return;
    }
    if (writing) {
        WriteImage(job);
    } else {
        ReadImage(job);
    }
}

} // namespace torvak
