// CSerial over a bare pseudo-terminal pair: read semantics, exclusive open, and
// what a failed open says.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "link/port_names.h"
#include "link/serial.h"
#include "port_dir.h"
#include "pty_pair.h"

namespace torvak::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Opens the pseudo-terminal's device before every test. A failed ASSERT here stops the test and
// prints why the open failed.
class SerialTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_pty.Valid());
        ASSERT_TRUE(m_serial.OpenDevice(m_pty.Device())) << m_serial.LastErrorText();
    }
    CPtyPair m_pty;
    CSerial m_serial;
};

// With a zero timeout, Read returns 0 and ReadByte returns -1 when nothing is queued. The 20 ms
// sleep lets the two sent bytes arrive, after which the same zero-timeout Read returns both.
TEST_F(SerialTest, ZeroTimeoutStillReadsWhatIsThere) {
    std::uint8_t buffer[4] = {};
    EXPECT_EQ(m_serial.Read(buffer, 4, 0), 0);
    EXPECT_EQ(m_serial.ReadByte(0), -1);
    m_pty.Send({0x41, 0x42});
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(m_serial.Read(buffer, 4, 0), 2);
    EXPECT_EQ(buffer[0], 0x41);
    EXPECT_EQ(buffer[1], 0x42);
}

// ReadByte returns 0 to 255 for data and -1 only on timeout, so a received 0xFF reads as 255.
TEST_F(SerialTest, ByteFFIsNotTheTimeout) {
    m_pty.Send({0xFF, 0x00});
    EXPECT_EQ(m_serial.ReadByte(500), 255);
    EXPECT_EQ(m_serial.ReadByte(500), 0);
    EXPECT_EQ(m_serial.ReadByte(50), -1);
}

// The far end sends 5 bytes, then 8 more after 60 ms. A 12-byte Read keeps collecting across both
// pieces, and the 13th byte stays queued for the next read.
TEST_F(SerialTest, ReadCollectsPiecesUntilComplete) {
    std::thread far([this] {
        m_pty.Send({1, 2, 3, 4, 5});
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        m_pty.Send({6, 7, 8, 9, 10, 11, 12, 13});
    });
    std::uint8_t buffer[12] = {};
    EXPECT_EQ(m_serial.Read(buffer, 12, 2000), 12);
    far.join();
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(buffer[i], i + 1);
    }
    EXPECT_EQ(m_serial.ReadByte(100), 13); // the surplus stays queued
}

// Only 5 of the 12 bytes ever come, so Read waits out the full 150 ms and then returns the partial
// count.
TEST_F(SerialTest, ReadReturnsPartialCountAfterTheTimeout) {
    m_pty.Send({1, 2, 3, 4, 5});
    std::uint8_t buffer[12] = {};
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(m_serial.Read(buffer, 12, 150), 5);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150));
}

// Writes must reach the far end in order, and PurgeInput must drop bytes that already arrived. The
// 20 ms sleep makes sure they arrived before the purge.
TEST_F(SerialTest, WritesReachTheFarEndAndPurgeDropsInput) {
    const std::uint8_t request[] = {'R', 0x1F, 0xC0, 0x40};
    EXPECT_EQ(m_serial.Write(request, 4), 4);
    EXPECT_EQ(m_serial.WriteByte(1, 0x06), 1);
    EXPECT_EQ(m_pty.Receive(500), (Bytes{'R', 0x1F, 0xC0, 0x40, 0x06}));

    m_pty.Send({9, 9, 9});
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    m_serial.PurgeInput();
    EXPECT_EQ(m_serial.ReadByte(20), -1);
}

// Closing the master side hangs the line up. Read must return 0 well before its 5000 ms timeout
// instead of waiting it out.
TEST_F(SerialTest, HangUpEndsAReadAtOnce) {
    m_pty.CloseMaster();
    std::uint8_t buffer[8];
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(m_serial.Read(buffer, 8, 5000), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(4000));
}

// A second CSerial on a device held open fails with Busy and text containing "in use". Once the
// holder closes, the same device opens, so the refusal lasts only while the first handle is open.
TEST_F(SerialTest, APortHeldByAnotherOpenFailsToOpen) {
    CSerial second;
    EXPECT_FALSE(second.OpenDevice(m_pty.Device()));
    EXPECT_FALSE(second.IsOpen());
    EXPECT_EQ(second.LastError(), PortError::Busy);
    EXPECT_NE(second.LastErrorText().find("in use"), std::string::npos);
    m_serial.Close();
    EXPECT_TRUE(second.OpenDevice(m_pty.Device()));
}

// COM 0 and 256 have no device path, a dangling link is Missing, a missing path is Missing, and
// /dev/null opens but is not a terminal. Every failure leaves the port closed and sets some error
// text.
TEST(SerialOpen, FailuresSayWhy) {
    CPortDir ports;
    ports.MapMissing(7);
    struct Case {
        const char* what;
        bool byPort;
        int port;
        const char* path;
        PortError error;
    };
    const Case cases[] = {
        {"number without device", true, 0, "", PortError::NoDevice},
        {"number above 255", true, 256, "", PortError::NoDevice},
        {"dangling link", true, 7, "", PortError::Missing},
        {"missing path", false, 0, "/dev/torvak-no-such-port", PortError::Missing},
        {"not a terminal", false, 0, "/dev/null", PortError::NotSerial},
    };
    for (const Case& c : cases) {
        CSerial serial;
        const bool opened = c.byPort ? serial.Open(c.port) : serial.OpenDevice(c.path);
        EXPECT_FALSE(opened) << c.what;
        EXPECT_FALSE(serial.IsOpen()) << c.what;
        EXPECT_EQ(serial.LastError(), c.error) << c.what;
        EXPECT_FALSE(serial.LastErrorText().empty()) << c.what;
    }
    EXPECT_NE(PortErrorText(PortError::PermissionDenied, "/dev/ttyUSB0").find("dialout"),
              std::string::npos);
}

// A number mapped in the port folder wins over the fixed ranges, as COM5 and COM40 show. Otherwise
// 1 to 32 map to ttyS0 to ttyS31, 33 to 64 to ttyUSB, and 65 to 96 to ttyACM, each counted from 0.
// COM 0 and anything from 97 up have no device.
TEST(PortNames, FolderEntriesFirstThenTheFixedRanges) {
    CPortDir ports;
    CPtyPair pty;
    ports.Map(5, pty.Device());
    ports.Map(40, pty.Device());
    const std::pair<int, std::string> cases[] = {
        {5, ports.Path() + "/COM5"},
        {40, ports.Path() + "/COM40"},
        {1, "/dev/ttyS0"},
        {32, "/dev/ttyS31"},
        {33, "/dev/ttyUSB0"},
        {64, "/dev/ttyUSB31"},
        {65, "/dev/ttyACM0"},
        {96, "/dev/ttyACM31"},
        {97, ""},
        {255, ""},
        {0, ""},
        {256, ""},
    };
    for (const auto& [port, device] : cases) {
        EXPECT_EQ(PortDevicePath(port), device) << "COM" << port;
    }
    EXPECT_EQ(PortName(12), "COM12");
    EXPECT_EQ(PortLabel(33), "COM33 \u2014 /dev/ttyUSB0");
}

// COM1 to COM96 become dangling links, so listing never opens a real port. COM200 is free, COM201
// is held by another CSerial and COM202 is dangling. The plain list shows only COM200; with true
// the held port appears too, with Busy as its error.
TEST(PortNames, ListShowsPortsThatOpenAndWhyOthersDoNot) {
    CPortDir ports;
    for (int port = 1; port <= 96; ++port) {
        ports.MapMissing(port); // keep away from the machine's real serial ports
    }
    CPtyPair free;
    CPtyPair held;
    ports.Map(200, free.Device());
    ports.Map(201, held.Device());
    ports.MapMissing(202);
    CSerial holder;
    ASSERT_TRUE(holder.OpenDevice(held.Device()));

    auto find = [](const std::vector<PortInfo>& list, int port) -> const PortInfo* {
        for (const PortInfo& info : list) {
            if (info.port == port) {
                return &info;
            }
        }
        return nullptr;
    };
    const std::vector<PortInfo> openable = ListPorts();
    ASSERT_NE(find(openable, 200), nullptr);
    EXPECT_EQ(find(openable, 200)->device, ports.Path() + "/COM200");
    EXPECT_EQ(find(openable, 201), nullptr);
    EXPECT_EQ(find(openable, 202), nullptr);

    const std::vector<PortInfo> all = ListPorts(true);
    ASSERT_NE(find(all, 201), nullptr);
    EXPECT_EQ(find(all, 201)->error, PortError::Busy);
    EXPECT_EQ(find(all, 202), nullptr); // a missing device is not a failure worth listing
}

} // namespace
} // namespace torvak::test
