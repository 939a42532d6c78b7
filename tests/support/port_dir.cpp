/*
 * Points the TORVAK_PORT_DIR environment variable at a fresh temporary folder for as long as a
 * CPortDir lives, and fills that folder with COM<n> symbolic links. The constructor remembers any
 * earlier value. The destructor writes that value back, or clears the variable. Both go through a
 * replaceable writer function, which defaults to setenv/unsetenv.
 */
#include "port_dir.h"

#include <cstdlib>
#include <unistd.h>

#include "temp_dir.h"

namespace torvak::test {

namespace {
constexpr const char* kVariable = "TORVAK_PORT_DIR";

void PlainWriter(const char* name, const char* value) {
    if (value) {
        ::setenv(name, value, 1);
    } else {
        ::unsetenv(name);
    }
}

EnvironmentWriter g_writer = &PlainWriter;
} // namespace

void SetEnvironmentWriter(EnvironmentWriter writer) {
    // A null writer puts the plain setenv/unsetenv writer back.
    g_writer = writer ? writer : &PlainWriter;
}

CPortDir::CPortDir() : m_dir(std::make_unique<CTempDir>()) {
    if (const char* previous = std::getenv(kVariable)) {
        m_hadPrevious = true;
        m_previous = previous;
    }
    g_writer(kVariable, m_dir->Path().c_str());
}

CPortDir::~CPortDir() {
    // This body runs before m_dir is destroyed, so the variable is restored before its folder is
    // removed.
    g_writer(kVariable, m_hadPrevious ? m_previous.c_str() : nullptr);
}

const std::string& CPortDir::Path() const {
    return m_dir->Path();
}

void CPortDir::Map(int port, const std::string& device) const {
    const std::string entry = m_dir->File("COM" + std::to_string(port));
    ::unlink(entry.c_str());
    (void)!::symlink(device.c_str(), entry.c_str());
}

void CPortDir::MapMissing(int port) const {
    Map(port, m_dir->File("absent-device"));
}

} // namespace torvak::test
