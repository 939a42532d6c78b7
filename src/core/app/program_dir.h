#pragma once
// Where the program's data files live: the folder of the running executable
// unless an option or the environment says otherwise.

#include <string>

namespace torvak {

/// Name of the environment variable that overrides the program directory.
inline constexpr const char* kAppDirEnvironment = "TORVAK_APP_DIR";

/// The program directory, without a trailing slash: `appDirOption` (from --app-dir) when not
/// empty, else $TORVAK_APP_DIR when set and not empty, else the folder of the running
/// executable (/proc/self/exe; `argv0` as a fallback when that cannot be read).
std::string ResolveProgramDir(const std::string& appDirOption, const char* argv0);

/// The per-user folder of an installed program: $XDG_CONFIG_HOME/torvak-cps, else
/// $HOME/.config/torvak-cps; empty when neither variable is set.
std::string UserConfigDir();

/// The per-user data folder (backups): $XDG_DATA_HOME/torvak-cps, else
/// $HOME/.local/share/torvak-cps; "./torvak-cps" when neither variable is set.
std::string UserDataDir();

/// The per-user folder to use for a run whose program folder came from `appDirOption`: none
/// (empty) when the program folder was named (--app-dir or $TORVAK_APP_DIR, a portable folder
/// that keeps its own files), else UserConfigDir().
std::string UserDirForRun(const std::string& appDirOption);

/// The folder part of a path without a trailing slash ("." when there is none, "/" for the root).
std::string DirectoryOfPath(const std::string& path);

} // namespace torvak
