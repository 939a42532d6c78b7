// torvak align write: a data file's alignment area to a radio, through the test link.

#include "alignment_support.h"
#include "cli_session.h"
#include "commands.h"
#include "data_file.h"
#include "exit_status.h"
#include "password_gate.h"
#include "radio_link.h"

namespace torvak::cli {

namespace {

// Sends a data file's alignment values to the radio over the test link. RunAlignWrite first
// configures the link, then opens the file, then asks for the password, and only then calls
// WriteAlignmentToRadio. Any failure before the transfer therefore leaves the radio alone. The
// data file is only read and never saved.
int RunAlignWrite(CCliSession& session, const CCommandLine& args) {
    CRadioLink link(session);
    if (int status = link.Configure(args); status != kExitOk)
        return status;
    CDataFile file;
    if (int status = file.Open(session, args.Positionals()[0]); status != kExitOk)
        return status;
    // The password is requested only after the file has opened, so a missing or bad file is
    // reported before anyone is asked.
    if (int status = RequirePassword(session, 2, args.Value("--password")); status != kExitOk)
        return status;
    if (int status = WriteAlignmentToRadio(session, link, file); status != kExitOk)
        return status;
    // Positionals()[0] is quoted as given, not as a resolved path.
    session.Note("wrote the alignment values of " + args.Positionals()[0] + " to the radio on " +
                 link.Where());
    return kExitOk;
}

} // namespace

CommandDef AlignWriteCommand() {
    CommandDef def;
    def.name = "align write";
    def.usage = "[--port N | --auto | --device PATH] [--password PW] FILE";
    def.summary = "write a data file's alignment values to a radio";
    def.details =
        "Uses the test-mode link. On the 1 KB models the points the grid does not show repeat\n"
        "the last shown point, as in the test mode. Asks for the alignment password unless it\n"
        "is empty. The file is not changed.";
    def.options = AlignLinkOptions();
    def.minPositionals = 1;
    def.maxPositionals = 1;
    def.handler = RunAlignWrite;
    return def;
}

} // namespace torvak::cli
