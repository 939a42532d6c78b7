// torvak ports: the COM numbers that open now, and why the others that exist do not.

#include <cstdio>

#include "cli_session.h"
#include "commands.h"
#include "exit_status.h"
#include "link/port_names.h"

namespace torvak::cli {

namespace {

// Two passes over one list put every port that opens first and every failure, with its reason,
// after. The status is 0 even when no port opens; that case only adds a line on stderr.
int RunPorts(CCliSession&, const CCommandLine&) {
    const std::vector<PortInfo> ports = ListPorts(true);
    int usable = 0;
    for (const PortInfo& info : ports) {
        if (info.error == PortError::None) {
            // The adapter is appended, after two spaces, only when it is known. The temporary
            // string from "  " + adapter lives to the end of the full expression, so its c_str
            // stays valid during printf.
            std::printf("%-7s %s%s\n", PortName(info.port).c_str(), info.device.c_str(),
                        info.adapter.empty() ? "" : ("  " + info.adapter).c_str());
            ++usable;
        }
    }
    for (const PortInfo& info : ports) {
        if (info.error != PortError::None) {
            std::printf("%-7s %s: %s\n", PortName(info.port).c_str(), info.device.c_str(),
                        PortErrorText(info.error, info.device).c_str());
        }
    }
    if (usable == 0)
        std::fprintf(stderr, "no port can be opened now\n");
    return kExitOk;
}

} // namespace

CommandDef PortsCommand() {
    CommandDef def;
    def.name = "ports";
    def.summary = "list the COM ports that open now, and why others fail";
    def.details = "Port numbers map to devices through the folder named by $TORVAK_PORT_DIR\n"
                  "(entries COM<n> linking to devices), otherwise COM1-32 are /dev/ttyS0-31,\n"
                  "COM33-64 /dev/ttyUSB0-31 and COM65-96 /dev/ttyACM0-31.";
    // Listing ports does not start the application state, so this command runs without a program
    // folder.
    def.needsApplication = false;
    def.handler = RunPorts;
    return def;
}

} // namespace torvak::cli
