/*
 * Shows the progress of several radios on stderr in one of two modes chosen at construction. On a
 * terminal Update only records each line's state and Flush redraws all lines in place with ANSI
 * escapes; otherwise Update itself prints a plain line at each new ten-percent mark and Flush does
 * nothing. Lines are indexed in label order.
 */
#include "fleet_progress.h"

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace torvak::cli {

namespace {

constexpr int kBarWidth = 30;
constexpr int kLineStep = 10;

} // namespace

// Labels are padded to the widest one so the bars line up.
CFleetProgress::CFleetProgress(std::vector<std::string> labels, bool quiet)
    : m_quiet(quiet), m_terminal(::isatty(STDERR_FILENO) == 1) {
    for (std::string& label : labels) {
        m_labelWidth = std::max(m_labelWidth, label.size());
        Line line;
        line.label = std::move(label);
        m_lines.push_back(std::move(line));
    }
}

// A result text replaces the bar and -1 (never updated) shows "waiting"; e.g. 45 percent fills
// 45*30/100 = 13 of 30 cells.
std::string CFleetProgress::Render(const Line& line) const {
    std::string text = line.label + std::string(m_labelWidth - line.label.size(), ' ') + "  ";
    if (!line.text.empty())
        return text + line.text;
    if (line.percent < 0)
        return text + "waiting";
    const int filled = line.percent * kBarWidth / 100;
    char percent[16];
    std::snprintf(percent, sizeof percent, "%3d%%", line.percent);
    return text + line.step + std::string(8 - std::min<std::size_t>(8, line.step.size()), ' ') +
           "[" + std::string(filled, '#') + std::string(kBarWidth - filled, ' ') + "] " + percent;
}

void CFleetProgress::Update(std::size_t index, const std::string& step, int percent,
                            const std::string& text) {
    if (m_quiet || index >= m_lines.size())
        return;
    Line& line = m_lines[index];
    percent = std::clamp(percent, 0, 100);
    // Unchanged values return without marking the line dirty, so Flush skips a redraw when nothing
    // moved.
    if (line.step == step && line.percent == percent && line.text == text)
        return;
    line.step = step;
    line.percent = percent;
    line.text = text;
    m_dirty = true;
    // On a terminal drawing waits for Flush; a result text is never printed as a plain line.
    if (m_terminal || !text.empty())
        return;
    // Plain lines: each ten-percent mark of each step once, so a log stays short.
    const int mark = percent == 100 ? 100 : percent / kLineStep * kLineStep;
    if (line.printedName == step && mark <= line.printedStep)
        return;
    std::fprintf(stderr, "%s: %s %d%%\n", line.label.c_str(), step.c_str(), mark);
    line.printedName = step;
    line.printedStep = mark;
}

void CFleetProgress::Flush() {
    if (m_quiet || !m_terminal || !m_dirty)
        return;
    // After the first draw the cursor moves up one line per radio and each line is cleared before
    // it is rewritten, so the block is overwritten in place.
    if (m_drawn)
        std::fprintf(stderr, "\033[%zuA", m_lines.size());
    for (const Line& line : m_lines)
        std::fprintf(stderr, "\r\033[K%s\n", Render(line).c_str());
    std::fflush(stderr);
    m_drawn = true;
    m_dirty = false;
}

} // namespace torvak::cli
