// torvak align save-ini: the alignment values of a data file as an alignment file.

#include "cli_session.h"
#include "commands.h"
#include "data_file.h"
#include "exit_status.h"
#include "testmode/alignment_file.h"
#include "testmode/alignment_map.h"

namespace torvak::cli {

namespace {

// Writes the alignment values of a data file as an alignment file. Output names that are "-" or
// streams get only the generated text. Other paths go through WriteAlignmentFile, which the
// command's details say keeps whatever else an existing file holds. The input and output are
// compared before anything is opened, so the data file cannot be overwritten by its own INI.
int RunSaveIni(CCliSession& session, const CCommandLine& args) {
    const std::string& iniPath = args.Positionals()[1];
    if (SameFile(args.Positionals()[0], iniPath))
        return session.Fail(kExitUsage, iniPath + " is the data file itself; give another name");
    if (int status = CheckOutputFolder(session, iniPath, OutputForm::Text); status != kExitOk)
        return status;
    CDataFile file;
    if (int status = file.Open(session, args.Positionals()[0]); status != kExitOk)
        return status;
    // The block is built from the image and its model index, so it follows the model's layout of
    // the alignment area.
    const TestModeBlock block = ImageToBlock(file.Doc().RadioImage(), file.ModelIndex());
    // Stream outputs cannot be merged with existing content, so they take the plain
    // AlignmentFileText of the block.
    if (IsStreamOutput(iniPath)) {
        // Nothing to keep from a stream: the values alone.
        if (int status = WriteOutputText(session, iniPath, AlignmentFileText(block));
            status != kExitOk)
            return status;
    } else if (std::string error; !WriteAlignmentFile(iniPath, block, &error)) {
        // The failure text from WriteAlignmentFile is appended after the path.
        return session.Fail(kExitBadInput, iniPath + ": " + error);
    }
    session.Note("saved the alignment values to " + iniPath);
    return kExitOk;
}

} // namespace

CommandDef AlignSaveIniCommand() {
    CommandDef def;
    def.name = "align save-ini";
    def.usage = "FILE OUT.ini|-";
    def.summary = "write the alignment values of a data file to an alignment file";
    def.details =
        "Sections TX_PWR_HI, TX_PWR_LOW, RX_SQL (keys P1..P16) and Common (btt_adj,\n"
        "freq_adj). Whatever else an existing file holds is kept. \"-\", a terminal or a\n"
        "pipe get the values alone.";
    def.minPositionals = 2;
    def.maxPositionals = 2;
    def.handler = RunSaveIni;
    return def;
}

} // namespace torvak::cli
