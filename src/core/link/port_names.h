#pragma once
// Port numbers (COM1..COM255) are what the user sees; this maps them to devices.
// An entry COM<n> in the folder named by TORVAK_PORT_DIR wins; otherwise COM1-32
// are /dev/ttyS0-31, COM33-64 /dev/ttyUSB0-31 and COM65-96 /dev/ttyACM0-31.

#include <string>
#include <vector>

#include "serial.h"

namespace torvak {

constexpr int kFirstPort = 1;  ///< lowest port number
constexpr int kLastPort = 255; ///< highest port number ever tried
constexpr const char* kPortDirVariable = "TORVAK_PORT_DIR";

/// The device path for a port number, or "" when the number has no device.
std::string PortDevicePath(int port);
/// "COM<n>".
std::string PortName(int port);
/// "COM<n> — <device>" for lists that show both.
std::string PortLabel(int port);

/// One port number with its device and whether it opened.
struct PortInfo {
    int port = 0;
    std::string device;
    PortError error = PortError::None; ///< None: the port opened (and was closed again)
    std::string adapter;               ///< what the system knows of a USB adapter behind it, or ""
};

/// The USB adapter behind a serial device as the kernel describes it under `sysRoot`
/// (normally /sys): "maker product (vendor:product)" from the USB device that owns the tty,
/// with the parts it lacks left out; "" for a device that is not on USB or unknown there.
std::string PortAdapterName(const std::string& device, const std::string& sysRoot = "/sys");

/// Tries every port 1..255 with a private CSerial: the ports that open now (error None) and,
/// when `withFailures` is set, those whose device exists but fails to open, with the reason.
std::vector<PortInfo> ListPorts(bool withFailures = false);

/// Why the ports cannot be used, for a message after a failed transfer: with a search, one line
/// for each port whose device exists but does not open (and what to do about it), or a line
/// saying that no port was found at all; for one named port, why it does not open now. Empty
/// when the ports open (the radio itself did not answer).
std::string PortDiagnosis(bool autoSearch, int port);

} // namespace torvak
