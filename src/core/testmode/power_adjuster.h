#pragma once
// CPowerAdjuster: the power dialog's logic. Every scroll step moves the value,
// sends it to the radio with WritePower and waits for the radio to settle.

#include <string>

namespace torvak {

class CAlignmentOperator;
struct TestLinkContext;

/// Scroll bar actions the power dialog reacts to.
enum class ScrollAction {
    LineLeft,
    LineRight,
    PageLeft,
    PageRight,
    ThumbTrack, ///< the thumb was dragged to a position
    Other,      ///< anything else: no change, nothing sent
};

class CPowerAdjuster {
public:
    /// Pause after each power write, for the radio to settle.
    static constexpr int kSettleMs = 200;

    /// `titleKey` is the "DLG_WR" key of the caption ("s_hipower" or "s_lopower"); the value is
    /// what the radio reported. WritePower goes to the slot the last power read selected.
    CPowerAdjuster(TestLinkContext& link, CAlignmentOperator& op, std::string titleKey, int minimum,
                   int maximum, int value);

    const std::string& TitleKey() const { return m_titleKey; }
    int Minimum() const { return m_minimum; }
    int Maximum() const { return m_maximum; }
    int Value() const { return m_value; }
    /// True once Close has run.
    bool Closed() const { return m_closed; }

    /// Applies a scroll action (`thumbPosition` for ThumbTrack). Every action but Other sets the
    /// value, sends it with WritePower (a failure shows the communication error) and waits
    /// kSettleMs. Returns true when the radio acknowledged the value.
    bool Scroll(ScrollAction action, int thumbPosition = 0);
    /// The dialog's Cancel: LeaveTest (the port is closed afterwards).
    void Close();

private:
    TestLinkContext& m_link;
    CAlignmentOperator& m_op;
    std::string m_titleKey;
    int m_minimum;
    int m_maximum;
    int m_value;
    bool m_closed = false;
};

} // namespace torvak
