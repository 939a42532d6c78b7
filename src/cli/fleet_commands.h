#pragma once
// torvak write and torvak read on several radios at once: one worker per link,
// each radio with its own steps, time-outs and faults, a progress line and a
// result line per radio, and for a write an optional CSV log of the results.

#include <optional>
#include <string>

namespace torvak::cli {

class CCliSession;
class CCommandLine;
class CDataFile;

/// `stem` + ".dat" in `dir`, or with "-2", "-3", ... added when that file exists already; the
/// empty file is created here, so no other save takes the name. "" with `error` on failure.
std::string NumberedDataPath(const std::string& dir, const std::string& stem, std::string& error);

/// Writes `file` to every radio the options name; `backupDir` and --verify apply to each.
int RunFleetWrite(CCliSession& session, const CCommandLine& args, CDataFile& file, bool factory,
                  const std::optional<std::string>& backupDir);
/// Reads every radio the options name into its own file in the folder of -o.
int RunFleetRead(CCliSession& session, const CCommandLine& args, bool factory);

} // namespace torvak::cli
