#pragma once
// The parameter block of one clone transfer, shared by the caller (dialog or
// command line) and the worker thread. Every field both sides touch is one atomic
// 32-bit value; the image copy belongs to the worker until it has set its final
// status.

#include <array>
#include <atomic>
#include <cstdint>

#include "radio/image.h"

namespace torvak {

class CSerial;

/// Status codes of a transfer: passing states 2, 4, 7; final states 1, 3, 5, 6, 8, 9.
enum TransferStatus : std::int32_t {
    kStatusIdle = 0,         ///< not started yet
    kStatusPortError = 1,    ///< search off and the configured port did not open
    kStatusReadBlock = 2,    ///< a read block has been stored
    kStatusCommError = 3,    ///< no radio found, or a reply missing, short or wrong
    kStatusPortFound = 4,    ///< the search found the radio (port number updated)
    kStatusReadIdError = 5,  ///< identification mismatch before reading
    kStatusReadDone = 6,     ///< read complete
    kStatusWriteBlock = 7,   ///< a write block has been acknowledged
    kStatusWriteIdError = 8, ///< identification mismatch before writing
    kStatusWriteDone = 9     ///< write complete
};

/// Transfer direction.
enum TransferDirection : std::int32_t { kDirectionRead = 0, kDirectionWrite = 1 };

/// True for the statuses that end a transfer.
constexpr bool IsFinalStatus(std::int32_t status) {
    return status == kStatusPortError || status == kStatusCommError ||
           status == kStatusReadIdError || status == kStatusReadDone ||
           status == kStatusWriteIdError || status == kStatusWriteDone;
}

class CTransferJob {
public:
    /// The port the worker uses; set before the start and outliving the worker.
    CSerial* m_port = nullptr;
    std::atomic<std::int32_t> m_direction{kDirectionRead}; ///< 0 read, 1 write
    std::atomic<std::int32_t> m_skipIdentification{0};     ///< nonzero: no identification check
    std::atomic<std::int32_t> m_autoSearch{1};             ///< nonzero: search all ports
    std::atomic<std::int32_t> m_portNumber{1};             ///< configured port in, found port out
    std::atomic<std::int32_t> m_modelIndex{0};             ///< 0..4
    std::atomic<std::int32_t> m_status{kStatusIdle};       ///< TransferStatus
    std::atomic<std::int32_t> m_progress{0};               ///< percent 0..100
    std::atomic<std::int32_t> m_cancel{0};                 ///< nonzero asks the worker to stop
    std::atomic<std::int32_t> m_workerDone{0};             ///< set by the worker as its last act
    /// The transfer's own image copy: read into or written from by the worker; the caller
    /// reads it only after a final status (or after the worker has returned).
    Image m_image{};
    /// The identification the radio sent (as it came), written by the worker once it has it;
    /// the caller reads it under the same rule as the image copy.
    std::array<std::uint8_t, 8> m_identification{};
    int m_identificationLength = 0; ///< how many bytes of it came

    /// True when the model index has a clone protocol (0..4).
    bool HasProtocol() const;
    /// Runs the clone protocol of the model index on this thread (the worker body).
    void Run();
};

} // namespace torvak
