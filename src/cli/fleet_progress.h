#pragma once
// Progress of several radios at once on stderr: on a terminal one line per radio,
// redrawn in place; otherwise a plain "<radio>: Writing 40%" line whenever a radio
// reaches the next ten percent of a step; nothing with --quiet.

#include <string>
#include <vector>

namespace torvak::cli {

class CFleetProgress {
public:
    /// One line per label ("COM33 (/dev/ttyUSB0)").
    CFleetProgress(std::vector<std::string> labels, bool quiet);
    CFleetProgress(const CFleetProgress&) = delete;
    CFleetProgress& operator=(const CFleetProgress&) = delete;

    /// Radio `index` is at `percent` of the step called `step` ("Writing"); a `step` of "" with
    /// `text` set shows that text instead of a bar (a result).
    void Update(std::size_t index, const std::string& step, int percent,
                const std::string& text = std::string());
    /// Draws what changed since the last call (terminal only).
    void Flush();

private:
    struct Line {
        std::string label;
        std::string step;
        int percent = -1;
        std::string text;
        int printedStep = -1; ///< plain lines: the last ten-percent mark printed
        std::string printedName;
    };
    std::string Render(const Line& line) const;

    std::vector<Line> m_lines;
    bool m_quiet = false;
    bool m_terminal = false;
    bool m_drawn = false;
    bool m_dirty = false;
    std::size_t m_labelWidth = 0;
};

} // namespace torvak::cli
