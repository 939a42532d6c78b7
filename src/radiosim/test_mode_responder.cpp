#include "test_mode_responder.h"

namespace torvak::sim {

CTestModeResponder::CTestModeResponder(SimImage& image, int model, CSimLine& line)
    : m_image(image), m_model(model), m_line(line) {}

bool CTestModeResponder::Offer() {
    (void)m_image;
    (void)m_model;
    (void)m_line;
    return false;
}

} // namespace torvak::sim
