/*
 * Maps alignment-grid row types onto TestModeBlock fields. RowValue and RowCellText read a cell,
 * RowEditRange gives each family's editor limits, and StoreRowValue writes an edited value back.
 * The battery and frequency rows address the block's two words whatever the column. The power and
 * squelch rows address one byte per 1-based point through PointField.
 */
#include "testmode/alignment_rows.h"

namespace torvak {

namespace {

bool IsPoint(int point) {
    return point >= 1 && point <= kAlignPoints;
}

// `point` is 1-based and the callers check it first. The result is null for row types without
// per-point bytes: battery, frequency, the blank rows and unknown types.
std::uint8_t* PointField(TestModeBlock& block, int rowType, int point) {
    auto p = static_cast<std::size_t>(point - 1);
    switch (rowType) {
    case kRowHighPower:
        return &block.txPwrHi[p];
    case kRowLowPower:
        return &block.txPwrLow[p];
    case kRowSquelch:
        return &block.rxSql[p];
    default:
        return nullptr;
    }
}

// The digit count follows the maximum: Range(8900, 10900) gives 5 digits, Range(0, 255) gives 3.
EditRange Range(int minimum, int maximum) {
    return EditRange{minimum, maximum, maximum > 255 ? 5 : 3};
}

} // namespace

bool IsActiveRowType(int rowType) {
    switch (rowType) {
    case kRowBattery:
    case kRowFrequency:
    case kRowHighPower:
    case kRowLowPower:
    case kRowSquelch:
        return true;
    default:
        return false;
    }
}

std::optional<int> RowValue(const TestModeBlock& block, int rowType, int point) {
    // The two words are one value per radio, shown in every point column however many
    // the grid has; the per-point rows only have points 1..16.
    if (point < 1)
        return std::nullopt;
    if (rowType == kRowBattery)
        return block.bttAdj;
    if (rowType == kRowFrequency)
        return block.freqAdj;
    if (!IsPoint(point))
        return std::nullopt;
    // PointField needs a mutable block, so the const read goes through a local copy.
    TestModeBlock copy = block;
    if (std::uint8_t* field = PointField(copy, rowType, point))
        return *field;
    return std::nullopt;
}

std::optional<std::string> RowCellText(const TestModeBlock& block, int rowType, int point) {
    if (auto value = RowValue(block, rowType, point))
        return std::to_string(*value);
    return std::nullopt;
}

std::optional<EditRange> RowEditRange(int rowType, int modelIndex) {
    const bool large = IsLargeModel(modelIndex);
    switch (rowType) {
    case kRowBattery:
        return Range(8900, 10900);
    case kRowFrequency:
        // The 1 KB family allows only 400 either side of the default 22656; the 8 KB family allows
        // a much wider span.
        return large ? Range(11000, 25000) : Range(22256, 23056);
    case kRowHighPower:
    case kRowLowPower:
        return large ? Range(20, 250) : Range(0, 255);
    case kRowSquelch:
        // Range(0, 0) lets a 1 KB radio's squelch cells hold only 0, as that family stores no
        // squelch points.
        return large ? Range(0, 255) : Range(0, 0);
    default:
        return std::nullopt;
    }
}

bool StoreRowValue(TestModeBlock& block, int rowType, int point, int value) {
    if (point < 1)
        return false;
    if (rowType == kRowBattery) {
        // No range check here: the cast keeps the low 16 bits, so 70000 would store 4464.
        block.bttAdj = static_cast<std::uint16_t>(value);
        return true;
    }
    if (rowType == kRowFrequency) {
        block.freqAdj = static_cast<std::uint16_t>(value);
        return true;
    }
    if (!IsPoint(point))
        return false;
    // A byte keeps the low 8 bits, so 300 would store 44; battery, frequency and blank types never
    // reach here with a field.
    if (std::uint8_t* field = PointField(block, rowType, point)) {
        *field = static_cast<std::uint8_t>(value);
        return true;
    }
    return false;
}

} // namespace torvak
