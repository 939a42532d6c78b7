// torvak export: the channels of a data file as generic CSV.

#include "cli_session.h"
#include "commands.h"
#include "data_file.h"
#include "exchange/channel_exchange.h"
#include "exit_status.h"

namespace torvak::cli {

namespace {

// Writes the channels of a data file as generic CSV to a path, or to "-" and streams. The output
// is checked against the input and its folder, in text form, before the data file is opened.
// ExportChannelsCsv builds the whole text and reports through out-parameters how many channels
// were written and how many were skipped. WriteOutputText then sends it to its destination.
int RunExport(CCliSession& session, const CCommandLine& args) {
    const std::string& out = args.Positionals()[1];
    if (SameFile(args.Positionals()[0], out))
        return session.Fail(kExitUsage, out + " is the data file itself; give another name");
    // OutputForm::Text lets streams and "-" pass this check as well as regular files.
    if (int status = CheckOutputFolder(session, out, OutputForm::Text); status != kExitOk)
        return status;
    CDataFile file;
    if (int status = file.Open(session, args.Positionals()[0]); status != kExitOk)
        return status;
    int exported = 0;
    int skipped = 0;
    // exported and skipped start at 0 and are set by the exporter. They are used only for the
    // notes below.
    const std::string text = ExportChannelsCsv(file.Doc().RadioImage(), file.ModelIndex(),
                                               file.Language(), &exported, &skipped);
    if (int status = WriteOutputText(session, out, text); status != kExitOk)
        return status;
    session.Note("exported " + std::to_string(exported) + " channels to " + out);
    // The skipped count gets its own note, and only when it is nonzero.
    if (skipped > 0)
        session.Note("left out " + std::to_string(skipped) +
                     " channels marked in use without a valid RX or TX frequency");
    return kExitOk;
}

} // namespace

CommandDef ExportCommand() {
    CommandDef def;
    def.name = "export";
    def.usage = "FILE OUT.csv|-";
    def.summary = "write the channels as generic CSV";
    def.details = "Writes the 21 columns Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,\n"
                  "cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,\n"
                  "Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE, one line per channel in use. \"-\", a\n"
                  "terminal or a pipe get the text as it is; only regular files are replaced.";
    def.minPositionals = 2;
    def.maxPositionals = 2;
    def.handler = RunExport;
    return def;
}

} // namespace torvak::cli
