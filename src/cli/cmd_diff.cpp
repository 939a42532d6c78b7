// torvak diff: field-level differences between two data files of one model.

#include <algorithm>
#include <cstdio>

#include "cli_session.h"
#include "commands.h"
#include "data_file.h"
#include "exchange/channel_fields.h"
#include "link/image_compare.h"
#include "exit_status.h"
#include "radio/channel_records.h"
#include "settings/setting_access.h"
#include "settings/settings_table.h"
#include "testmode/alignment_map.h"

namespace torvak::cli {

namespace {

bool IsListSetting(const SettingInfo& info) {
    return info.codec != SettingCodec::Number && info.codec != SettingCodec::Text &&
           info.codec != SettingCodec::BroadcastFrequency && info.codec != SettingCodec::PttIdCode;
}

/// A setting value for the listing: an empty text is shown as such, and for a list as the
/// stored value no list item stands for.
std::string Shown(const SettingInfo& info, const std::string& text) {
    if (!text.empty())
        return text;
    return IsListSetting(info) ? "(no item)" : "(empty)";
}

/// Prints the differing channel fields; returns the number of lines printed.
int DiffChannels(CDataFile& a, CDataFile& b) {
    const int model = a.ModelIndex();
    const Image& imageA = a.Doc().RadioImage();
    const Image& imageB = b.Doc().RadioImage();
    const int countA = ChannelCount(imageA, model, a.Language());
    const int countB = ChannelCount(imageB, model, b.Language());
    const int count = std::max(countA, countB);
    const std::size_t fieldCount = ChannelFieldNames(model).size();
    int lines = 0;
    for (int n = 1; n <= count; ++n) {
        const CChannel chA = CChannel::Read(imageA, model, n);
        const CChannel chB = CChannel::Read(imageB, model, n);
        const bool inA = chA.InUse() && n <= countA;
        const bool inB = chB.InUse() && n <= countB;
        if (!inA && !inB)
            continue;
        std::vector<ChannelFieldText> fieldsA = ChannelFieldTexts(chA, model, a.Language());
        std::vector<ChannelFieldText> fieldsB = ChannelFieldTexts(chB, model, b.Language());
        if (!inA || !inB) {
            // A channel only one file holds: one line with its fields.
            const std::vector<ChannelFieldText>& fields = inA ? fieldsA : fieldsB;
            std::string summary;
            for (const ChannelFieldText& field : fields)
                summary += (summary.empty() ? "" : ", ") + field.name + " " + field.text;
            std::printf(
                "channel %d: %s\n", n,
                (inA ? "(" + summary + ") -> empty" : "empty -> (" + summary + ")").c_str());
            ++lines;
            continue;
        }
        for (std::size_t i = 0; i < fieldCount; ++i) {
            if (fieldsA[i].text == fieldsB[i].text)
                continue;
            std::printf("channel %d %s: %s -> %s\n", n, fieldsA[i].name.c_str(),
                        fieldsA[i].text.c_str(), fieldsB[i].text.c_str());
            ++lines;
        }
    }
    return lines;
}

int DiffSettings(CDataFile& a, CDataFile& b) {
    const int model = a.ModelIndex();
    int lines = 0;
    for (const SettingInfo& info : ListSettings(model)) {
        if (SettingStoredEqual(a.Doc().RadioImage(), b.Doc().RadioImage(), info))
            continue;
        const std::string textA = GetSettingText(a.Doc().RadioImage(), a.Language(), model, info);
        const std::string textB = GetSettingText(b.Doc().RadioImage(), b.Language(), model, info);
        // Two stored values can show as one text (an unused fill, a channel not offered).
        const char* note = textA == textB ? " (shown alike, stored differently)" : "";
        std::printf("setting %s: %s -> %s%s\n", info.name.c_str(), Shown(info, textA).c_str(),
                    Shown(info, textB).c_str(), note);
        ++lines;
    }
    return lines;
}

int DiffAlignment(CDataFile& a, CDataFile& b) {
    const int model = a.ModelIndex();
    const TestModeBlock blockA = ImageToBlock(a.Doc().RadioImage(), model);
    const TestModeBlock blockB = ImageToBlock(b.Doc().RadioImage(), model);
    int lines = 0;
    auto word = [&lines](const char* name, int x, int y) {
        if (x != y) {
            std::printf("alignment %s: %d -> %d\n", name, x, y);
            ++lines;
        }
    };
    word("btt_adj", blockA.bttAdj, blockB.bttAdj);
    word("freq_adj", blockA.freqAdj, blockB.freqAdj);
    auto points = [&lines](const char* name, const auto& x, const auto& y) {
        for (int p = 0; p < kAlignPoints; ++p) {
            if (x[p] != y[p]) {
                std::printf("alignment %s P%d: %d -> %d\n", name, p + 1, x[p], y[p]);
                ++lines;
            }
        }
    };
    points("TX_PWR_HI", blockA.txPwrHi, blockB.txPwrHi);
    points("TX_PWR_LOW", blockA.txPwrLow, blockB.txPwrLow);
    points("RX_SQL", blockA.rxSql, blockB.rxSql);
    return lines;
}

int RunDiff(CCliSession& session, const CCommandLine& args) {
    const std::string& pathA = args.Positionals()[0];
    const std::string& pathB = args.Positionals()[1];
    CDataFile a;
    CDataFile b;
    if (int status = a.Open(session, pathA); status != kExitOk)
        return status;
    if (int status = b.Open(session, pathB); status != kExitOk)
        return status;
    if (a.ModelIndex() != b.ModelIndex())
        return session.Fail(kExitBadInput, pathA + " is model " + std::to_string(a.ModelIndex()) +
                                               ", " + pathB + " model " +
                                               std::to_string(b.ModelIndex()) +
                                               ": only files of one model can be compared");
    const int lines = DiffChannels(a, b) + DiffSettings(a, b) + DiffAlignment(a, b);
    const std::vector<ByteDifference> bytes =
        CompareImages(a.Doc().RadioImage(), b.Doc().RadioImage(), WholeImage());
    if (args.Has("--bytes")) {
        for (const ByteDifference& d : bytes)
            std::printf("0x%04X: %02X -> %02X\n", d.offset, d.first, d.second);
    } else if (lines == 0 && !bytes.empty()) {
        std::printf("%zu other bytes differ (torvak diff --bytes lists them)\n", bytes.size());
    }
    return bytes.empty() ? kExitOk : kExitUsage;
}

} // namespace

CommandDef DiffCommand() {
    CommandDef def;
    def.name = "diff";
    def.usage = "A B [--bytes]";
    def.summary = "compare two data files of one model field by field";
    def.details = "Prints channel fields by number and field, settings by name and alignment\n"
                  "values that differ, as \"A -> B\". Exit status 0 when the images are equal\n"
                  "(nothing printed), 1 when they differ.";
    def.options = {{"--bytes", false, "", "also list every differing byte in hex"}};
    def.minPositionals = 2;
    def.maxPositionals = 2;
    def.handler = RunDiff;
    return def;
}

} // namespace torvak::cli
