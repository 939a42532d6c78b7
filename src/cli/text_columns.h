#pragma once
// Listings in columns (channels, the alignment grid): every cell escaped for the terminal and
// padded by its length in characters.

#include <string>
#include <vector>

namespace torvak::cli {

enum class ColumnAlign {
    Left,              ///< every column left-aligned, two blanks apart
    FirstLeftRestRight ///< the labels left, the values after them right-aligned
};

/// The rows as lines of aligned columns, each line ended with "\n" and without trailing blanks.
std::string ColumnsText(const std::vector<std::vector<std::string>>& rows, ColumnAlign align);

} // namespace torvak::cli
