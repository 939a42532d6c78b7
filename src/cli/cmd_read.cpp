// torvak read: the radio's image into a new data file.

#include "cli_session.h"
#include "commands.h"
#include "data_file.h"
#include "exit_status.h"
#include "fleet_commands.h"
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
    // The identification skip is on when --factory is given or the settings hold a nonzero
    // CONFIG/factory. The same flag goes to the fleet read and to Transfer.
    const bool factory = args.Has("--factory") ||
                         LoadInt(session.App().SettingsDocument(), "CONFIG", "factory", 0) != 0;
    // Several radios go to the fleet read before the model option and output checks, which that
    // path handles with its folder output.
    if (NamesSeveralRadios(args))
        return RunFleetRead(session, args, factory);
    int model = 0;
    // ModelOption fills model with the application's model index even without --model. That value
    // is replaced below when the radio is asked instead.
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
        // The detected index replaces the default from ModelOption, so the new document and the
        // clone protocol match the radio on the cable.
        model = detected.modelIndex;
        session.Note("found model " + std::to_string(model) + " " +
                     ModelDisplayName(session, model) + " on " + link.Where() +
                     "; reading it as that model");
    }

    // A fresh document of the model gives Transfer its layout. TakeReadImage then puts the read
    // image into it.
    CDataFile file;
    if (int status = file.CreateNew(session, model); status != kExitOk)
        return status;
    Image image{};
    if (int status = link.Transfer(file.Doc(), false, factory, image); status != kExitOk)
        return status;
    TakeReadImage(file.Doc(), image);
    // Save runs only after the whole transfer succeeded, so a failed or cancelled read leaves no
    // output file.
    if (int status = file.Save(session, *out); status != kExitOk)
        return status;
    session.Note("read the radio on " + link.Where() + " into " + *out);
    return kExitOk;
}

} // namespace

CommandDef ReadCommand() {
    CommandDef def;
    def.name = "read";
    def.usage = "[--port N | --auto | --device PATH] [--model N] [--factory] -o FILE\n"
                "  or:  --device D1 --device D2 ... | --ports 33-40 [--model N] -o DIR";
    def.summary = "read a radio into a new data file";
    def.details =
        "Without --model the radio is first asked which model it is (as torvak detect does)\n"
        "and read with that model's clone protocol; --model N reads it as model N.\n"
        "Without a port option the settings decide (autoport, port). Ctrl+C stops at the\n"
        "next block, closes the port and writes nothing.\n\n"
        "Several radios (--device or --port repeated, --ports LIST) are read at once, each\n"
        "into its own file DIR/<model>-<port>.dat (numbered when that file exists).";
    def.options = PortOptions();
    def.options.push_back({"--model", true, "N", "model index 0..4 (default: detected)"});
    def.options.push_back({"--factory", false, "", "skip the radio identification check"});
    def.options.push_back(PortsRangeOption());
    def.options.push_back({"-o", true, "FILE", "the data file to write (a folder for several)"});
    def.handler = RunRead;
    return def;
}

} // namespace torvak::cli
