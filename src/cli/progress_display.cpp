/*
 * Shows the progress of a long operation on stderr in one of three ways, chosen at construction.
 * With quiet it shows nothing. When stderr is a terminal it redraws a bar in place after a
 * carriage return. Otherwise it prints one plain line per ten-percent step. m_shown holds the last
 * percent or step printed, so repeats are skipped. m_lineOpen marks a bar left without its
 * newline, which Finish (also run by the destructor) supplies.
 */
#include "progress_display.h"

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace torvak::cli {

namespace {

constexpr int kBarWidth = 40;
constexpr int kLineStep = 10; ///< percent between two plain lines

} // namespace

CProgressDisplay::CProgressDisplay(std::string label, bool quiet)
    : m_label(std::move(label)), m_quiet(quiet), m_terminal(::isatty(STDERR_FILENO) == 1) {}

CProgressDisplay::~CProgressDisplay() {
    Finish();
}

void CProgressDisplay::Update(int percent) {
    percent = std::clamp(percent, 0, 100);
    if (m_quiet || percent == m_shown)
        return;
    if (m_terminal) {
        // For example, 55% fills 55*40/100 = 22 cells with '#' and pads the other 18 with spaces.
        const int filled = percent * kBarWidth / 100;
        std::fprintf(stderr, "\r%s [%s%s] %3d%%", m_label.c_str(), std::string(filled, '#').c_str(),
                     std::string(kBarWidth - filled, ' ').c_str(), percent);
        std::fflush(stderr);
        m_lineOpen = true;
        m_shown = percent;
        return;
    }
    // Plain lines: one per step reached, so a log stays short.
    const int step = percent == 100 ? 100 : percent / kLineStep * kLineStep;
    if (m_shown >= 0 && step <= m_shown)
        return;
    std::fprintf(stderr, "%s %d%%\n", m_label.c_str(), step);
    m_shown = step;
}

void CProgressDisplay::Finish() {
    if (m_lineOpen) {
        std::fputc('\n', stderr);
        m_lineOpen = false;
    }
}

} // namespace torvak::cli
