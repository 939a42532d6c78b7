#pragma once
// Backups of a radio's alignment values, saved before anything is written to the
// radio so that a calibration gone wrong can be undone by loading the file. A
// backup file is created new and never replaces an existing one.

#include <ctime>
#include <optional>
#include <string>

#include "radio/image.h"

namespace torvak {

/// $XDG_DATA_HOME/torvak-cps/alignment-backups (~/.local/share without XDG_DATA_HOME).
std::string AlignmentBackupFolder();

/// What tells radios apart in file names and alignment files: "SN <serial>" when the radio's
/// memory holds a serial number, else the firmware line of its information text ("FW:..."),
/// else the text's first line; "unknown radio" when there is nothing.
std::string RadioIdentity(const std::string& infoText, const std::string& serialNumber);

/// Saves `block` as a new alignment file in `folder` (created when missing), named after
/// `identity` and the local time `when`; a name already taken gets a number. Returns the
/// file's path, or nothing with `error` set.
std::optional<std::string> SaveAlignmentBackup(const std::string& folder,
                                               const TestModeBlock& block,
                                               const std::string& identity, std::time_t when,
                                               std::string* error = nullptr);

} // namespace torvak
