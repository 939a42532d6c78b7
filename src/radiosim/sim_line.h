#pragma once
// The simulated radio's end of the cable: a pseudo-terminal master (or a device
// given by path), buffered input that can be looked ahead into, and paced output
// that takes as long as the real 9600-baud line would.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace torvak::sim {

class CSimLine {
public:
    CSimLine() = default;
    ~CSimLine();
    CSimLine(const CSimLine&) = delete;
    CSimLine& operator=(const CSimLine&) = delete;

    /// Creates a pseudo-terminal pair; `devicePath` receives the path the host opens.
    bool OpenPty(std::string& devicePath, std::string& error);
    /// Uses an existing serial device instead of a pseudo-terminal.
    bool OpenDevice(const std::string& path, std::string& error);
    /// Opens (truncating) the request log; one line per request, bytes in hex.
    bool OpenLog(const std::string& path, std::string& error);

    /// Models the 9600-baud line: every byte takes about 1.04 ms each way.
    void SetPacing(bool on) { m_pacing = on; }
    /// A muted line swallows every reply (the "silence" fault).
    void SetMuted(bool on) { m_muted = on; }

    /// The byte `index` places ahead of the read position, waiting up to `timeoutMs`
    /// for it (a negative time-out waits until a signal arrives); -1 when none came. With
    /// pacing, the line time of the bytes taken is accounted for when the reply is written.
    int Peek(std::size_t index, int timeoutMs);
    /// Takes one byte (see Peek); -1 when none came.
    int ReadByte(int timeoutMs);
    /// Takes exactly `count` bytes; false (nothing taken) when they did not all come in time.
    bool Read(std::uint8_t* buffer, std::size_t count, int timeoutMs);
    /// Drops `count` bytes already looked at with Peek.
    void Skip(std::size_t count);
    /// Sends bytes to the host (after their line time when paced).
    void Write(const std::uint8_t* data, std::size_t count);
    void Write(const std::vector<std::uint8_t>& data) { Write(data.data(), data.size()); }
    /// Sleeps, for slow replies.
    static void Pause(int ms);

    /// Drops the line as an unplugged cable would.
    void HangUp();
    bool IsHungUp() const { return m_master < 0; }

    /// Starts recording the bytes taken for the next log line.
    void BeginRequest() { m_taken.clear(); }
    /// Writes the bytes taken since BeginRequest as one log line (with an optional note).
    void LogRequest(const char* note = nullptr);

private:
    bool Fill(std::int64_t deadlineNs, bool waitForever);
    void TakeFront();

    struct Pending {
        std::uint8_t byte;
        std::int64_t arrivalNs; ///< when the byte has fully crossed the (modelled) line
    };

    int m_master = -1;    ///< our end of the line
    int m_slaveKeep = -1; ///< keeps a pty slave open so the master never reads as hung up
    int m_log = -1;
    bool m_pacing = false;
    bool m_muted = false;
    std::deque<Pending> m_input;
    std::vector<std::uint8_t> m_taken;
    std::int64_t m_inLineFreeNs = 0;
    std::int64_t m_outLineFreeNs = 0;
    std::int64_t m_takenArrivalNs = 0; ///< latest modelled arrival among the bytes taken
};

/// Monotonic clock in nanoseconds.
std::int64_t NowNs();

} // namespace torvak::sim
