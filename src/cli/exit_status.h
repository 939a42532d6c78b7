#pragma once
// The exit statuses of the torvak command, the same for every command so that
// scripts can tell a typing mistake from a bad file from a radio that did not
// answer.

namespace torvak::cli {

enum ExitStatus : int {
    kExitOk = 0,        ///< the command did what was asked (diff: the files are equal)
    kExitUsage = 1,     ///< wrong options or arguments (diff: the files differ)
    kExitBadInput = 2,  ///< a file or value could not be used; the message names it
    kExitLink = 3,      ///< the radio link failed; the message says how
    kExitCancelled = 4, ///< interrupted (Ctrl+C); nothing was written
};

} // namespace torvak::cli
