#pragma once
// Alignment files (.ini): the test-mode block kept as sections TX_PWR_HI,
// TX_PWR_LOW, RX_SQL (keys P1..P16) and Common (btt_adj, freq_adj).

#include <string>

#include "radio/image.h"

namespace torvak {

/// Reads the keys the file has into the block; missing, empty keys leave their value.
/// False, the block unchanged and `error` set, when the file cannot be read.
bool ReadAlignmentFile(const std::string& path, TestModeBlock& block, std::string* error = nullptr);

/// Writes the block into the file, keeping whatever else an existing file holds. A non-empty
/// `radio` (RadioIdentity of the radio the values belong to) goes into section Radio.
/// False, the file unchanged and `error` set, when it cannot be read or written.
bool WriteAlignmentFile(const std::string& path, const TestModeBlock& block,
                        std::string* error = nullptr, const std::string& radio = {});

/// The text of a new alignment file holding the block (and `radio` as WriteAlignmentFile).
std::string AlignmentFileText(const TestModeBlock& block, const std::string& radio = {});

/// Checks a file before its values are loaded: it can be read, holds at least one alignment
/// key, and every alignment key it holds is a whole number in range (0..255 for points,
/// 0..65535 for the words). False with `error` naming the file's fault ("[RX_SQL] P2: ...").
bool CheckAlignmentFile(const std::string& path, std::string* error = nullptr);

/// True when `text` is a whole number in 0..maximum, optionally followed by a blank or ';'
/// and a note: a value an alignment file may hold.
bool IsAlignmentValueInRange(const std::string& text, int maximum);

/// The radio identity the file was saved with (section Radio); empty when it names none.
std::string AlignmentFileRadio(const std::string& path);

} // namespace torvak
