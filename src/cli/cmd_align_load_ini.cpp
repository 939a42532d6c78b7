// torvak align load-ini: alignment values from an alignment file into a data file.

#include "cli_session.h"
#include "commands.h"
#include "data_file.h"
#include "exit_status.h"
#include "testmode/alignment_file.h"
#include "testmode/alignment_map.h"
#include "testmode/test_grid_layout.h"

namespace torvak::cli {

namespace {

int RunLoadIni(CCliSession& session, const CCommandLine& args) {
    const std::string& path = args.Positionals()[0];
    const std::string& iniPath = args.Positionals()[1];
    const std::string out = args.Value("-o").value_or(path);
    if (SameFile(iniPath, out))
        return session.Fail(kExitUsage, out + " is the alignment file itself; give another name");
    if (int status = CheckOutputFolder(session, out); status != kExitOk)
        return status;
    CDataFile file;
    if (int status = file.Open(session, path); status != kExitOk)
        return status;
    const int model = file.ModelIndex();
    Image& image = file.Doc().RadioImage();
    TestModeBlock block = ImageToBlock(image, model);
    std::string error;
    if (!ReadAlignmentFile(iniPath, block, &error))
        return session.Fail(kExitBadInput, iniPath + ": " + error);
    CTestGridLayout layout;
    layout.Load(file.Language());
    BlockToImage(block, model, layout.ColNum(), image);
    if (int status = file.Save(session, out); status != kExitOk)
        return status;
    session.Note("loaded " + iniPath + " into " + out);
    return kExitOk;
}

} // namespace

CommandDef AlignLoadIniCommand() {
    CommandDef def;
    def.name = "align load-ini";
    def.usage = "FILE IN.ini [-o OUT]";
    def.summary = "put the values of an alignment file into a data file";
    def.details = "Keys the alignment file lacks keep their values. Values the image has no\n"
                  "place for (RX_SQL of the 1 KB models, RX_SQL P10-P16) are not kept. Without\n"
                  "-o the file is updated.";
    def.options = {{"-o", true, "OUT", "write the result here instead of FILE"}};
    def.minPositionals = 2;
    def.maxPositionals = 2;
    def.handler = RunLoadIni;
    return def;
}

} // namespace torvak::cli
