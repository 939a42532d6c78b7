#pragma once
// A port folder for a test: COM<n> entries linking to devices, with
// TORVAK_PORT_DIR pointing at it while the object lives (restored afterwards).

#include <memory>
#include <string>

namespace torvak::test {

class CTempDir;

/// Sets (value non-null) or clears (value null) an environment variable. A Qt test
/// installs Qt's locked versions, because its watchdog thread reads the environment
/// while a test function runs and a bare setenv can move the table under it.
using EnvironmentWriter = void (*)(const char* name, const char* value);
void SetEnvironmentWriter(EnvironmentWriter writer);

class CPortDir {
public:
    /// Creates an empty folder and points TORVAK_PORT_DIR at it.
    CPortDir();
    /// Removes the folder and restores the previous TORVAK_PORT_DIR.
    ~CPortDir();
    CPortDir(const CPortDir&) = delete;
    CPortDir& operator=(const CPortDir&) = delete;

    /// The folder (pass it to the simulator's --port-dir or to child processes).
    const std::string& Path() const;
    /// Makes COM<port> a link to `device` (replacing an older entry).
    void Map(int port, const std::string& device) const;
    /// Makes COM<port> a link to a path that does not exist (a port that never opens).
    void MapMissing(int port) const;

private:
    std::unique_ptr<CTempDir> m_dir;
    bool m_hadPrevious = false;
    std::string m_previous;
};

} // namespace torvak::test
