// torvak align load-ini: alignment values from an alignment file into a data file.

#include "cli_session.h"
#include "commands.h"
#include "data_file.h"
#include "exit_status.h"
#include "testmode/alignment_file.h"
#include "testmode/alignment_map.h"
#include "testmode/profile_file.h"
#include "testmode/test_grid_layout.h"

namespace torvak::cli {

namespace {

struct IniKey {
    std::string section;
    std::string key;
    int maximum;
};

std::vector<IniKey> AlignmentKeys() {
    std::vector<IniKey> keys;
    for (const char* section : {"TX_PWR_HI", "TX_PWR_LOW", "RX_SQL"}) {
        for (int point = 1; point <= kAlignPoints; ++point)
            keys.push_back({section, "P" + std::to_string(point), 255});
    }
    keys.push_back({"Common", "btt_adj", 65535});
    keys.push_back({"Common", "freq_adj", 65535});
    return keys;
}

/// True when `text` is a whole number in 0..maximum, optionally followed by a blank and a note.
bool IsValueInRange(const std::string& text, int maximum) {
    std::size_t digits = 0;
    long value = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
        value = value * 10 + (text[digits] - '0');
        if (value > maximum)
            return false;
        ++digits;
    }
    if (digits == 0)
        return false;
    return digits == text.size() || text[digits] == ' ' || text[digits] == '\t' ||
           text[digits] == ';';
}

/// The reader of alignment files takes any text as some number and a file without a single
/// alignment key as "nothing to change"; a command line user gets told instead.
int CheckAlignmentFile(CCliSession& session, const std::string& iniPath) {
    CProfileFile profile;
    std::string error;
    if (!profile.Load(iniPath, &error))
        return session.Fail(kExitBadInput, iniPath + ": " + error);
    int found = 0;
    for (const IniKey& key : AlignmentKeys()) {
        std::optional<std::string> value = profile.GetString(key.section, key.key);
        if (!value || value->empty())
            continue;
        ++found;
        if (!IsValueInRange(*value, key.maximum))
            return session.Fail(kExitBadInput, iniPath + ": [" + key.section + "] " + key.key +
                                                   ": \"" + *value + "\" is not a number 0.." +
                                                   std::to_string(key.maximum) +
                                                   "; nothing changed");
    }
    if (found == 0)
        return session.Fail(kExitBadInput,
                            iniPath + ": holds no alignment values (sections TX_PWR_HI, "
                                      "TX_PWR_LOW, RX_SQL with P1..P16, Common with btt_adj, "
                                      "freq_adj); nothing changed");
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
