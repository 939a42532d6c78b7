/*
 * Holds the power dialog's value between minimum and maximum and turns each scroll action into a
 * new value for the radio. Scroll stores the value in both m_value and the link's powerValue
 * before TestCommand sends WritePower, then always pauses kSettleMs. Close sends LeaveTest and
 * marks the adjuster closed.
 */
#include "testmode/power_adjuster.h"

#include <algorithm>

#include "link/serial.h"
#include "testmode/alignment_operator.h"
#include "testmode/test_link.h"

namespace torvak {

namespace {
constexpr int kPageStep = 10;
} // namespace

// A maximum below the minimum is raised to it, so the std::clamp and bound checks in Scroll never
// see an empty range.
CPowerAdjuster::CPowerAdjuster(TestLinkContext& link, CAlignmentOperator& op, std::string titleKey,
                               int minimum, int maximum, int value)
    : m_link(link), m_op(op), m_titleKey(std::move(titleKey)), m_minimum(minimum),
      m_maximum(std::max(minimum, maximum)), m_value(value) {}

bool CPowerAdjuster::Scroll(ScrollAction action, int thumbPosition) {
    int value = m_value;
    switch (action) {
    case ScrollAction::LineLeft:
        value = value > m_minimum ? value - 1 : m_minimum;
        break;
    case ScrollAction::LineRight:
        value = value < m_maximum ? value + 1 : m_maximum;
        break;
    case ScrollAction::PageLeft:
        value = std::max(value - kPageStep, m_minimum);
        break;
    case ScrollAction::PageRight:
        // Page steps move by 10 and stop at the bounds; at 245 with maximum 250, PageRight gives
        // 250.
        value = value + kPageStep < m_maximum ? value + kPageStep : m_maximum;
        break;
    case ScrollAction::ThumbTrack:
        // The bar never reports a position outside its range; a caller might.
        value = std::clamp(thumbPosition, m_minimum, m_maximum);
        break;
    case ScrollAction::Other:
    default:
        return false;
    }
    // The new value is kept and handed to the link even when the send then fails, so the dialog
    // keeps the scrolled position.
    m_value = value;
    m_link.powerValue = value;
    const bool sent = TestCommand(TestCode::WritePower, m_link) == 1;
    if (!sent)
        m_op.ShowMessage(AlignMessage::CommError);
    // The pause follows failed sends too, so every handled action takes at least kSettleMs.
    SleepMs(kSettleMs);
    return sent;
}

void CPowerAdjuster::Close() {
    TestCommand(TestCode::LeaveTest, m_link);
    m_closed = true;
}

} // namespace torvak
