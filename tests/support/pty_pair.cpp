/*
 * Opens a pseudo-terminal pair for a test. The master is made nonblocking for the test to drive.
 * The slave is opened once, switched to raw mode and held open until CloseMaster or destruction.
 * Any failed step closes what was opened and leaves m_master at -1, so Valid() is false.
 */
#include "pty_pair.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace torvak::test {

CPtyPair::CPtyPair() {
    int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0) {
        return;
    }
    char name[128] = {};
    if (grantpt(master) != 0 || unlockpt(master) != 0 ||
        ptsname_r(master, name, sizeof name) != 0) {
        ::close(master);
        return;
    }
    int slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (slave < 0) {
        ::close(master);
        return;
    }
    termios tio{};
    if (tcgetattr(slave, &tio) == 0) {
        cfmakeraw(&tio);
        (void)tcsetattr(slave, TCSANOW, &tio);
    }
    (void)fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    m_master = master;
    m_slaveKeep = slave;
    m_device = name;
}

CPtyPair::~CPtyPair() {
    CloseMaster();
}

void CPtyPair::Send(const std::vector<std::uint8_t>& bytes) const {
    if (m_master >= 0 && !bytes.empty()) {
        (void)!::write(m_master, bytes.data(), bytes.size());
    }
}

std::vector<std::uint8_t> CPtyPair::Receive(int timeoutMs) const {
    std::vector<std::uint8_t> bytes;
    if (m_master < 0) {
        return bytes;
    }
    pollfd pfd{m_master, POLLIN, 0};
    // poll waits only for the first byte; on timeout or error the result is empty.
    if (::poll(&pfd, 1, timeoutMs) <= 0) {
        return bytes;
    }
    std::uint8_t chunk[256];
    // Reads until the master has nothing more ready, so one call gathers every byte already sent.
    for (;;) {
        ssize_t got = ::read(m_master, chunk, sizeof chunk);
        if (got <= 0) {
            return bytes;
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
}

void CPtyPair::CloseMaster() {
    // Safe to call twice: each descriptor is reset to -1 after closing.
    if (m_slaveKeep >= 0) {
        ::close(m_slaveKeep);
        m_slaveKeep = -1;
    }
    if (m_master >= 0) {
        ::close(m_master);
        m_master = -1;
    }
}

} // namespace torvak::test
