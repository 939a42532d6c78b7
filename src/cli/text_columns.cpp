/*
 * Lays out rows of cells as text columns. Each cell is escaped for display, and each column gets
 * the width of its longest cell in display characters. Cells are padded to that width and joined
 * by two blanks. Rows may hold different numbers of cells.
 */
#include "text_columns.h"

#include <algorithm>

#include "util/display_text.h"

namespace torvak::cli {

std::string ColumnsText(const std::vector<std::vector<std::string>>& rows, ColumnAlign align) {
    std::vector<std::vector<std::string>> shown;
    std::vector<std::size_t> widths;
    for (const auto& row : rows) {
        std::vector<std::string> cells;
        for (const std::string& cell : row)
            cells.push_back(EscapeForDisplay(cell));
        widths.resize(std::max(widths.size(), cells.size()), 0);
        for (std::size_t i = 0; i < cells.size(); ++i)
            widths[i] = std::max(widths[i], DisplayLength(cells[i]));
        shown.push_back(std::move(cells));
    }
    std::string text;
    for (const auto& row : shown) {
        std::string line;
        for (std::size_t i = 0; i < row.size(); ++i) {
            // The padding counts display length, not bytes: in a column holding "ab" and "abcd",
            // "ab" gets two blanks, placed before it when the column is right-aligned.
            const std::string pad(widths[i] - DisplayLength(row[i]), ' ');
            if (i > 0)
                line += "  ";
            const bool right = align == ColumnAlign::FirstLeftRestRight && i > 0;
            line += right ? pad + row[i] : row[i] + pad;
        }
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        text += line + "\n";
    }
    return text;
}

} // namespace torvak::cli
