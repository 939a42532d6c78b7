/*
 * Resolves the program folder and the user folder once, when the session is constructed, and
 * starts the application state from them. Failures always go to stderr with a "torvak:" prefix;
 * notes go there only when quiet is off.
 */
#include "cli_session.h"

#include <cstdio>

#include "app/program_dir.h"
#include "exit_status.h"

namespace torvak::cli {

CCliSession::CCliSession(std::string appDirOption, bool quiet, const char* argv0)
    : m_programDir(ResolveProgramDir(appDirOption, argv0)), m_userDir(UserDirForRun(appDirOption)),
      m_quiet(quiet) {}

bool CCliSession::Start() {
    // The same settings as the windowed program: the user's own when installed.
    std::optional<std::string> failure = m_app.Start(m_programDir, m_userDir);
    if (failure) {
        Fail(kExitBadInput, *failure);
        return false;
    }
    return true;
}

// Returns status unchanged, so a caller can return session.Fail(...) in one step.
int CCliSession::Fail(int status, const std::string& message) const {
    std::fprintf(stderr, "torvak: %s\n", message.c_str());
    return status;
}

void CCliSession::Note(const std::string& message) const {
    if (!m_quiet)
        std::fprintf(stderr, "%s\n", message.c_str());
}

} // namespace torvak::cli
