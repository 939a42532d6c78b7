// torvak align load-ini: alignment values from an alignment file into a data file.

#include <algorithm>
#include <functional>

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
    /// Flips the lowest bit of the key's value in a block.
    std::function<void(TestModeBlock&)> flip;
};

std::vector<IniKey> AlignmentKeys() {
    using Points = std::array<std::uint8_t, kAlignPoints> TestModeBlock::*;
    std::vector<IniKey> keys;
    for (const auto& row : {std::pair<const char*, Points>{"TX_PWR_HI", &TestModeBlock::txPwrHi},
                            std::pair<const char*, Points>{"TX_PWR_LOW", &TestModeBlock::txPwrLow},
                            std::pair<const char*, Points>{"RX_SQL", &TestModeBlock::rxSql}}) {
        const Points points = row.second;
        for (int point = 1; point <= kAlignPoints; ++point) {
            const auto index = static_cast<std::size_t>(point - 1);
            keys.push_back({row.first, "P" + std::to_string(point), 255,
                            [points, index](TestModeBlock& b) { (b.*points)[index] ^= 1; }});
        }
    }
    keys.push_back({"Common", "btt_adj", 65535, [](TestModeBlock& b) { b.bttAdj ^= 1; }});
    keys.push_back({"Common", "freq_adj", 65535, [](TestModeBlock& b) { b.freqAdj ^= 1; }});
    return keys;
}

/// True when the model's image has a place for the key: changing its value changes the image.
bool ImageKeepsKey(const IniKey& key, const TestModeBlock& block, int model, int colNum,
                   const Image& image) {
    Image same = image;
    BlockToImage(block, model, colNum, same);
    TestModeBlock changed = block;
    key.flip(changed);
    Image other = image;
    BlockToImage(changed, model, colNum, other);
    return other != same;
}

/// The reader of alignment files takes any text as some number and a file without a single
/// alignment key as "nothing to change"; a command line user gets told instead. `present` gets
/// the keys the file holds.
int CheckAlignmentFile(CCliSession& session, const std::string& iniPath,
                       std::vector<IniKey>& present) {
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
        present.push_back(key);
        if (!IsAlignmentValueInRange(*value, key.maximum))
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
    std::vector<IniKey> present;
    if (int status = CheckAlignmentFile(session, iniPath, present); status != kExitOk)
        return status;
    const int model = file.ModelIndex();
    Image& image = file.Doc().RadioImage();
    const Image before = image;
    const TestModeBlock old = ImageToBlock(image, model);
    CTestGridLayout layout;
    layout.Load(file.Language());
    // A file of another model's values (RX_SQL, P9..P16 on a 1 KB radio) would change nothing:
    // say so instead of "loaded", and leave the output as it is.
    const bool applies = std::any_of(present.begin(), present.end(), [&](const IniKey& key) {
        return ImageKeepsKey(key, old, model, layout.ColNum(), image);
    });
    if (!applies) {
        session.Note(iniPath + ": no value applied: model " + std::to_string(model) +
                     " keeps none of its keys; nothing changed, " + out + " not written");
        return kExitOk;
    }
    TestModeBlock block = old;
    std::string error;
    if (!ReadAlignmentFile(iniPath, block, &error))
        return session.Fail(kExitBadInput, iniPath + ": " + error);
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
                  "place for (RX_SQL of the 1 KB models, RX_SQL P10-P16) are not kept; a file\n"
                  "with none that the model keeps changes nothing and writes nothing (status 0).\n"
                  "Without -o the file is updated.";
    def.options = {{"-o", true, "OUT", "write the result here instead of FILE"}};
    def.minPositionals = 2;
    def.maxPositionals = 2;
    def.handler = RunLoadIni;
    return def;
}

} // namespace torvak::cli
