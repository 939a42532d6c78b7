#pragma once
// Progress of a long operation on stderr: a bar redrawn in place when stderr is
// a terminal, plain "NN%" lines every ten percent otherwise (logs, pipes), and
// nothing at all with --quiet.

#include <string>

namespace torvak::cli {

class CProgressDisplay {
public:
    /// `label` leads the bar ("Reading"); `quiet` silences everything.
    CProgressDisplay(std::string label, bool quiet);
    /// Ends a bar that is still on the line.
    ~CProgressDisplay();
    CProgressDisplay(const CProgressDisplay&) = delete;
    CProgressDisplay& operator=(const CProgressDisplay&) = delete;

    /// Shows `percent` (0..100) when it differs from what is shown.
    void Update(int percent);
    /// Finishes the line of a bar (call before printing anything else).
    void Finish();

private:
    std::string m_label;
    bool m_quiet = false;
    bool m_terminal = false;
    bool m_lineOpen = false;
    int m_shown = -1;
};

} // namespace torvak::cli
