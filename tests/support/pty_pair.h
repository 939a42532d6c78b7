#pragma once
// A bare pseudo-terminal pair for tests: the test plays the far end on the master
// while the code under test opens the slave device like a serial port.

#include <cstdint>
#include <string>
#include <vector>

namespace torvak::test {

class CPtyPair {
public:
    /// Creates the pair (raw mode); Valid() tells whether that worked.
    CPtyPair();
    ~CPtyPair();
    CPtyPair(const CPtyPair&) = delete;
    CPtyPair& operator=(const CPtyPair&) = delete;

    bool Valid() const { return m_master >= 0; }
    /// The device path to open (the slave side).
    const std::string& Device() const { return m_device; }
    /// The master descriptor (the far end of the line).
    int Master() const { return m_master; }
    /// Writes bytes from the far end.
    void Send(const std::vector<std::uint8_t>& bytes) const;
    /// Everything the near end has sent so far (waits up to `timeoutMs` for the first byte).
    std::vector<std::uint8_t> Receive(int timeoutMs) const;
    /// Closes the far end: the near end sees the line hang up.
    void CloseMaster();

private:
    int m_master = -1;
    int m_slaveKeep = -1; ///< keeps the slave side alive while nobody else has it open
    std::string m_device;
};

} // namespace torvak::test
