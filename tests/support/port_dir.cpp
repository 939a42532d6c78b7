#include "port_dir.h"

#include <cstdlib>
#include <unistd.h>

#include "temp_dir.h"

namespace torvak::test {

namespace {
constexpr const char* kVariable = "TORVAK_PORT_DIR";
}

CPortDir::CPortDir() : m_dir(std::make_unique<CTempDir>()) {
    if (const char* previous = std::getenv(kVariable)) {
        m_hadPrevious = true;
        m_previous = previous;
    }
    ::setenv(kVariable, m_dir->Path().c_str(), 1);
}

CPortDir::~CPortDir() {
    if (m_hadPrevious) {
        ::setenv(kVariable, m_previous.c_str(), 1);
    } else {
        ::unsetenv(kVariable);
    }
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
