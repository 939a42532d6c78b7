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

/// The reader of alignment files takes any text as some number and a file without a single
/// alignment key as "nothing to change"; a command line user gets told instead.
int CheckAlignmentFile(CCliSession& session, const std::string& iniPath) {
    std::string error;
    if (!torvak::CheckAlignmentFile(iniPath, &error))
        return session.Fail(kExitBadInput, iniPath + ": " + error + "; nothing changed");
    return kExitOk;
}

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
    if (int status = CheckAlignmentFile(session, iniPath); status != kExitOk)
        return status;
    const int model = file.ModelIndex();
    Image& image = file.Doc().RadioImage();
    const Image before = image;
    const TestModeBlock old = ImageToBlock(image, model);
    TestModeBlock block = old;
    std::string error;
    if (!ReadAlignmentFile(iniPath, block, &error))
        return session.Fail(kExitBadInput, iniPath + ": " + error);
    CTestGridLayout layout;
    layout.Load(file.Language());
    BlockToImage(block, model, layout.ColNum(), image);
    // An erased calibration word reads as its default; one the file leaves alone stays erased
    // rather than becoming that default.
    for (const auto& [offset, same] :
         {std::pair{BttAdjOffset(model), block.bttAdj == old.bttAdj},
          std::pair{FreqAdjOffset(model), block.freqAdj == old.freqAdj}}) {
        if (same) {
            image[static_cast<std::size_t>(offset)] = before[static_cast<std::size_t>(offset)];
            image[static_cast<std::size_t>(offset) + 1] =
                before[static_cast<std::size_t>(offset) + 1];
        }
    }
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
    def.details = "Keys the alignment file lacks keep their values; a value that is not a whole\n"
                  "number in range (0..255 for points, 0..65535 for btt_adj and freq_adj), or a\n"
                  "file without any alignment key, refuses the command. Values the image has no\n"
                  "place for (RX_SQL of the 1 KB models, RX_SQL P10-P16) are not kept. Without\n"
                  "-o the file is updated.";
    def.options = {{"-o", true, "OUT", "write the result here instead of FILE"}};
    def.minPositionals = 2;
    def.maxPositionals = 2;
    def.handler = RunLoadIni;
    return def;
}

} // namespace torvak::cli
