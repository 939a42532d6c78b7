#pragma once
// Alignment files (.ini): the test-mode block kept as sections TX_PWR_HI,
// TX_PWR_LOW, RX_SQL (keys P1..P16) and Common (btt_adj, freq_adj).

#include <string>

#include "radio/image.h"

namespace torvak {

/// Reads the keys the file has into the block; missing, empty keys leave their value.
/// False, the block unchanged and `error` set, when the file cannot be read.
bool ReadAlignmentFile(const std::string& path, TestModeBlock& block, std::string* error = nullptr);

/// Writes the block into the file, keeping whatever else an existing file holds.
/// False, the file unchanged and `error` set, when it cannot be read or written.
bool WriteAlignmentFile(const std::string& path, const TestModeBlock& block,
                        std::string* error = nullptr);

/// The text of a new alignment file holding the block (for outputs that are not files).
std::string AlignmentFileText(const TestModeBlock& block);

} // namespace torvak
