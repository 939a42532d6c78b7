#pragma once
// The radio's test-state side: the requests of the factory bench that are not part
// of cloning. The simulator offers every request it does not recognise as a clone
// request to this class.
//
// What the simulated radio does in its test state:
//   1 KB radios   "EDDLSYU" (0x45 ...) enters the test state: 0x16
//                 "fWNQKKP" (0x66 ...) starts leaving it: 0x06
//                 "Nc"                 prepares a power write: 0x06
//   both          "NR" / "NS"          low / high power value: 5 bytes 'W' 03 F8|F9 01 value,
//                                      then takes the host's acknowledge 0x06
//                 "NH"                 information text "FW:..\r\nBA:<volts>V\r\nCH:<n>\r\n", 0
//                 "N0"                 flips the radio's toggle state (starts at 1): state, 0x06
//                 "NU"                 leaves the test state, no answer
//                 'x' hi lo n data     stores n bytes at hi:lo: 0x06 (0x15 outside the memory)
//   8 KB radios   "N" 03 c             selects channel c: 0x06
// The power values are memory bytes 0x3F8 (low) and 0x3F9 (high), the places the clone
// side's one-byte write request reaches. The reported battery voltage follows the btt_adj
// word, so a calibration changes what the radio reports afterwards. The radio starts on
// channel 2.
//
// Faults (--fault, numbered by the test-state requests in the order they come): short-reply:k
// drops the last byte of reply k (a test write is then neither stored nor acknowledged),
// bad-ack:k answers 0x15 instead of 0x06 and sticks the toggle state from request k on,
// garbage[:k] puts junk in front of replies, slow:ms[:k] delays them, silence mutes the radio,
// no-firmware leaves the "FW:" field out of the information text.

#include <cstdint>
#include <vector>

#include "sim_image.h"
#include "sim_line.h"
#include "sim_options.h"

namespace torvak::sim {

class CTestModeResponder {
public:
    /// `image` is the radio's memory, `model` its model index, `line` the cable (Peek, ReadByte,
    /// Read, Skip, Write); `fault` is injected into the test-state replies, numbered from 0 in
    /// the order the requests come.
    CTestModeResponder(SimImage& image, int model, CSimLine& line, const SimFault& fault = {});

    /// Called with the line positioned at the first byte of a request that is not a clone
    /// request (line.Peek(0, ...) shows it). Takes the request's bytes and answers it, returning
    /// true; returns false, taking nothing, when the request is not a test-state request either.
    bool Offer();

    /// Battery voltage the radio reports, in millivolts (follows the btt_adj word).
    int ReportedMillivolts() const;

private:
    bool MatchAhead(const char* text, std::size_t length);
    bool FaultAt(FaultKind kind) const;
    /// Sends a reply with the fault of the current request applied.
    void Reply(std::vector<std::uint8_t> bytes);
    std::uint8_t Ack() const;
    void AnswerPower(bool high);
    void AnswerInfo();
    void AnswerToggle();
    void AnswerChannel();
    void AnswerTestWrite();

    SimImage& m_image;
    int m_model;
    CSimLine& m_line;
    SimFault m_fault;
    int m_request = -1;    ///< number of the request being answered
    int m_toggle = 1;      ///< toggle state flipped by "N0"
    int m_channel = 2;     ///< the radio's channel, reported as "CH:"
    bool m_inTest = false; ///< entered the test state and not left it yet
};

} // namespace torvak::sim
