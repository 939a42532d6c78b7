/*
 * Turns the simulator's command line into a SimOptions value. ParseSimOptions walks argv once. It
 * handles the two flags without a value and the help request first, then demands a value for every
 * other option. Numbers go through ParseInt or ParseAddress, and --fault text goes through
 * ParseFault, which splits it at colons and checks the argument count each fault name allows. The
 * first failure stops parsing with a message in `error`, and a later option overwrites what an
 * earlier one set.
 */
#include "sim_options.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace torvak::sim {

namespace {

// Accepts only a whole decimal number within [low, high] and leaves `value` untouched on failure.
// Leading spaces pass because strtol skips them, but any trailing character fails the *end check,
// so " 12" gives 12 while "12x" is rejected.
bool ParseInt(const std::string& text, int low, int high, int& value) {
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    long parsed = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || parsed < low || parsed > high) {
        return false;
    }
    value = static_cast<int>(parsed);
    return true;
}

/// A memory address in decimal or with 0x in hex.
bool ParseAddress(const std::string& text, int& value) {
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    // Base 0 lets strtol choose the base from the prefix: "0x3F8" and "1016" both give 1016. A
    // leading 0 alone reads as octal, so "010" gives 8.
    const long parsed = std::strtol(text.c_str(), &end, 0);
    if (errno != 0 || *end != '\0' || parsed < 0 || parsed > 0xFFFF) {
        return false;
    }
    value = static_cast<int>(parsed);
    return true;
}

// Always returns at least one part, so parts[0] below always exists: an empty string gives one
// empty part, and "slow:50:" gives "slow", "50" and an empty last part. When no colon is left,
// substr clips the huge count to the rest of the text.
std::vector<std::string> SplitColons(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t colon = text.find(':', start);
        parts.push_back(text.substr(start, colon - start));
        if (colon == std::string::npos) {
            return parts;
        }
        start = colon + 1;
    }
}

bool ParseFault(const std::string& text, SimFault& fault, std::string& error) {
    const std::vector<std::string> parts = SplitColons(text);
    const std::string& name = parts[0];
    const std::size_t args = parts.size() - 1;
    constexpr int kMaxBlock = 1 << 20;
    // Reads parts[index] into fault.block. A missing optional argument counts as success and
    // leaves block at -1 (every reply), so "garbage" keeps -1 and "garbage:3" sets 3.
    auto blockArg = [&](std::size_t index, bool required) {
        if (args < index) {
            return !required;
        }
        return ParseInt(parts[index], 0, kMaxBlock, fault.block);
    };
    // A name that matches no branch keeps ok false, so it gets the same error as a wrong argument
    // count such as "hangup" alone or "silence:2".
    bool ok = false;
    if (name == "silence") {
        fault.kind = FaultKind::Silence;
        ok = args == 0;
    } else if (name == "short-reply") {
        fault.kind = FaultKind::ShortReply;
        ok = args == 1 && blockArg(1, true);
    } else if (name == "bad-ack") {
        fault.kind = FaultKind::BadAck;
        ok = args == 1 && blockArg(1, true);
    } else if (name == "hangup") {
        fault.kind = FaultKind::HangUp;
        ok = args == 1 && blockArg(1, true);
    } else if (name == "wrong-id") {
        fault.kind = FaultKind::WrongId;
        ok = args == 0 || (args == 1 && ParseInt(parts[1], 0, 7, fault.position));
    } else if (name == "garbage") {
        fault.kind = FaultKind::Garbage;
        ok = args <= 1 && blockArg(1, false);
    } else if (name == "no-firmware") {
        fault.kind = FaultKind::NoFirmware;
        ok = args == 0;
    } else if (name == "stuck-byte") {
        fault.kind = FaultKind::StuckByte;
        ok = args == 1 && ParseAddress(parts[1], fault.address);
    } else if (name == "slow") {
        fault.kind = FaultKind::Slow;
        // "slow:500" pauses before every reply, while "slow:500:2" pauses only for block 2.
        ok = (args == 1 || args == 2) && ParseInt(parts[1], 0, 60000, fault.ms) &&
             blockArg(2, false);
    }
    if (!ok) {
        error = "bad --fault value: " + text;
    }
    return ok;
}

} // namespace

const char* SimUsage() {
    return "usage: torvak-radiosim [options]\n"
           "  --model N          model index 0..4 (default 0)\n"
           "  --image FILE       start from this .dat file (or a bare 8192-byte image)\n"
           "  --pattern SEED     fill the image with a test pattern (identification kept)\n"
           "  --save FILE        save the image as a .dat file on exit and on SIGUSR1\n"
           "  --port-dir DIR --com N   create DIR/COM<N> linking to the device\n"
           "  --device PATH      serve on this device instead of a new pseudo-terminal\n"
           "  --pace             take the real 9600-baud line time for every byte\n"
           "  --exit-with-parent end when the program that started the simulator ends\n"
           "  --log FILE         log every request received, one line each, in hex\n"
           "  --fault F          silence | short-reply:K | bad-ack:K | wrong-id[:P] |\n"
           "                     garbage[:K] | hangup:K | slow:MS[:K] | no-firmware |\n"
           "                     stuck-byte:ADDR\n"
           "                     (K: block number from 0 after the handshake; P: reply byte;\n"
           "                     ADDR: a memory address that never takes a write, 0x for hex)\n"
           "The first line on stdout is the device path the programming software opens.\n";
}

bool ParseSimOptions(int argc, char** argv, SimOptions& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--pace") {
            options.pace = true;
            continue;
        }
        if (arg == "--exit-with-parent") {
            options.exitWithParent = true;
            continue;
        }
        // False with an empty error marks a help request rather than a mistake, so the caller can
        // tell the two apart.
        if (arg == "--help" || arg == "-h") {
            error = "";
            return false;
        }
        // Checked before argv[++i], so an option at the very end cannot read past argv.
        if (i + 1 >= argc) {
            error = "missing value after " + arg;
            return false;
        }
        const std::string value = argv[++i];
        bool ok = true;
        if (arg == "--model") {
            ok = ParseInt(value, 0, 4, options.model);
        } else if (arg == "--image") {
            options.imagePath = value;
        } else if (arg == "--save") {
            options.savePath = value;
        } else if (arg == "--port-dir") {
            options.portDir = value;
        } else if (arg == "--com") {
            ok = ParseInt(value, 1, 255, options.comNumber);
        } else if (arg == "--device") {
            options.devicePath = value;
        } else if (arg == "--log") {
            options.logPath = value;
        } else if (arg == "--pattern") {
            ok = ParseInt(value, 0, 1 << 30, options.patternSeed);
        } else if (arg == "--fault") {
            if (!ParseFault(value, options.fault, error)) {
                return false;
            }
        } else {
            error = "unknown option " + arg;
            return false;
        }
        if (!ok) {
            error = "bad value for " + arg + ": " + value;
            return false;
        }
    }
    // Exactly one of the two being set is an error, for example --com 3 alone. An empty --port-dir
    // value counts as not given.
    if (options.portDir.empty() != (options.comNumber == 0)) {
        error = "--port-dir and --com go together";
        return false;
    }
    return true;
}

} // namespace torvak::sim
