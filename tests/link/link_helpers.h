#pragma once
// Shared steps of the link tests: run one clone transfer against a fresh simulator
// mapped to a COM number, and collect what both sides ended with.

#include <cstdint>
#include <string>
#include <vector>

#include "link/transfer_job.h"
#include "radio/image.h"

namespace torvak::test {

/// What a test sets up for one transfer.
struct TransferSetup {
    int model = 0;
    std::int32_t direction = kDirectionRead;
    std::vector<std::string> simArgs; ///< extra simulator options (faults, --pattern, --image)
    Image image{};                    ///< the job's image copy at the start
    bool skipIdentification = false;
    bool autoSearch = false;
    int configuredPort = 7; ///< the radio is mapped as COM7
    /// Go through a document as the dialog does: the job made from it (stamped before a
    /// write), and the read image taken into it only when the transfer succeeded.
    bool throughDocument = false;
};

/// What the transfer left behind.
struct TransferOutcome {
    std::int32_t status = -1;
    std::int32_t progress = -1;
    std::int32_t portNumber = -1;
    Image image{};                                   ///< the job's image copy at the end
    Image radio{};                                   ///< the simulator's memory at the end
    std::vector<std::vector<std::uint8_t>> requests; ///< what the simulator received
    // With throughDocument:
    Image documentBefore{};     ///< the document's image once the job was made (after any stamp)
    Image documentAfter{};      ///< the document's image at the end
    bool documentTaken = false; ///< FinishTransfer took the read image
    bool documentModified = false;
    std::string documentPath;
    std::string documentTitle;
};

/// The simulator's factory image for a model: 0xFF and the model's identification.
Image RadioDefaultImage(int model);
/// A busy test image: every byte different from its neighbours, with the model's identification.
Image PatternImage(int model, std::uint8_t seed);
/// Runs the transfer with a CTransferRunner and waits for the worker.
TransferOutcome RunTransfer(const TransferSetup& setup);
/// Requests of the log that start with `command` ('R' or 'W').
std::vector<std::vector<std::uint8_t>> RequestsOf(const TransferOutcome& outcome, char command);
/// Address of a read or write request.
int RequestAddress(const std::vector<std::uint8_t>& request);

} // namespace torvak::test
