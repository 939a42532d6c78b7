/*
 * Builds the column names of a model's channel table and the shown text of each field of one
 * channel, and pairs them by position. Both lists start with nine fields for every model and add
 * the same five only when IsLargeModel holds, so they always have the same length. Choice-list
 * fields show their DLGS text from the language file, looked up by the field's value as index.
 */
#include "exchange/channel_fields.h"

#include "text/text_catalogue.h"

namespace torvak {

namespace {

/// Item `index` of a DLGS choice list; the number itself when the language file has no text.
std::string ListText(XmlDocument& language, const char* prefix, int index) {
    // An entry the language file lacks gives an empty text, so the index is shown instead (Power 1
    // with no "txpower" text shows "1").
    std::string text = LoadIndexedText(language, "DLGS", prefix, index);
    return text.empty() ? std::to_string(index) : text;
}

// A channel without a tone gives an empty tone text; the cell shows the language's "s_none" text,
// or "-" when that is empty too.
std::string ToneText(XmlDocument& language, const std::string& tone) {
    if (!tone.empty())
        return tone;
    std::string none = LoadText(language, "DLGS", "s_none", "");
    return none.empty() ? "-" : none;
}

} // namespace

std::vector<std::string> ChannelFieldNames(int modelIndex) {
    std::vector<std::string> names = {"RX",  "TX",  "Decode",   "Encode",   "Power",
                                      "W/N", "BCL", "Scan Add", "Compander"};
    if (IsLargeModel(modelIndex)) {
        for (const char* name : {"PTT ID", "Name", "Scrambler", "Scrambler No.", "Revert"})
            names.push_back(name);
    }
    return names;
}

std::vector<ChannelFieldText> ChannelFieldTexts(const CChannel& channel, int modelIndex,
                                                XmlDocument& language) {
    // The order here must match ChannelFieldNames, because the two lists are paired by index
    // below. Yes/no fields pass 0 or 1 as the list index, so the "on" list needs both entries.
    std::vector<std::string> texts = {
        channel.RxText(),
        channel.TxText(),
        ToneText(language, channel.DecodeToneText()),
        ToneText(language, channel.EncodeToneText()),
        ListText(language, "txpower", channel.Power()),
        ListText(language, "wide", channel.Bandwidth()),
        ListText(language, "bcl", channel.Bcl()),
        ListText(language, "scanadd", channel.ScanAdd() ? 1 : 0),
        ListText(language, "on", channel.Compander() ? 1 : 0),
    };
    if (IsLargeModel(modelIndex)) {
        texts.push_back(ListText(language, "on", channel.PttId() ? 1 : 0));
        texts.push_back(channel.Name());
        texts.push_back(ListText(language, "on", channel.Scrambler() ? 1 : 0));
        texts.push_back(std::to_string(channel.ScramblerNumber()));
        texts.push_back(ListText(language, "on", channel.Revert() ? 1 : 0));
    }
    const std::vector<std::string> names = ChannelFieldNames(modelIndex);
    std::vector<ChannelFieldText> fields;
    // Both lists branch on the same IsLargeModel test, so `texts` has an entry for every name.
    for (std::size_t i = 0; i < names.size(); ++i)
        fields.push_back({names[i], texts[i]});
    return fields;
}

} // namespace torvak
