#pragma once
// Finding out which radio is on the cable: each family's handshake in turn (the
// configured model's family first), the identification the radio sends, and the
// session ended the way the protocol ends one, without a block read or written.

#include <array>
#include <atomic>
#include <cstdint>
#include <string>

namespace torvak {

class CSerial;
class CTransferJob;

/// What a detection found.
enum class DetectOutcome {
    Found,        ///< a radio answered with the identification of a known model
    UnknownRadio, ///< a radio answered a handshake, but its identification names no model
    NoAnswer,     ///< nothing answered either handshake
    PortError,    ///< automatic search off and the port did not open (CSerial::LastError says why)
    Cancelled     ///< the cancel request stopped the search
};

/// Where and how to look.
struct DetectRequest {
    int preferredModel = 0; ///< the configured model: its family's handshake goes first
    bool autoSearch = false;
    int portNumber = 1; ///< the port to open, or the first candidate of the search
    /// Nonzero stops the search before the next candidate (and a probe before its next family).
    const std::atomic<std::int32_t>* cancel = nullptr;
};

/// The answer. The port is closed again whatever the outcome.
struct DetectResult {
    DetectOutcome outcome = DetectOutcome::NoAnswer;
    int modelIndex = -1;      ///< Found: 0..4
    bool largeFamily = false; ///< Found or UnknownRadio: the 8 KB family's handshake answered
    /// Found or UnknownRadio: the bytes the radio sent as its identification, as they came
    /// (a 1 KB radio sends its identification back to front).
    std::array<std::uint8_t, 8> identification{};
    int identificationLength = 0; ///< how many of them came (8 unless the reply was short)
    int portNumber = 0;           ///< the port the radio answered on (0 when none did)
};

/// Opens the request's port (or searches every port) with the radio's line settings and asks
/// whichever radio is there what it is. A port with nothing on it costs the two handshakes'
/// time-outs. Runs on the calling thread; `port` is closed at the end.
DetectResult DetectRadio(CSerial& port, const DetectRequest& request);

/// True when a finished transfer failed before any block because the radio did not take the
/// model's handshake or identification (status 5 or 8, or status 3 before an identification
/// came): the radio may be another model, which DetectRadio on the same port can name.
bool TransferFailedAtIdentification(const CTransferJob& job);

/// The model whose transfer would accept `ident` from a radio of that family (the comparison a
/// read makes), or -1. For the 1 KB family `answeredModelZero` tells which model command the
/// radio answered: model 0's "M", or "N" of models 1 and 2.
int ModelOfIdentification(bool largeFamily, bool answeredModelZero, const std::uint8_t* ident);

/// The identification bytes in hexadecimal ("56 52 2D 33 31 37 39 FF"), followed for the 8 KB
/// family by its printable text in quotes ("VR-3179").
std::string IdentificationText(const DetectResult& result);
/// The same for `length` bytes a radio of that family sent; "nothing" when none came.
std::string IdentificationText(const std::uint8_t* bytes, int length, bool largeFamily);

} // namespace torvak
