#pragma once
// The image positions that more than one module reads or stamps: the programming date,
// the identification block and the current channel. Each has its home here and nowhere
// else. Fields that belong to one module stay with it (the settings in
// settings/settings_layout.h, the channel tables in radio/channel_records.h, the alignment
// area in testmode/alignment_map.h).

#include "radio/image.h"

namespace torvak {

/// Programming date, four BCD bytes (year in the century, century, month, day).
inline constexpr int kSmallDateOffset = 0x3A0;
inline constexpr int kLargeDateOffset = 0x1920;
inline constexpr int kDateLength = 4;

/// 1 KB family: the identification block, 16 hex digits; its first byte is the model byte a
/// write stamps (0xFF, '1' or '2'), the rest names the frequency range.
inline constexpr int kSmallIdentOffset = 0x3D0;
inline constexpr int kSmallIdentDigits = 16;
/// 8 KB family: the model identification, seven characters and 0xFF ("VR-3179", "VR-317K").
inline constexpr int kLargeIdentOffset = 0x1860;
/// Bytes of either identification block.
inline constexpr int kIdentBlockLength = 8;

/// 8 KB family: the current channel (counted from 0), which must be a channel in use.
inline constexpr int kCurrentChannelOffset = 0x1889;

/// The programming date's offset for a model index.
constexpr int ProgrammingDateOffset(int modelIndex) {
    return IsLargeModel(modelIndex) ? kLargeDateOffset : kSmallDateOffset;
}

/// The identification block's offset for a model index.
constexpr int IdentificationOffset(int modelIndex) {
    return IsLargeModel(modelIndex) ? kLargeIdentOffset : kSmallIdentOffset;
}

} // namespace torvak
