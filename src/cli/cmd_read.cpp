// torvak read: the radio's image into a new data file.

#include "cli_session.h"
#include "commands.h"
#include "data_file.h"
#include "exit_status.h"
#include "link/radio_detect.h"
#include "link/transfer_steps.h"
#include "radio_link.h"
#include "text/text_catalogue.h"

namespace torvak::cli {

namespace {

int RunRead(CCliSession& session, const CCommandLine& args) {
    const std::optional<std::string> out = args.Value("-o");
    if (!out)
        return session.Fail(kExitUsage, "read needs -o FILE");
    int model = 0;
    if (int status = ModelOption(session, args, model); status != kExitOk)
        return status;
    if (int status = CheckOutputFolder(session, *out); status != kExitOk)
        return status;
    CRadioLink link(session);
    if (int status = link.Configure(args); status != kExitOk)
        return status;
    if (!args.Has("--model")) {
        // Without --model the radio says what it is, so any model on the cable is read.
        DetectResult detected;
        if (int status = link.Detect(model, detected); status != kExitOk)
            return status;
        model = detected.modelIndex;
        session.Note("found model " + std::to_string(model) + " " +
                     ModelDisplayName(session, model) + " on " + link.Where() +
                     "; reading it as that model");
    }
    const bool factory = args.Has("--factory") ||
                         LoadInt(session.App().SettingsDocument(), "CONFIG", "factory", 0) != 0;

    CDataFile file;
    if (int status = file.CreateNew(session, model); status != kExitOk)
        return status;
    Image image{};
    if (int status = link.Transfer(file.Doc(), false, factory, image); status != kExitOk)
        return status;
    TakeReadImage(file.Doc(), image);
    if (int status = file.Save(session, *out); status != kExitOk)
        return status;
    session.Note("read the radio on " + link.Where() + " into " + *out);
    return kExitOk;
}

} // namespace

CommandDef ReadCommand() {
    CommandDef def;
    def.name = "read";
    def.usage = "[--port N | --auto | --device PATH] [--model N] [--factory] -o FILE";
    def.summary = "read a radio into a new data file";
    def.details =
        "Without --model the radio is first asked which model it is (as torvak detect does)\n"
        "and read with that model's clone protocol; --model N reads it as model N.\n"
        "Without a port option the settings decide (autoport, port). Ctrl+C stops at the\n"
        "next block, closes the port and writes nothing.";
    def.options = PortOptions();
    def.options.push_back({"--model", true, "N", "model index 0..4 (default: detected)"});
    def.options.push_back({"--factory", false, "", "skip the radio identification check"});
    def.options.push_back({"-o", true, "FILE", "the data file to write"});
    def.handler = RunRead;
    return def;
}

} // namespace torvak::cli
