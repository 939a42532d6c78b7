#include "port_names.h"

#include <cstdlib>
#include <sys/stat.h>

namespace torvak {

namespace {

struct PortRange {
    int first;          ///< first port number of the range
    int last;           ///< last port number of the range
    const char* prefix; ///< device path without its number
};

constexpr PortRange kFixedRanges[] = {
    {1, 32, "/dev/ttyS"},
    {33, 64, "/dev/ttyUSB"},
    {65, 96, "/dev/ttyACM"},
};

bool PathExists(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

} // namespace

std::string PortName(int port) {
    return "COM" + std::to_string(port);
}

std::string PortDevicePath(int port) {
    if (port < kFirstPort || port > kLastPort) {
        return "";
    }
    const char* dir = std::getenv(kPortDirVariable);
    if (dir != nullptr && *dir != '\0') {
        std::string entry = std::string(dir) + "/" + PortName(port);
        if (PathExists(entry)) {
            return entry;
        }
    }
    for (const PortRange& range : kFixedRanges) {
        if (port >= range.first && port <= range.last) {
            return range.prefix + std::to_string(port - range.first);
        }
    }
    return "";
}

std::string PortLabel(int port) {
    std::string device = PortDevicePath(port);
    return device.empty() ? PortName(port) : PortName(port) + " \u2014 " + device;
}

std::vector<PortInfo> ListPorts(bool withFailures) {
    std::vector<PortInfo> ports;
    for (int port = kFirstPort; port <= kLastPort; ++port) {
        std::string device = PortDevicePath(port);
        if (device.empty()) {
            continue;
        }
        CSerial serial;
        PortInfo info{port, device, PortError::None};
        if (serial.Open(port)) {
            serial.Close();
            ports.push_back(info);
            continue;
        }
        info.error = serial.LastError();
        if (withFailures && info.error != PortError::Missing && info.error != PortError::NoDevice) {
            ports.push_back(info);
        }
    }
    return ports;
}

std::string PortDiagnosis(bool autoSearch, int port) {
    if (!autoSearch) {
        CSerial probe;
        if (probe.Open(port))
            return std::string();
        return PortName(port) + ": " + PortErrorText(probe.LastError(), PortDevicePath(port));
    }
    std::string text;
    int usable = 0;
    for (const PortInfo& info : ListPorts(true)) {
        if (info.error == PortError::None) {
            ++usable;
            continue;
        }
        text += PortName(info.port) + ": " + PortErrorText(info.error, info.device) + "\n";
    }
    if (usable == 0 && text.empty())
        return "No serial port was found (is the programming cable plugged in?).";
    if (!text.empty())
        text.pop_back();
    return text;
}

} // namespace torvak
