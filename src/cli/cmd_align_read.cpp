// torvak align read: a radio's alignment area into a data file, through the test link.

#include "alignment_support.h"
#include "cli_session.h"
#include "commands.h"
#include "data_file.h"
#include "exit_status.h"
#include "password_gate.h"
#include "radio_link.h"
#include "util/display_text.h"

namespace torvak::cli {

namespace {

// Reads a radio's alignment area over the test link into a data file and writes that file to the
// -o path. RunAlignRead runs its checks in a fixed order: the output path and its folder, the link
// options, the base image, then the password. Only after all of them pass does it read from the
// radio, and FILE is saved only when that read succeeded. Each step hands back its own nonzero
// status at once. AlignReadCommand registers the handler together with the shared alignment link
// options.
int RunAlignRead(CCliSession& session, const CCommandLine& args) {
    const std::optional<std::string> out = args.Value("-o");
    if (!out)
        return session.Fail(kExitUsage, "align read needs -o FILE");
    // The output folder is checked before the link is configured or the radio is asked anything,
    // so a bad -o path fails without any radio traffic.
    if (int status = CheckOutputFolder(session, *out); status != kExitOk)
        return status;
    CRadioLink link(session);
    if (int status = link.Configure(args); status != kExitOk)
        return status;
    CDataFile file;
    // With a positional BASE, the image and its model come from that file. Without one, a fresh
    // image of the --model index is built instead.
    if (!args.Positionals().empty()) {
        // --model together with BASE is a usage error rather than being silently dropped, since
        // BASE already fixes the model.
        if (args.Has("--model"))
            return session.Fail(kExitUsage, "--model comes from BASE when BASE is given");
        if (int status = file.Open(session, args.Positionals()[0]); status != kExitOk)
            return status;
    } else {
        int model = 0;
        if (int status = ModelOption(session, args, model); status != kExitOk)
            return status;
        if (int status = file.CreateNew(session, model); status != kExitOk)
            return status;
    }
    // The password check comes after the image is ready but before the link is used, so a refused
    // password leaves both the radio and FILE untouched.
    if (int status = RequirePassword(session, 2, args.Value("--password")); status != kExitOk)
        return status;
    std::string info;
    // On success, the read fills info with text that is shown, escaped for display, unless the
    // session is quiet.
    if (int status = ReadAlignmentFromRadio(session, link, file, info); status != kExitOk)
        return status;
    if (int status = file.Save(session, *out); status != kExitOk)
        return status;
    if (!session.Quiet()) {
        if (!info.empty())
            std::printf("%s\n", EscapeForDisplay(info).c_str());
        PrintAlignmentGrid(file);
    }
    // link.Where() names the port or device that was actually used.
    session.Note("read the alignment values on " + link.Where() + " into " + *out);
    return kExitOk;
}

} // namespace

CommandDef AlignReadCommand() {
    CommandDef def;
    def.name = "align read";
    def.usage = "[--port N | --auto | --device PATH] [--password PW] [--model N] [BASE] -o FILE";
    def.summary = "read a radio's alignment values into a data file";
    def.details =
        "Uses the test-mode link. The values go into BASE's image (a data file of the radio),\n"
        "or into a new image of the model, and the result is written to FILE. Asks for the\n"
        "alignment password unless it is empty.";
    def.options = AlignLinkOptions();
    def.options.push_back({"--model", true, "N", "model index 0..4 when there is no BASE"});
    def.options.push_back({"-o", true, "FILE", "the data file to write"});
    def.maxPositionals = 1;
    def.handler = RunAlignRead;
    return def;
}

} // namespace torvak::cli
