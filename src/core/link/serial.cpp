#include "serial.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <termios.h>
#include <unistd.h>

#include "port_names.h"

namespace torvak {

namespace {

constexpr int kWriteStallMs = 2000; ///< how long a full output queue may hold up a write

timespec ToTimespec(std::int64_t ns) {
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(ns / 1000000000);
    ts.tv_nsec = static_cast<long>(ns % 1000000000);
    return ts;
}

std::int64_t MonotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

PortError ErrorFromErrno(int err) {
    switch (err) {
    case ENOENT:
    case ENXIO:
    case ENODEV:
    case EIO: // a serial node without hardware behind it
        return PortError::Missing;
    case EACCES:
    case EPERM:
        return PortError::PermissionDenied;
    case EBUSY:
    case EWOULDBLOCK:
        return PortError::Busy;
    case ENOTTY:
        return PortError::NotSerial;
    default:
        return PortError::Other;
    }
}

/// Waits until the descriptor is ready for `events` or `deadlineNs` passes.
/// Returns the revents, or 0 on time-out.
short WaitFor(int fd, short events, std::int64_t deadlineNs) {
    for (;;) {
        std::int64_t left = deadlineNs - MonotonicNs();
        if (left <= 0) {
            return 0;
        }
        pollfd pfd{fd, events, 0};
        timespec ts = ToTimespec(left);
        int rc = ppoll(&pfd, 1, &ts, nullptr);
        if (rc > 0) {
            return pfd.revents;
        }
        if (rc < 0 && errno != EINTR && errno != EAGAIN) {
            return POLLERR;
        }
    }
}

/// Raw mode, 9600 baud, 8N1, no flow control of any kind; reads never block.
void ApplyLineSettings(int fd) {
    termios tio{};
    if (tcgetattr(fd, &tio) != 0) {
        return;
    }
    tio.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR |
                                          ICRNL | IXON | IXOFF | IXANY | INPCK);
    tio.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    tio.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    cfsetispeed(&tio, B9600);
    cfsetospeed(&tio, B9600);
    // A pseudo-terminal takes only part of this; whatever it refuses does not matter there.
    (void)tcsetattr(fd, TCSANOW, &tio);
}

} // namespace

std::string PortErrorText(PortError error, const std::string& device) {
    const std::string where = device.empty() ? std::string("the port") : device;
    switch (error) {
    case PortError::None:
        return "";
    case PortError::NoDevice:
        return "This port number has no device.";
    case PortError::Missing:
        return where + ": no such device (is the cable plugged in?).";
    case PortError::PermissionDenied:
        return where + ": permission denied (add your user to the 'dialout' group, then log in "
                       "again).";
    case PortError::Busy:
        return where + ": in use by another program.";
    case PortError::NotSerial:
        return where + ": not a serial port.";
    case PortError::Other:
        return where + ": cannot be opened.";
    }
    return where + ": cannot be opened.";
}

CSerial::~CSerial() {
    Close();
}

bool CSerial::Fail(PortError error) {
    m_lastError = error;
    return false;
}

bool CSerial::Open(int port) {
    Close();
    std::string device = PortDevicePath(port);
    if (device.empty()) {
        m_lastDevice.clear();
        return Fail(PortError::NoDevice);
    }
    return OpenDevice(device);
}

bool CSerial::OpenDevice(const std::string& path) {
    // Opening over an open port would leak its descriptor and keep its lock for good.
    Close();
    m_lastDevice = path;
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return Fail(ErrorFromErrno(errno));
    }
    if (!isatty(fd)) {
        ::close(fd);
        return Fail(PortError::NotSerial);
    }
    // TIOCEXCL keeps ordinary users out but not root; the lock keeps out everyone who
    // opens ports the same way, including another instance of this program.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int err = errno;
        ::close(fd);
        return Fail(err == EWOULDBLOCK ? PortError::Busy : ErrorFromErrno(err));
    }
    (void)ioctl(fd, TIOCEXCL);
    ApplyLineSettings(fd);
    int lines = TIOCM_DTR | TIOCM_RTS;
    (void)ioctl(fd, TIOCMBIS, &lines);
    (void)tcflush(fd, TCIFLUSH);
    m_fd = fd;
    m_lastError = PortError::None;
    return true;
}

void CSerial::Close() {
    if (m_fd >= 0) {
        (void)ioctl(m_fd, TIOCNXCL);
        ::close(m_fd); // also drops the lock
        m_fd = -1;
    }
}

int CSerial::Write(const void* data, int length) {
    if (m_fd < 0 || length <= 0) {
        return 0;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    int written = 0;
    const std::int64_t deadline = MonotonicNs() + std::int64_t{kWriteStallMs} * 1000000;
    while (written < length) {
        ssize_t rc = ::write(m_fd, bytes + written, static_cast<size_t>(length - written));
        if (rc > 0) {
            written += static_cast<int>(rc);
            continue;
        }
        if (rc < 0 && errno == EINTR) {
            continue;
        }
        if (rc < 0 && errno == EAGAIN) {
            short ready = WaitFor(m_fd, POLLOUT, deadline);
            if (ready & POLLOUT) {
                continue;
            }
        }
        break; // the line is gone or stuck: report what went out
    }
    return written;
}

int CSerial::WriteByte(int delayMs, std::uint8_t byte) {
    SleepMs(delayMs);
    return Write(&byte, 1);
}

int CSerial::Read(void* buffer, int count, int timeoutMs) {
    if (m_fd < 0 || count <= 0) {
        return 0;
    }
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    int received = 0;
    const std::int64_t deadline =
        MonotonicNs() + std::int64_t{timeoutMs < 0 ? 0 : timeoutMs} * 1000000;
    bool hungUp = false;
    for (;;) {
        ssize_t rc = ::read(m_fd, bytes + received, static_cast<size_t>(count - received));
        if (rc > 0) {
            received += static_cast<int>(rc);
            if (received == count) {
                return count;
            }
            continue; // more may already be waiting
        }
        if (rc < 0 && errno == EINTR) {
            continue;
        }
        // With VMIN = VTIME = 0 an empty queue reads as 0 (or EAGAIN); any other error means
        // the line is gone and nothing more will come.
        if ((rc < 0 && errno != EAGAIN && errno != EWOULDBLOCK) || hungUp) {
            return received;
        }
        short ready = WaitFor(m_fd, POLLIN, deadline);
        if (ready == 0) {
            return received;
        }
        if (ready & (POLLHUP | POLLERR | POLLNVAL)) {
            hungUp = true; // take what is still queued, then stop
        }
    }
}

int CSerial::ReadByte(int timeoutMs) {
    std::uint8_t byte = 0;
    return Read(&byte, 1, timeoutMs) == 1 ? static_cast<int>(byte) : -1;
}

void CSerial::PurgeInput() {
    if (m_fd >= 0) {
        (void)tcflush(m_fd, TCIFLUSH);
    }
}

void SleepMs(int ms) {
    if (ms <= 0) {
        return;
    }
    timespec until = ToTimespec(MonotonicNs() + std::int64_t{ms} * 1000000);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

std::int64_t MonotonicMs() {
    return MonotonicNs() / 1000000;
}

void UsePreciseTimers() {
    (void)prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
}

} // namespace torvak
