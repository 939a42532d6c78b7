#pragma once
// The radio's test-state side: the requests of the factory bench that are not part
// of cloning. The simulator offers every request it does not recognise as a clone
// request to this class.

#include "sim_image.h"
#include "sim_line.h"

namespace torvak::sim {

class CTestModeResponder {
public:
    /// `image` is the radio's memory, `model` its model index, `line` the cable (Peek, ReadByte,
    /// Read, Skip, Write).
    CTestModeResponder(SimImage& image, int model, CSimLine& line);

    /// Called with the line positioned at the first byte of a request that is not a clone
    /// request (line.Peek(0, ...) shows it). Takes the request's bytes and answers it, returning
    /// true; returns false, taking nothing, when the request is not a test-state request either.
    bool Offer();

private:
    SimImage& m_image;
    int m_model;
    CSimLine& m_line;
};

} // namespace torvak::sim
