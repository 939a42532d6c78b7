/*
 * Maps COM numbers to device paths, checks which of them open, and describes a USB adapter behind
 * a device from sysfs. A COM entry in the folder named by the environment variable overrides the
 * fixed ranges. ListPorts and PortDiagnosis build on PortDevicePath, each with a throwaway CSerial
 * per port.
 */
#include "port_names.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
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

// lstat does not follow links, so a COM entry that is a symlink counts even when its target is
// gone.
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
    // Ranges map by offset from their first number: port 40 is 7 past 33, giving /dev/ttyUSB7.
    // Ports 97..255 have no device unless the folder holds an entry for them.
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

namespace {

/// The first line of a small sysfs attribute file, "" when it cannot be read.
std::string Attribute(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    // Trailing spaces and carriage returns are trimmed so the text joins cleanly into the adapter
    // name.
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r'))
        line.pop_back();
    return line;
}

} // namespace

std::string PortAdapterName(const std::string& device, const std::string& sysRoot) {
    namespace fs = std::filesystem;
    std::error_code code;
    // A COM link or /dev/serial/by-id name leads to the kernel's tty name.
    fs::path tty = fs::canonical(device, code);
    if (code)
        tty = device;
    const std::string name = tty.filename().string();
    if (name.empty())
        return "";
    // root marks where the upward walk stops; the walk also ends after 16 levels or at a path with
    // no relative part.
    const fs::path root = fs::weakly_canonical(sysRoot, code);
    fs::path dir = fs::canonical(fs::path(sysRoot) / "class" / "tty" / name / "device", code);
    if (code)
        return "";
    // Up from the tty's interface to the USB device, which carries the vendor and product ids.
    for (int depth = 0; depth < 16 && dir.has_relative_path() && dir != root; ++depth) {
        if (fs::exists(dir / "idVendor", code)) {
            const std::string maker = Attribute(dir / "manufacturer");
            const std::string product = Attribute(dir / "product");
            std::string text = maker;
            if (!product.empty())
                text += (text.empty() ? "" : " ") + product;
            const std::string ids =
                Attribute(dir / "idVendor") + ":" + Attribute(dir / "idProduct");
            // With neither manufacturer nor product the text is "USB " and the two ids; with only
            // one of them, that one stands alone before the ids.
            return text.empty() ? "USB " + ids : text + " (" + ids + ")";
        }
        dir = dir.parent_path();
    }
    return "";
}

std::vector<PortInfo> ListPorts(bool withFailures) {
    std::vector<PortInfo> ports;
    for (int port = kFirstPort; port <= kLastPort; ++port) {
        std::string device = PortDevicePath(port);
        if (device.empty()) {
            continue;
        }
        CSerial serial;
        PortInfo info{port, device, PortError::None, PortAdapterName(device)};
        if (serial.Open(port)) {
            serial.Close();
            ports.push_back(info);
            continue;
        }
        info.error = serial.LastError();
        // Missing and NoDevice failures are never listed, so the failures shown are devices that
        // exist but would not open.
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
    // If every port opens, the text stays empty. The missing-cable line comes back only when no
    // port opened and none failed, and the last newline is dropped.
    if (usable == 0 && text.empty())
        return "No serial port was found (is the programming cable plugged in?).";
    if (!text.empty())
        text.pop_back();
    return text;
}

} // namespace torvak
