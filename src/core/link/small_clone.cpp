/*
 * Clone protocol of the 1 KB radios. Once ConnectClone has the radio answering SmallHandshake, the
 * model command fetches the radio's identification. The identification is recorded on the job,
 * compared with the image unless skipped, and followed by an acknowledge exchange. A read then
 * fetches 128 eight-byte blocks and acknowledges each one; a write sends blocks that the radio
 * acknowledges and skips the alignment area. Each failure stores a final status through Fail and
 * stops there.
 */
#include "small_clone.h"

#include <cstring>

#include "clone_connect.h"
#include "clone_wire.h"
#include "radio/image_map.h"
#include "transfer_job.h"

namespace torvak {

namespace {

constexpr int kReadIdentBytes = 2;  ///< bytes compared before a read
constexpr int kWriteIdentBytes = 8; ///< bytes compared before a write
constexpr std::uint8_t kModelCommand0[] = {'M', 0x02};
constexpr std::uint8_t kModelCommandOther[] = {'N', 0x02};

constexpr int kBlockSize = 8;
constexpr int kReadBlocks = 128; ///< 0x000..0x3F8
constexpr int kReadReplyLength = kRequestHeaderLength + kBlockSize;
constexpr int kProgressScale = 1024;     ///< bytes of the 1 KB image
// For the last block, k = 127, this gives 101600 / 1024 = 99, so the read's own blocks never show
// 100.
constexpr int kReadProgressFactor = 800; ///< progress of read block k: 800*k / 1024
constexpr int kBlockPauseMs = 10;        ///< pause after every block

// A write skips the alignment area: 0x300..0x31A is replaced by the 5-byte block at 0x31B,
// and nothing from 0x3E0 on is sent.
constexpr int kLastWriteAddress = 0x3D8;
constexpr int kAlignStart = 0x300;
constexpr int kShortBlockAddress = 0x31B;
constexpr int kShortBlockLength = 5;
constexpr int kAfterShortBlock = kShortBlockAddress + kBlockSize; ///< 0x323, resumes at 0x320
constexpr int kResumeAddress = 0x320;

// Stores the status and returns false, so callers can end with return Fail(...).
bool Fail(CTransferJob& job, std::int32_t status) {
    job.m_status.store(status);
    return false;
}

/// Model command, identification check and the acknowledge exchange.
bool OpenExchange(CTransferJob& job, bool writing) {
    CSerial& port = *job.m_port;
    std::uint8_t reply[kIdentLength] = {};
    // The identification is kept on the job before its length is checked, so even a short reply is
    // recorded for the caller.
    const int received = RequestSmallIdentification(port, job.m_modelIndex.load(), reply);
    KeepIdentification(job, reply, received);
    if (received < kIdentLength) {
        return Fail(job, kStatusCommError);
    }
    // With m_skipIdentification set, any identification of full length is accepted and only the
    // acknowledge exchange remains.
    if (job.m_skipIdentification.load() == 0 &&
        !SmallIdentificationMatches(reply, &job.m_image[kSmallIdentOffset], writing)) {
        return Fail(job, writing ? kStatusWriteIdError : kStatusReadIdError);
    }
    if (!ExchangeSmallAck(port)) {
        return Fail(job, kStatusCommError);
    }
    return true;
}

void ReadImage(CTransferJob& job) {
    CSerial& port = *job.m_port;
    for (int k = 0; k < kReadBlocks; ++k) {
        const int address = kBlockSize * k;
        const std::uint8_t request[kRequestHeaderLength] = {
            kReadCommand, static_cast<std::uint8_t>(address >> 8),
            static_cast<std::uint8_t>(address & 0xFF), kBlockSize};
        SleepMs(kSendDelayMs);
        port.Write(request, kRequestHeaderLength);
        std::uint8_t reply[kReadReplyLength];
        // A short or missing reply ends the read with the communication error; the echoed request
        // header is dropped and only the block data is stored.
        if (port.Read(reply, kReadReplyLength, kReplyTimeoutMs) < kReadReplyLength) {
            Fail(job, kStatusCommError);
            return;
        }
        std::memcpy(&job.m_image[address], reply + kRequestHeaderLength, kBlockSize);
        port.WriteByte(kSendDelayMs, kAck);
        if (port.ReadByte(kReplyTimeoutMs) != kAck) {
            Fail(job, kStatusCommError);
            return;
        }
        // Cancel is looked at only after the radio has acknowledged the block, so a block exchange
        // is never cut off halfway.
        if (job.m_cancel.load() != 0) {
            return;
        }
        job.m_progress.store(kReadProgressFactor * k / kProgressScale);
        SleepMs(kBlockPauseMs);
        job.m_status.store(kStatusReadBlock);
    }
    FinishClone(job, false);
}

void WriteImage(CTransferJob& job) {
    CSerial& port = *job.m_port;
    for (int address = 0; address <= kLastWriteAddress; address += kBlockSize) {
        int length = kBlockSize;
        // The loop variable itself moves. At 0x300 it jumps to 0x31B and sends 5 bytes
        // (0x31B..0x31F). The step then gives 0x323, which the next branch puts back to 0x320, so
        // blocks continue 0x320, 0x328 and on up to 0x3D8.
        if (address == kAlignStart) {
            address = kShortBlockAddress;
            length = kShortBlockLength;
        } else if (address == kAfterShortBlock) {
            address = kResumeAddress;
        }
        std::uint8_t request[kRequestHeaderLength + kBlockSize] = {
            kWriteCommand, static_cast<std::uint8_t>(address >> 8),
            static_cast<std::uint8_t>(address & 0xFF), static_cast<std::uint8_t>(length)};
        std::memcpy(request + kRequestHeaderLength, &job.m_image[address], length);
        SleepMs(kSendDelayMs);
        port.Write(request, kRequestHeaderLength + length);
        if (port.ReadByte(kReplyTimeoutMs) != kAck) {
            Fail(job, kStatusCommError);
            return;
        }
        if (job.m_cancel.load() != 0) {
            return;
        }
        // Progress follows the address: the last block at 0x3D8 gives 984 * 100 / 1024 = 96.
        job.m_progress.store(address * 100 / kProgressScale);
        job.m_status.store(kStatusWriteBlock);
        SleepMs(kBlockPauseMs);
    }
    FinishClone(job, true);
}

} // namespace

bool SmallHandshake(CSerial& port) {
    SendHandshake(port, kSmallHandshake, kHandshakeLength);
    return port.ReadByte(kReplyTimeoutMs) == kHandshakeAnswer;
}

int RequestSmallIdentification(CSerial& port, int modelIndex, std::uint8_t* reply) {
    SleepMs(kSendDelayMs);
    port.Write(modelIndex == 0 ? kModelCommand0 : kModelCommandOther, 2);
    return port.Read(reply, kIdentLength, kReplyTimeoutMs);
}

bool SmallIdentificationMatches(const std::uint8_t* reply, const std::uint8_t* imageIdent,
                                bool writing) {
    // The radio sends its identification back to front.
    const int compared = writing ? kWriteIdentBytes : kReadIdentBytes;
    // A read compares only the reply's last two bytes with the identification block's first two; a
    // write compares all eight in reversed order.
    for (int k = 0; k < compared; ++k) {
        if (reply[kIdentLength - 1 - k] != imageIdent[k]) {
            return false;
        }
    }
    return true;
}

bool ExchangeSmallAck(CSerial& port) {
    port.WriteByte(kSendDelayMs, kAck);
    return port.ReadByte(kReplyTimeoutMs) == kAck;
}

void RunSmallImageClone(CTransferJob& job) {
    if (!ConnectClone(job, SmallHandshake)) {
        return;
    }
    const bool writing = job.m_direction.load() == kDirectionWrite;
    if (!OpenExchange(job, writing)) {
        return;
    }
    if (writing) {
        WriteImage(job);
    } else {
        ReadImage(job);
    }
}

} // namespace torvak
