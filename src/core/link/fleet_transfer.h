#pragma once
// Several radios at once, one link each: every radio has its own port object,
// its own transfer runner and, for each step, its own CTransferJob with its own
// image copy. The radios share nothing while their workers run; the source image
// is only read on the polling thread when a radio's write job is made. The
// polling thread (the CLI's main thread, the GUI's timer) advances each radio to
// its next step (backup read, write, read-back) when its worker has returned, so
// files are saved and images compared on that thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "radio/image.h"
#include "serial.h"
#include "transfer_job.h"
#include "transfer_runner.h"

namespace torvak {

/// One step of a radio's turn.
enum class FleetStep {
    Backup, ///< read the radio before writing (the caller keeps the image)
    Write,  ///< write the source image
    Verify, ///< read the radio back and compare the bytes the write sent
    Read    ///< read the radio (the caller keeps the image)
};

/// Where a radio stands.
enum class FleetOutcome {
    Waiting,   ///< not started
    Running,   ///< a step is under way
    Succeeded, ///< every step done
    Failed,    ///< a step failed; the other radios went on
    Cancelled  ///< stopped by Cancel at a block boundary (or before its next step)
};

/// What the polling thread sees of one radio.
struct FleetRadioState {
    int portNumber = 0;
    int modelIndex = 0;
    FleetOutcome outcome = FleetOutcome::Waiting;
    std::size_t stepIndex = 0;             ///< the step under way (or that failed)
    FleetStep step = FleetStep::Write;     ///< that step
    int progress = 0;                      ///< percent of that step
    std::int32_t failStatus = kStatusIdle; ///< the transfer status that ended a failed step
    std::string failText;                  ///< why it failed, one line
    int differences = -1;                  ///< Verify: bytes read back that differ
    int firstDifference = -1;              ///< Verify: the lowest such offset, -1 none
    bool written = false;                  ///< the Write step completed
    PortError portError = PortError::None; ///< status 1: why the port did not open
    /// The identification the radio sent at its latest handshake (as it came).
    std::array<std::uint8_t, 8> identification{};
    int identificationLength = 0;
};

/// One line for a failed transfer status (1, 3, 5, 8).
std::string FleetStatusText(std::int32_t status, FleetStep step);

class CFleetTransfer {
public:
    /// Called on the polling thread when a Backup or Read step has the radio's image; returns
    /// "" when the image was kept, else why not (the radio then fails before its next step).
    using ImageHandler =
        std::function<std::string(std::size_t radio, FleetStep step, const Image& image)>;

    /// `steps` run in order on every radio; `source` is the (prepared) image a Write sends.
    CFleetTransfer(std::vector<FleetStep> steps, const Image& source, bool skipIdentification);
    /// Cancels and waits for every worker (closing no port another object owns).
    ~CFleetTransfer();
    CFleetTransfer(const CFleetTransfer&) = delete;
    CFleetTransfer& operator=(const CFleetTransfer&) = delete;

    /// Adds a radio on `portNumber` (opened without a search) of `modelIndex`; a read step
    /// starts from `readBase` (a fresh document's image of the model, which carries the
    /// identification the read checks). With `autoSearch` the first step searches every port
    /// from `portNumber` on and the later steps use the port it found (State().portNumber).
    /// Returns its index. Only before Start.
    std::size_t AddRadio(int portNumber, int modelIndex, const Image& readBase,
                         bool autoSearch = false);

    /// Starts the first step on every radio.
    void Start();
    /// Advances every radio whose worker has returned; true while any radio is still running.
    bool Poll(const ImageHandler& onImage);
    /// Asks every running worker to stop at its next block boundary; no new step starts.
    void Cancel();
    /// Waits until every worker has returned (after Cancel, or at the end).
    void Wait();

    std::size_t Count() const { return m_radios.size(); }
    const FleetRadioState& State(std::size_t radio) const { return m_radios[radio]->state; }
    bool CancelRequested() const { return m_cancelled; }

private:
    struct Radio {
        FleetRadioState state;
        Image readBase{};
        Image sent{};            ///< what the write step sent, for the read-back comparison
        bool autoSearch = false; ///< the next step searches the ports
        std::unique_ptr<CSerial> port;
        std::unique_ptr<CTransferRunner> runner;
        std::shared_ptr<CTransferJob> job;
    };

    void StartStep(Radio& radio);
    void FinishStep(std::size_t index, const ImageHandler& onImage);
    void Fail(Radio& radio, std::int32_t status, const std::string& text);

    std::vector<FleetStep> m_steps;
    Image m_source{};
    bool m_skipIdentification = false;
    bool m_cancelled = false;
    std::vector<std::unique_ptr<Radio>> m_radios;
};

} // namespace torvak
