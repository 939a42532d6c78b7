#pragma once
// The row types of the alignment grid: what each row shows per point column,
// the range its in-place editor allows, and where an edited value is stored.

#include <optional>
#include <string>

#include "radio/image.h"

namespace torvak {

/// Row types as the language file's "item" keys give them in their "data" attribute.
enum AlignRowType : int {
    kRowBattery = 1,   ///< btt_adj, battery calibration
    kRowFrequency = 2, ///< freq_adj, reference frequency calibration
    kRowBlank3 = 3,    ///< no values
    kRowBlank4 = 4,    ///< no values
    kRowHighPower = 5, ///< TX_PWR_HI per point, high power adjust
    kRowLowPower = 6,  ///< TX_PWR_LOW per point, low power adjust
    kRowSquelch = 7,   ///< RX_SQL per point, receive adjust
};

/// Limits of a cell's in-place editor.
struct EditRange {
    int minimum = 0;
    int maximum = 0;
    int digits = 0; ///< 5 when the maximum exceeds 255, otherwise 3
    bool operator==(const EditRange&) const = default;
};

/// True for the types a cell click acts on (1, 2, 5, 6, 7).
bool IsActiveRowType(int rowType);

/// The text of point column `point` (1, 2, ...) of a row: "%d" of the value (the battery and
/// frequency rows show their word in every column); nothing for types that leave their cells as
/// they are (3, 4, unknown) or a per-point row's column outside 1..16.
std::optional<std::string> RowCellText(const TestModeBlock& block, int rowType, int point);

/// The in-place editor's range for the row type; nothing for rows that cannot be edited.
std::optional<EditRange> RowEditRange(int rowType, int modelIndex);

/// Stores an edited value (bytes keep the low 8 bits). False when the row type or point
/// takes no value.
bool StoreRowValue(TestModeBlock& block, int rowType, int point, int value);

/// The value a cell of the row shows (as RowCellText, as a number).
std::optional<int> RowValue(const TestModeBlock& block, int rowType, int point);

} // namespace torvak
