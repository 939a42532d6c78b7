#pragma once
// The password gate of the command line: what the windowed program asks in its
// password prompt is taken from --password, or asked on the terminal (or read as
// one line from standard input when that is not a terminal).

#include <optional>
#include <string>

namespace torvak::cli {

class CCliSession;

/// Raises the password state to `level` (1 frequency password, 2 alignment password) as the
/// program's gate does: nothing asked when the state already reaches it, or for level 2 when the
/// alignment password is empty. Returns the exit status (2 with a message for a wrong or
/// missing password).
int RequirePassword(CCliSession& session, int level, const std::optional<std::string>& given);

} // namespace torvak::cli
