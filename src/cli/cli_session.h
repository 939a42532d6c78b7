#pragma once
// What every command of one torvak run shares: the global options, the
// application state (setting.xml and the language file, found as the windowed
// program finds them) and the way messages reach the user.

#include <optional>
#include <string>

#include "app/application_state.h"

namespace torvak::cli {

class CCliSession {
public:
    CCliSession(std::string appDirOption, bool quiet, const char* argv0);

    /// Starts the application state from the program folder; false (message printed) when
    /// setting.xml or every language file is missing.
    bool Start();
    CApplicationState& App() { return m_app; }
    /// The program folder (--app-dir, $TORVAK_APP_DIR or the executable's folder).
    const std::string& ProgramDir() const { return m_programDir; }
    bool Quiet() const { return m_quiet; }
    void SetQuiet(bool quiet) { m_quiet = quiet; }

    /// Prints "torvak: <message>" on stderr and returns `status`.
    int Fail(int status, const std::string& message) const;
    /// Prints a message on stderr unless --quiet.
    void Note(const std::string& message) const;

private:
    std::string m_programDir;
    std::string m_userDir;
    bool m_quiet = false;
    CApplicationState m_app;
};

} // namespace torvak::cli
