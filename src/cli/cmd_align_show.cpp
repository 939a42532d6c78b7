// torvak align show: the alignment values of a data file as the test-mode grid.

#include "alignment_support.h"
#include "cli_session.h"
#include "commands.h"
#include "data_file.h"
#include "exit_status.h"

namespace torvak::cli {

namespace {

// Loads one data file and prints its alignment values as the test-mode grid through
// PrintAlignmentGrid, the same printer align read uses after a read. This command writes nothing
// and needs no radio.
int RunAlignShow(CCliSession& session, const CCommandLine& args) {
    CDataFile file;
    if (int status = file.Open(session, args.Positionals()[0]); status != kExitOk)
        return status;
    PrintAlignmentGrid(file);
    return kExitOk;
}

} // namespace

CommandDef AlignShowCommand() {
    CommandDef def;
    def.name = "align show";
    def.usage = "FILE";
    def.summary = "show the alignment values of a data file";
    // The defaults quoted here are what the grid shows for erased calibration words.
    def.details = "Rows and columns as the language file's test-mode grid lays them out; erased\n"
                  "calibration words show their defaults (btt_adj 9900, freq_adj 22656).";
    def.minPositionals = 1;
    def.maxPositionals = 1;
    def.handler = RunAlignShow;
    return def;
}

} // namespace torvak::cli
