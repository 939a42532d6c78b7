#pragma once
// The backup a safe write keeps of a radio before it writes: a new data file in the
// user's backup folder, named after the model, the radio's identification and the
// time, never replacing an earlier one. Shared by Program/Write and Write to Several
// Radios.

#include <QString>

#include <string>

#include "radio/image.h"

namespace torvak {

class CProgramApp;
struct FleetRadioState;

/// setting.xml keys (section CONFIG) of the two safety steps of a write, shared by
/// Program/Write and Write to Several Radios; a file without them has both on.
inline constexpr const char* kBackupBeforeWriteKey = "backup_before_write";
inline constexpr const char* kVerifyAfterWriteKey = "verify_after_write";

/// The user's backup folder ($XDG_DATA_HOME/torvak-cps/backups).
QString RadioBackupFolder();

/// Saves `image`, read from the radio `radio` describes, as
/// "<model>-<identification>-<yyyyMMdd-HHmmss>[-n].dat" in the backup folder. Returns "" with
/// `path` set, or why not (the caller then leaves the radio alone).
std::string KeepRadioBackup(CProgramApp& app, const FleetRadioState& radio, const Image& image,
                            QString& path);

} // namespace torvak
