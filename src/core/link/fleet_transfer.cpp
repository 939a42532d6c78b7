/*
 * Runs a list of clone steps on several radios side by side, each through its own port, runner and
 * per-step CTransferJob. Start launches step 0 on every waiting radio. The caller then calls Poll
 * repeatedly, and for each radio whose worker has returned, FinishStep reads the job's result,
 * passes read images to the caller's handler, keeps the written image for Verify and goes straight
 * on to StartStep for the next step. Cancel sets a flag of its own and each job's cancel flag, so
 * running workers stop at a block boundary and no further step starts.
 */
#include "fleet_transfer.h"

#include <cstdio>

#include "link/image_compare.h"
#include "serial.h"

namespace torvak {

// Idle means the worker stopped without a result, which during a Write can leave the radio half
// written; any status not named here gets the generic line.
std::string FleetStatusText(std::int32_t status, FleetStep step) {
    switch (status) {
    case kStatusPortError:
        return "the port cannot be opened";
    case kStatusCommError:
        return "no answer, or a short or wrong reply";
    case kStatusReadIdError:
    case kStatusWriteIdError:
        return "wrong radio identification (another model?)";
    case kStatusIdle:
        return step == FleetStep::Write ? "stopped; the radio may hold a partial write" : "stopped";
    default:
        return "the transfer ended without a result";
    }
}

CFleetTransfer::CFleetTransfer(std::vector<FleetStep> steps, const Image& source,
                               bool skipIdentification)
    : m_steps(std::move(steps)), m_source(source), m_skipIdentification(skipIdentification) {}

// Cancel comes first so that workers stop at their next block boundary; Wait then joins them
// before the ports and runners they use are destroyed.
CFleetTransfer::~CFleetTransfer() {
    Cancel();
    Wait();
}

// The returned index is the one Poll later passes to the image handler and the one State takes.
std::size_t CFleetTransfer::AddRadio(int portNumber, int modelIndex, const Image& readBase,
                                     bool autoSearch) {
    auto radio = std::make_unique<Radio>();
    radio->autoSearch = autoSearch;
    radio->state.portNumber = portNumber;
    radio->state.modelIndex = modelIndex;
    radio->readBase = readBase;
    radio->port = std::make_unique<CSerial>();
    radio->runner = std::make_unique<CTransferRunner>();
    m_radios.push_back(std::move(radio));
    return m_radios.size() - 1;
}

void CFleetTransfer::Start() {
    for (auto& radio : m_radios) {
        if (radio->state.outcome == FleetOutcome::Waiting) {
            radio->state.stepIndex = 0;
            StartStep(*radio);
        }
    }
}

// Start calls this for step 0 and FinishStep calls it for each later step, so a cancel between
// steps ends the radio as Cancelled and an index past the last step ends it as Succeeded. A Write
// job is given the shared source image, a read job the radio's readBase.
void CFleetTransfer::StartStep(Radio& radio) {
    FleetRadioState& state = radio.state;
    if (m_cancelled) {
        state.outcome = FleetOutcome::Cancelled;
        return;
    }
    if (state.stepIndex >= m_steps.size()) {
        state.outcome = FleetOutcome::Succeeded;
        return;
    }
    state.step = m_steps[state.stepIndex];
    state.progress = 0;
    auto job = std::make_shared<CTransferJob>();
    job->m_port = radio.port.get();
    job->m_direction = state.step == FleetStep::Write ? kDirectionWrite : kDirectionRead;
    job->m_skipIdentification = m_skipIdentification ? 1 : 0;
    job->m_autoSearch = radio.autoSearch ? 1 : 0;
    job->m_portNumber = state.portNumber;
    job->m_modelIndex = state.modelIndex;
    job->m_image = state.step == FleetStep::Write ? m_source : radio.readBase;
    radio.job = job;
    // A runner that refuses the job leaves the radio Failed with the idle status, never Running.
    if (radio.runner->Start(job) != CTransferRunner::StartResult::Started) {
        Fail(radio, kStatusIdle,
             "model " + std::to_string(state.modelIndex) + " has no clone protocol");
        return;
    }
    state.outcome = FleetOutcome::Running;
}

void CFleetTransfer::Fail(Radio& radio, std::int32_t status, const std::string& text) {
    radio.state.outcome = FleetOutcome::Failed;
    radio.state.failStatus = status;
    radio.state.failText = text;
}

void CFleetTransfer::FinishStep(std::size_t index, const ImageHandler& onImage) {
    Radio& radio = *m_radios[index];
    FleetRadioState& state = radio.state;
    radio.runner->Wait(); // the worker has returned; its job is ours alone now
    radio.port->Close();
    const CTransferJob& job = *radio.job;
    if (job.m_identificationLength > 0) {
        state.identification = job.m_identification;
        state.identificationLength = job.m_identificationLength;
    }
    // Only a non-final status seen after Cancel counts as a cancel, so an error the worker did
    // report still fails the radio during a cancel.
    const std::int32_t status = job.m_status.load();
    const bool done = status == kStatusReadDone || status == kStatusWriteDone;
    if (!done) {
        if (status == kStatusPortError) {
            state.portError = radio.port->LastError();
        }
        if (!IsFinalStatus(status) && m_cancelled) {
            state.outcome = FleetOutcome::Cancelled;
            state.failText = FleetStatusText(kStatusIdle, state.step);
            return;
        }
        Fail(radio, status, FleetStatusText(status, state.step));
        return;
    }
    state.progress = 100;
    if (radio.autoSearch) {
        // The radio answered here: the later steps talk to it on this port only.
        state.portNumber = job.m_portNumber.load();
        radio.autoSearch = false;
    }
    switch (state.step) {
    case FleetStep::Backup:
    case FleetStep::Read:
        if (onImage) {
            const std::string refused = onImage(index, state.step, job.m_image);
            if (!refused.empty()) {
                Fail(radio, kStatusIdle, refused);
                return;
            }
        }
        break;
    case FleetStep::Write:
        radio.sent = job.m_image;
        state.written = true;
        break;
    // Only the ranges a clone write of this model sends are compared against what the earlier
    // Write step left in sent.
    case FleetStep::Verify: {
        const auto differences =
            CompareImages(radio.sent, job.m_image, CloneWriteRanges(state.modelIndex));
        state.differences = static_cast<int>(differences.size());
        if (!differences.empty()) {
            state.firstDifference = differences.front().offset;
            char first[8];
            // A first difference at 0x31B prints as "0x031B", six characters that fit the
            // eight-byte buffer with its terminator.
            std::snprintf(first, sizeof first, "0x%04X", differences.front().offset);
            Fail(radio, kStatusIdle,
                 "verify: " + std::to_string(differences.size()) +
                     " bytes read back differ from what was written, the first at " + first);
            return;
        }
        break;
    }
    }
    ++state.stepIndex;
    StartStep(radio);
}

bool CFleetTransfer::Poll(const ImageHandler& onImage) {
    bool busy = false;
    for (std::size_t i = 0; i < m_radios.size(); ++i) {
        Radio& radio = *m_radios[i];
        if (radio.state.outcome != FleetOutcome::Running) {
            continue;
        }
        if (radio.runner->IsRunning()) {
            radio.state.progress = radio.job->m_progress.load();
            busy = true;
            continue;
        }
        FinishStep(i, onImage);
        // FinishStep may already have started the radio's next step, which keeps the fleet busy.
        busy = busy || radio.state.outcome == FleetOutcome::Running;
    }
    return busy;
}

void CFleetTransfer::Cancel() {
    m_cancelled = true;
    for (auto& radio : m_radios) {
        if (radio->job) {
            radio->job->m_cancel.store(1);
        }
    }
}

void CFleetTransfer::Wait() {
    for (auto& radio : m_radios) {
        radio->runner->Wait();
    }
}

} // namespace torvak
