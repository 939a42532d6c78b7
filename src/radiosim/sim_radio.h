#pragma once
// The radio's clone side, written from the wire formats: handshakes, the model
// command, identification replies, read and write requests, acknowledges and the
// end command, with the configured fault injected.

#include <cstdint>
#include <vector>

#include "sim_image.h"
#include "sim_line.h"
#include "sim_options.h"

namespace torvak::sim {

class CSimRadio {
public:
    CSimRadio(SimImage& image, int model, const SimFault& fault, CSimLine& line);

    /// Called with the line at the first byte of a request. Takes and answers it when it is a
    /// clone request of this radio's family and returns true; otherwise takes nothing.
    bool HandleCloneRequest();

    /// True once the configured hang-up has happened.
    bool HasHungUp() const { return m_hungUp; }

private:
    bool MatchAhead(const char* text, int timeoutMs);
    void Reply(std::vector<std::uint8_t> bytes, int block);
    bool FaultAt(FaultKind kind, int block) const;
    std::vector<std::uint8_t> Identification(bool reversed) const;
    void StartSession();
    void AnswerRead();
    void AnswerWrite();

    SimImage& m_image;
    int m_model;
    SimFault m_fault;
    CSimLine& m_line;
    int m_nextBlock = 0;  ///< number of the next read or write request since the handshake
    int m_lastBlock = -1; ///< block whose acknowledge exchange may follow
    bool m_hungUp = false;
};

} // namespace torvak::sim
