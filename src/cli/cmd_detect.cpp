// torvak detect: which radio is on the cable.

#include <cstdio>

#include "cli_session.h"
#include "commands.h"
#include "exit_status.h"
#include "link/radio_detect.h"
#include "radio/image.h"
#include "radio_link.h"

namespace torvak::cli {

namespace {

// Prints which radio model answered on the configured link: its index and name, the image size
// class, the identification and the device. RunDetect configures the link from the port options,
// then lets CRadioLink::Detect fill a DetectResult. It starts from the session application's
// configured model index, and a failure status is returned untouched. Line left-pads each label to
// 17 columns so the values line up.
void Line(const char* label, const std::string& value) {
    std::printf("%-17s %s\n", label, value.c_str());
}

int RunDetect(CCliSession& session, const CCommandLine& args) {
    CRadioLink link(session);
    if (int status = link.Configure(args); status != kExitOk)
        return status;
    DetectResult result;
    // The configured model index is only the starting guess. The model that is printed is the one
    // in result.modelIndex.
    if (int status = link.Detect(session.App().ModelIndex(), result); status != kExitOk)
        return status;
    const int model = result.modelIndex;
    Line("Model:", std::to_string(model) + " " + ModelDisplayName(session, model) +
                       (IsLargeModel(model) ? " (8 KB image)" : " (1 KB image)"));
    Line("Identification:", IdentificationText(result));
    Line("Device:", link.Where());
    return kExitOk;
}

} // namespace

CommandDef DetectCommand() {
    CommandDef def;
    def.name = "detect";
    def.usage = "[--port N | --auto | --device PATH]";
    def.summary = "tell which radio model is on the cable";
    def.details =
        "Gives the radio the handshake of each radio family in turn (the configured model's\n"
        "first), reads the identification it answers with and ends the session without\n"
        "reading or writing anything. Prints the model index and name, the identification\n"
        "and the device. Exit status 3 when no radio answers, or when the identification\n"
        "(shown in hexadecimal) matches no known model.";
    def.options = PortOptions();
    def.handler = RunDetect;
    return def;
}

} // namespace torvak::cli
