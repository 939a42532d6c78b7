/*
 * Carries the simulated radio's serial line over a pseudo-terminal master or an opened device, and
 * queues incoming bytes with their arrival times. Peek, ReadByte and Read fill the queue on demand
 * through Fill, which waits with poll until data arrives or a deadline passes. Consumed bytes move
 * to a taken list, which LogRequest writes as hex and then clears. With pacing on, arrivals are
 * spread one byte time apart, and Write sleeps until the reply would have crossed the line. HangUp
 * closes both descriptors and drops pending input.
 */
#include "sim_line.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace torvak::sim {

namespace {

// At 10 bits per byte and 9600 baud, 10e9 / 9600 gives 1041666 ns, about 1.04 ms per byte.
constexpr std::int64_t kByteTimeNs = 10'000'000'000LL / 9600; ///< start + 8 data + stop bits

void SleepUntil(std::int64_t ns) {
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
    ts.tv_nsec = static_cast<long>(ns % 1'000'000'000);
    // The deadline is absolute on the monotonic clock, so a sleep interrupted by a signal simply
    // resumes toward the same end time.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
}

void MakeRaw(int fd) {
    termios tio{};
    if (tcgetattr(fd, &tio) == 0) {
        cfmakeraw(&tio);
        // cfmakeraw turns off echo, line editing and signal characters, and CLOCAL ignores the
        // modem lines. VMIN and VTIME of 0 make a read return at once with whatever is there.
        tio.c_cflag |= CLOCAL | CREAD;
        tio.c_cc[VMIN] = 0;
        tio.c_cc[VTIME] = 0;
        cfsetispeed(&tio, B9600);
        cfsetospeed(&tio, B9600);
        (void)tcsetattr(fd, TCSANOW, &tio);
    }
}

std::string ErrnoText(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

} // namespace

std::int64_t NowNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

// The log outlives HangUp and is closed last.
CSimLine::~CSimLine() {
    HangUp();
    if (m_log >= 0) {
        ::close(m_log);
    }
}

bool CSimLine::OpenPty(std::string& devicePath, std::string& error) {
    int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0) {
        error = ErrnoText("posix_openpt");
        return false;
    }
    char name[128] = {};
    // ptsname_r writes the slave path into name; a path longer than the buffer fails here.
    if (grantpt(master) != 0 || unlockpt(master) != 0 ||
        ptsname_r(master, name, sizeof name) != 0) {
        error = ErrnoText("pseudo-terminal setup");
        ::close(master);
        return false;
    }
    // The slave stays open here (m_slaveKeep), so the pseudo-terminal survives while the host
    // closes and reopens its side.
    int slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (slave < 0) {
        error = ErrnoText(name);
        ::close(master);
        return false;
    }
    MakeRaw(slave);
    (void)fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    m_master = master;
    m_slaveKeep = slave;
    devicePath = name;
    return true;
}

bool CSimLine::OpenDevice(const std::string& path, std::string& error) {
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = ErrnoText(path);
        return false;
    }
    MakeRaw(fd);
    m_master = fd;
    return true;
}

bool CSimLine::OpenLog(const std::string& path, std::string& error) {
    // O_TRUNC starts a fresh log for each run, and O_APPEND places every write at the end.
    m_log = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
    if (m_log < 0) {
        error = ErrnoText(path);
        return false;
    }
    return true;
}

// Returns true as soon as one chunk has been queued. It returns false when there is no descriptor,
// on a hard read error, at the deadline, or on a signal while waiting forever, so that the main
// loop can see the flags.
bool CSimLine::Fill(std::int64_t deadlineNs, bool waitForever) {
    if (m_master < 0) {
        return false;
    }
    for (;;) {
        std::uint8_t chunk[512];
        ssize_t got = ::read(m_master, chunk, sizeof chunk);
        if (got > 0) {
            const std::int64_t now = NowNs();
            for (ssize_t i = 0; i < got; ++i) {
                std::int64_t arrival = now;
                if (m_pacing) {
                    // The host wrote the bytes at once; on the wire they follow one another.
                    m_inLineFreeNs = std::max(m_inLineFreeNs, now) + kByteTimeNs;
                    arrival = m_inLineFreeNs;
                }
                m_input.push_back({chunk[i], arrival});
            }
            return true;
        }
        // With a deadline, an interrupted read is retried; when waiting forever, it returns so
        // that the caller can check the signal flags.
        if (got < 0 && errno == EINTR) {
            if (waitForever) {
                return false;
            }
            continue;
        }
        // EIO is handled like no data, because a pseudo-terminal master reports it while no slave
        // is open.
        if (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EIO) {
            return false;
        }
        pollfd pfd{m_master, POLLIN, 0};
        int timeoutMs = -1;
        if (!waitForever) {
            std::int64_t left = deadlineNs - NowNs();
            if (left <= 0) {
                return false;
            }
            // The wait is rounded up to whole milliseconds so that poll never wakes before the
            // deadline: 1.2 ms left gives 2 ms.
            timeoutMs = static_cast<int>((left + 999'999) / 1'000'000);
        }
        int rc = ::poll(&pfd, 1, timeoutMs);
        if (rc == 0) {
            return false;
        }
        if (rc < 0) {
            if (errno == EINTR && waitForever) {
                return false;
            }
            continue;
        }
        // poll woke for something other than input, such as a hang-up.
        if ((pfd.revents & POLLIN) == 0) {
            // Nobody on the other end of a device: wait a little instead of spinning.
            Pause(10);
            if (!waitForever && NowNs() >= deadlineNs) {
                return false;
            }
        }
    }
}

int CSimLine::Peek(std::size_t index, int timeoutMs) {
    const bool forever = timeoutMs < 0;
    // A negative timeout means wait forever; the deadline is then unused.
    const std::int64_t deadline = NowNs() + std::int64_t{forever ? 0 : timeoutMs} * 1'000'000;
    // The loop repeats because one Fill may bring fewer bytes than index needs.
    while (m_input.size() <= index) {
        if (!Fill(deadline, forever)) {
            return -1;
        }
    }
    return m_input[index].byte;
}

void CSimLine::TakeFront() {
    // The latest arrival among the taken bytes; Write uses it so that a reply never starts before
    // its request has fully arrived.
    m_takenArrivalNs = std::max(m_takenArrivalNs, m_input.front().arrivalNs);
    m_taken.push_back(m_input.front().byte);
    m_input.pop_front();
}

int CSimLine::ReadByte(int timeoutMs) {
    int byte = Peek(0, timeoutMs);
    if (byte >= 0) {
        TakeFront();
    }
    return byte;
}

bool CSimLine::Read(std::uint8_t* buffer, std::size_t count, int timeoutMs) {
    if (count == 0) {
        return true;
    }
    // The last wanted byte is awaited first, so nothing is consumed unless all count bytes are
    // present.
    if (Peek(count - 1, timeoutMs) < 0) {
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        buffer[i] = m_input.front().byte;
        TakeFront();
    }
    return true;
}

void CSimLine::Skip(std::size_t count) {
    while (count-- > 0 && !m_input.empty()) {
        TakeFront();
    }
}

void CSimLine::Write(const std::uint8_t* data, std::size_t count) {
    // On a closed or muted line, replies are dropped without a sound.
    if (m_master < 0 || m_muted || count == 0) {
        return;
    }
    if (m_pacing) {
        // The reply starts when the request has fully crossed the line and the line back is
        // free, and is complete one byte time per byte later; the host sees it all by then.
        // One sleep per reply keeps the simulator's own wake-ups out of the timing.
        const std::int64_t start = std::max({m_outLineFreeNs, m_takenArrivalNs, NowNs()});
        // For example, a 4-byte reply on a free line sleeps until 4 × 1041666 ns, about 4.17 ms,
        // after the later of now and the request's arrival.
        m_outLineFreeNs = start + kByteTimeNs * std::int64_t(count);
        SleepUntil(m_outLineFreeNs);
    }
    std::size_t done = 0;
    while (done < count) {
        ssize_t rc = ::write(m_master, data + done, count - done);
        if (rc > 0) {
            done += static_cast<std::size_t>(rc);
            continue;
        }
        if (rc < 0 && errno == EINTR) {
            continue;
        }
        // On EAGAIN it waits up to one second for room; if none comes, it falls through to the
        // return below.
        if (rc < 0 && errno == EAGAIN) {
            pollfd pfd{m_master, POLLOUT, 0};
            if (::poll(&pfd, 1, 1000) > 0) {
                continue;
            }
        }
        return; // nobody reads: the reply is lost, as on a cable without a listener
    }
}

void CSimLine::Pause(int ms) {
    if (ms > 0) {
        SleepUntil(NowNs() + std::int64_t{ms} * 1'000'000);
    }
}

void CSimLine::HangUp() {
    if (m_slaveKeep >= 0) {
        ::close(m_slaveKeep);
        m_slaveKeep = -1;
    }
    if (m_master >= 0) {
        ::close(m_master);
        m_master = -1;
    }
    // Pending input is dropped, but the taken bytes stay for LogRequest.
    m_input.clear();
}

void CSimLine::LogRequest(const char* note) {
    // Nothing is written without a log file, or when no bytes were taken and no note was given.
    if (m_log < 0 || (m_taken.empty() && note == nullptr)) {
        return;
    }
    std::string line;
    char hex[4];
    for (std::uint8_t byte : m_taken) {
        // Two hex digits and the terminating NUL fit in hex.
        std::snprintf(hex, sizeof hex, "%02X", byte);
        if (!line.empty()) {
            line += ' ';
        }
        line += hex;
    }
    if (note != nullptr) {
        line += line.empty() ? "# " : " # ";
        line += note;
    }
    line += '\n';
    (void)!::write(m_log, line.data(), line.size());
    // Clearing the taken bytes makes each log line hold exactly one request.
    m_taken.clear();
}

} // namespace torvak::sim
