// Port search: candidate order, the configured port first, cancellation, and a
// real search for the simulator among silent and missing ports.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "link/port_names.h"
#include "link/port_search.h"
#include "link/serial.h"
#include "link/transfer_runner.h"
#include "link_helpers.h"
#include "port_dir.h"
#include "pty_pair.h"
#include "sim_process.h"
#include "temp_dir.h"

namespace torvak::test {
namespace {

/// Devices for COM2, COM5 and COM9; every other number in 1..32 is a dangling link, so the
/// search never touches a real serial port of the machine running the tests.
class PortSearchTest : public testing::Test {
protected:
    void SetUp() override {
        for (int port = 1; port <= 32; ++port) {
            m_ports.MapMissing(port);
        }
        m_ports.Map(2, m_com2.Device());
        m_ports.Map(5, m_com5.Device());
        m_ports.Map(9, m_com9.Device());
    }
    CPortDir m_ports;
    CPtyPair m_com2, m_com5, m_com9;
};

TEST_F(PortSearchTest, ConfiguredPortFirstThenAscending) {
    struct Case {
        int configured;
        int answering; ///< port whose handshake succeeds, 0 for none
        std::vector<int> tried;
        bool found;
        int index;
    };
    const Case cases[] = {
        {9, 5, {9, 2, 5}, true, 5},
        {5, 5, {5}, true, 0},
        {9, 0, {9, 2, 5, 9}, false, -1}, // the configured port gets its turn again
        {300, 9, {2, 5, 9}, true, 9},
    };
    for (const Case& c : cases) {
        CSerial serial;
        std::vector<int> tried;
        auto handshake = [&](CSerial& port) {
            EXPECT_TRUE(port.IsOpen());
            int number = 0;
            for (int n : {2, 5, 9}) {
                if (port.LastDevice() == PortDevicePath(n)) {
                    number = n;
                }
            }
            tried.push_back(number);
            return number == c.answering;
        };
        const PortSearchResult result = SearchPort(serial, c.configured, handshake);
        EXPECT_EQ(tried, c.tried) << "configured COM" << c.configured;
        EXPECT_EQ(result.found, c.found);
        EXPECT_EQ(result.index, c.index);
        EXPECT_EQ(serial.IsOpen(), c.found);
        if (c.found) {
            EXPECT_EQ(result.port, c.answering);
        }
    }
}

TEST_F(PortSearchTest, CancelStopsBetweenCandidates) {
    CSerial serial;
    std::atomic<std::int32_t> cancel{0};
    int tries = 0;
    auto handshake = [&](CSerial&) {
        ++tries;
        cancel = 1;
        return false;
    };
    const PortSearchResult result = SearchPort(serial, 9, handshake, &cancel);
    EXPECT_TRUE(result.cancelled);
    EXPECT_FALSE(result.found);
    EXPECT_EQ(tries, 1);
    EXPECT_FALSE(serial.IsOpen());
}

TEST_F(PortSearchTest, TransferFindsTheRadioBehindASilentPort) {
    // COM2 and COM5 are silent; the radio is COM9; configured COM7 has no device.
    CSimProcess sim({"--model", "3", "--port-dir", m_ports.Path(), "--com", "9"});
    ASSERT_TRUE(sim.Started());
    for (int configured : {7, 9}) {
        CSerial port;
        auto job = std::make_shared<CTransferJob>();
        job->m_port = &port;
        job->m_modelIndex = 3;
        job->m_autoSearch = 1;
        job->m_portNumber = configured;
        job->m_image = RadioDefaultImage(3);
        CTransferRunner runner;
        ASSERT_EQ(runner.Start(job), CTransferRunner::StartResult::Started);
        runner.Wait();
        port.Close();
        EXPECT_EQ(job->m_status.load(), kStatusReadDone);
        EXPECT_EQ(job->m_portNumber.load(), 9);
        const auto handshake = std::vector<std::uint8_t>{'N', 'Q', 'C', 'X', 'G', 'S', 'F'};
        // The silent ports heard the handshake only when the search had to pass them.
        const auto expectedSilent = configured == 9 ? std::vector<std::uint8_t>{} : handshake;
        EXPECT_EQ(m_com2.Receive(50), expectedSilent) << "configured COM" << configured;
        EXPECT_EQ(m_com5.Receive(50), expectedSilent) << "configured COM" << configured;
    }
}

TEST_F(PortSearchTest, NoRadioAnywhereIsACommunicationError) {
    CSerial port;
    auto job = std::make_shared<CTransferJob>();
    job->m_port = &port;
    job->m_modelIndex = 1;
    job->m_autoSearch = 1;
    job->m_portNumber = 9;
    CTransferRunner runner;
    ASSERT_EQ(runner.Start(job), CTransferRunner::StartResult::Started);
    runner.Wait();
    EXPECT_EQ(job->m_status.load(), kStatusCommError);
    EXPECT_EQ(job->m_portNumber.load(), 9);
    EXPECT_FALSE(port.IsOpen());
}

TEST(PortStatusText, AutomaticSearchOrFixedPort) {
    struct Case {
        bool autoport;
        int p;
        int configured;
        const char* text;
    };
    const Case cases[] = {
        {true, 3, 1, "Auto search port : COM3"},
        {true, 0, 4, "Auto search port"},
        {false, 0, 4, "COM4"},
        {false, 12, 4, "COM12"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PortStatusText(c.autoport, "Auto search port", c.p, c.configured), c.text);
    }
}

} // namespace
} // namespace torvak::test

// The adapter behind a port as the kernel lists it: a USB serial adapter (through a COM link
// to its device) is named by maker, product and ids, parts the kernel lacks are left out, and a
// device that is not on USB has no name.
TEST(PortAdapterName, FromTheUsbDeviceThatOwnsTheTty) {
    torvak::test::CTempDir sys;
    namespace fs = std::filesystem;
    auto usbDevice = [&](const std::string& dir, const std::string& maker,
                         const std::string& product) {
        fs::create_directories(sys.File(dir + "/1-1:1.0"));
        sys.Write(dir + "/idVendor", "1a2b\n");
        sys.Write(dir + "/idProduct", "3c4d\n");
        if (!maker.empty())
            sys.Write(dir + "/manufacturer", maker + "\n");
        if (!product.empty())
            sys.Write(dir + "/product", product + "\n");
    };
    auto tty = [&](const std::string& name, const std::string& target) {
        fs::create_directories(sys.File("class/tty/" + name));
        fs::create_directory_symlink(sys.File(target), sys.File("class/tty/" + name + "/device"));
    };
    usbDevice("devices/usb1/1-1", "Example Corp", "USB-Serial Cable");
    tty("ttyUSB0", "devices/usb1/1-1/1-1:1.0");
    usbDevice("devices/usb1/1-2", "", "");
    tty("ttyACM3", "devices/usb1/1-2/1-1:1.0");
    fs::create_directories(sys.File("devices/platform/serial8250"));
    tty("ttyS0", "devices/platform/serial8250");
    // A COM link to the device leads to the same name.
    fs::create_directories(sys.File("dev"));
    sys.Write("dev/ttyUSB0", "");
    fs::create_symlink(sys.File("dev/ttyUSB0"), sys.File("COM33"));

    struct Case {
        std::string device;
        std::string name;
    };
    const std::vector<Case> cases = {
        {"/dev/ttyUSB0", "Example Corp USB-Serial Cable (1a2b:3c4d)"},
        {sys.File("COM33"), "Example Corp USB-Serial Cable (1a2b:3c4d)"},
        {"/dev/ttyACM3", "USB 1a2b:3c4d"},
        {"/dev/ttyS0", ""},
        {"/dev/ttyUSB9", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(torvak::PortAdapterName(c.device, sys.Path()), c.name) << c.device;
}
