#pragma once
// The serial port wrapper: one POSIX file descriptor opened exclusively and set
// to the radio's line settings (9600 baud, 8N1, no flow control, DTR and RTS on).
// Reads wait with poll() for what is left of the time-out, so a waiting reader
// costs no CPU.

#include <cstddef>
#include <cstdint>
#include <string>

namespace torvak {

/// Why the last Open or OpenDevice failed.
enum class PortError {
    None,             ///< the port is open (or no open was tried yet)
    NoDevice,         ///< the port number maps to no device at all
    Missing,          ///< the device does not exist
    PermissionDenied, ///< the user may not open the device
    Busy,             ///< another program holds the device
    NotSerial,        ///< the path exists but is not a terminal device
    Other             ///< any other failure of the system
};

/// A one-line explanation of an open failure, with a hint where one helps.
std::string PortErrorText(PortError error, const std::string& device);

class CSerial {
public:
    CSerial() = default;
    ~CSerial();
    CSerial(const CSerial&) = delete;
    CSerial& operator=(const CSerial&) = delete;

    /// Opens COM port `port` (1..255) as resolved by PortDevicePath; false leaves the object
    /// closed.
    bool Open(int port);
    /// Opens a device by path (the command line's --device); same settings as Open.
    bool OpenDevice(const std::string& path);
    /// Closes the port; no effect when already closed.
    void Close();
    /// True while a device is open.
    bool IsOpen() const { return m_fd >= 0; }

    /// Writes `length` bytes in one call; returns the count written (0 on failure).
    int Write(const void* data, int length);
    /// Sleeps `delayMs`, then writes one byte; returns 0 or 1.
    int WriteByte(int delayMs, std::uint8_t byte);
    /// Reads up to `count` bytes, waiting at most `timeoutMs`; returns the count received.
    int Read(void* buffer, int count, int timeoutMs);
    /// One byte 0..255, or -1 when none arrived within `timeoutMs`.
    int ReadByte(int timeoutMs);
    /// Discards everything received so far.
    void PurgeInput();

    /// Why the last open failed (PortError::None after a successful open).
    PortError LastError() const { return m_lastError; }
    /// The device the last open tried.
    const std::string& LastDevice() const { return m_lastDevice; }
    /// PortErrorText for the last open.
    std::string LastErrorText() const { return PortErrorText(m_lastError, m_lastDevice); }

private:
    bool Fail(PortError error);

    int m_fd = -1;
    PortError m_lastError = PortError::None;
    std::string m_lastDevice;
};

/// Sleeps `ms` milliseconds (an interrupted sleep is resumed for the rest).
void SleepMs(int ms);
/// Milliseconds of a monotonic clock, for time-outs.
std::int64_t MonotonicMs();
/// Asks the kernel to wake this thread's sleeps as precisely as it can.
void UsePreciseTimers();

} // namespace torvak
