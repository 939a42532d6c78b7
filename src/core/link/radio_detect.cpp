#include "radio_detect.h"

#include <cctype>
#include <cstdio>

#include "clone_connect.h"
#include "clone_wire.h"
#include "large_clone.h"
#include "port_search.h"
#include "radio/model_profile.h"
#include "serial.h"
#include "small_clone.h"
#include "transfer_job.h"
#include "transfer_steps.h"
#include "xml/xml_document.h"

namespace torvak {

namespace {

constexpr int kModelCount = 5;

/// The identification block a fresh document of the model carries before a write: the
/// profile's identification and the stamp a write adds. What a transfer compares with it is
/// what the radio must send.
Image ExpectedImage(int modelIndex) {
    Image image{};
    image.fill(0xFF);
    ModelLimits limits;
    XmlDocument noLanguage;
    ApplyModelProfile(kProfileLimits, modelIndex, image, limits, noLanguage);
    StampSmallImage(image, modelIndex, StampDate{});
    StampLargeImage(image, modelIndex, StampDate{});
    return image;
}

bool Cancelled(const DetectRequest& request) {
    return request.cancel != nullptr && request.cancel->load() != 0;
}

/// Ends a session without a block, as a transfer ends one after its last block: the end
/// command and the pause the radio needs before it takes a new handshake. Whatever it answers
/// is dropped.
void EndSession(CSerial& port) {
    port.WriteByte(kSendDelayMs, kEndCommand);
    SleepMs(kEndPauseMs);
    port.PurgeInput();
}

void Keep(DetectResult& into, bool large, const std::uint8_t* ident, int length, int model) {
    into.outcome = model >= 0 ? DetectOutcome::Found : DetectOutcome::UnknownRadio;
    into.modelIndex = model;
    into.largeFamily = large;
    into.identificationLength = length;
    into.identification.fill(0);
    for (int i = 0; i < length; ++i) {
        into.identification[static_cast<std::size_t>(i)] = ident[i];
    }
}

/// The 1 KB family: handshake, then the model command of the preferred model; a radio of the
/// other command's models stays silent, so after a new handshake the other command is tried.
/// True when a radio answered the handshake.
bool ProbeSmall(CSerial& port, int preferredModel, DetectResult& into) {
    port.PurgeInput();
    if (!SmallHandshake(port)) {
        return false;
    }
    const int first = preferredModel == 0 ? 0 : 1;
    const int commands[2] = {first, first == 0 ? 1 : 0};
    std::uint8_t ident[kIdentLength] = {};
    int length = 0;
    for (int i = 0; i < 2; ++i) {
        if (i > 0 && !SmallHandshake(port)) {
            break;
        }
        length = RequestSmallIdentification(port, commands[i], ident);
        if (length == kIdentLength) {
            (void)ExchangeSmallAck(port);
            EndSession(port);
            Keep(into, false, ident, length, ModelOfIdentification(false, commands[i] == 0, ident));
            return true;
        }
        port.PurgeInput();
    }
    Keep(into, false, ident, length, -1);
    return true;
}

/// The 8 KB family: the handshake's answer is the identification. True when anything came.
bool ProbeLarge(CSerial& port, DetectResult& into) {
    port.PurgeInput();
    std::uint8_t ident[kIdentLength] = {};
    const int length = LargeHandshake(port, ident);
    if (length == 0) {
        return false;
    }
    if (length == kIdentLength) {
        EndSession(port);
    }
    Keep(into, true, ident, length,
         length == kIdentLength ? ModelOfIdentification(true, false, ident) : -1);
    return true;
}

/// Both families on an open port, the preferred one first. A known model ends the probe; an
/// answer that names none is kept unless the other family then names a model.
bool ProbePort(CSerial& port, const DetectRequest& request, DetectResult& into) {
    const bool largeFirst = IsLargeModel(request.preferredModel);
    DetectResult best;
    bool answered = false;
    for (int i = 0; i < 2; ++i) {
        if (i > 0 && Cancelled(request)) {
            break;
        }
        DetectResult probe;
        const bool large = (i == 0) == largeFirst;
        const bool got =
            large ? ProbeLarge(port, probe) : ProbeSmall(port, request.preferredModel, probe);
        if (!got) {
            continue;
        }
        if (probe.outcome == DetectOutcome::Found) {
            into = probe;
            return true;
        }
        if (!answered || probe.identificationLength > best.identificationLength) {
            best = probe;
        }
        answered = true;
    }
    if (answered) {
        into = best;
    }
    return answered;
}

} // namespace

bool TransferFailedAtIdentification(const CTransferJob& job) {
    const std::int32_t status = job.m_status.load();
    return status == kStatusReadIdError || status == kStatusWriteIdError ||
           (status == kStatusCommError && job.m_identificationLength < kIdentLength &&
            job.m_progress.load() == 0);
}

int ModelOfIdentification(bool largeFamily, bool answeredModelZero, const std::uint8_t* ident) {
    for (int model = 0; model < kModelCount; ++model) {
        if (IsLargeModel(model) != largeFamily) {
            continue;
        }
        const Image expected = ExpectedImage(model);
        if (largeFamily) {
            if (LargeIdentificationMatches(ident, &expected[kLargeIdentOffset])) {
                return model;
            }
        } else if ((model == 0) == answeredModelZero &&
                   SmallIdentificationMatches(ident, &expected[kSmallIdentOffset], false)) {
            return model;
        }
    }
    return -1;
}

DetectResult DetectRadio(CSerial& port, const DetectRequest& request) {
    DetectResult result;
    port.Close();
    if (request.autoSearch) {
        DetectResult probe;
        const HandshakeFunction handshake = [&request, &probe](CSerial& candidate) {
            return ProbePort(candidate, request, probe);
        };
        const PortSearchResult found =
            SearchPort(port, request.portNumber, handshake, request.cancel);
        port.Close();
        if (found.cancelled) {
            result.outcome = DetectOutcome::Cancelled;
        } else if (found.found) {
            result = probe;
            result.portNumber = found.port;
        }
        return result;
    }
    if (Cancelled(request)) {
        result.outcome = DetectOutcome::Cancelled;
        return result;
    }
    if (!port.Open(request.portNumber)) {
        result.outcome = DetectOutcome::PortError;
        return result;
    }
    if (ProbePort(port, request, result)) {
        result.portNumber = request.portNumber;
    } else if (Cancelled(request)) {
        result.outcome = DetectOutcome::Cancelled;
    }
    port.Close();
    return result;
}

std::string IdentificationText(const DetectResult& result) {
    return IdentificationText(result.identification.data(), result.identificationLength,
                              result.largeFamily);
}

std::string IdentificationText(const std::uint8_t* bytes, int length, bool largeFamily) {
    std::string text;
    std::string printable;
    for (int i = 0; i < length; ++i) {
        const std::uint8_t byte = bytes[i];
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X", byte);
        if (!text.empty()) {
            text += ' ';
        }
        text += hex;
        if (std::isprint(byte) != 0) {
            printable += static_cast<char>(byte);
        }
    }
    if (text.empty()) {
        return "nothing";
    }
    if (largeFamily && !printable.empty()) {
        text += " (\"" + printable + "\")";
    }
    return text;
}

} // namespace torvak
