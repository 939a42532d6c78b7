/*
 * Builds the item list of a list or check-box setting from its ItemRule. SettingListItems switches
 * on the rule's source and hands off to a helper that reads fixed texts, language texts,
 * key-function items or the channels the image holds. Each item pairs a shown text with the stored
 * value it stands for: the list position for most sources, a channel index for the channel
 * sources. Key items also carry the language attribute "data" as their code. KeyFunctionItems
 * walks the language document's cursor, reading items in document order up to the first empty
 * text.
 */
#include "settings/setting_items.h"

#include "radio/channel_records.h"
#include "settings/settings_layout.h"
#include "text/text_catalogue.h"

namespace torvak {

namespace {

// Each text gets its position as data, so a Plain setting stores this index plus the setting's
// bias.
std::vector<SettingItem> Indexed(const std::vector<std::string>& texts) {
    std::vector<SettingItem> items;
    for (std::size_t i = 0; i < texts.size(); ++i)
        items.push_back({texts[i], static_cast<int>(i), std::string()});
    return items;
}

/// 1 KB: every channel up to the channel count whose record holds a frequency, data = number - 1.
std::vector<SettingItem> ChannelRecordItems(const Image& image, XmlDocument& language,
                                            int modelIndex) {
    std::vector<SettingItem> items;
    const int count = ChannelCount(image, modelIndex, language);
    // Channel numbers start at 1 and data is number - 1, so a record at channel 5 gives item "5"
    // with data 4. Empty records are skipped, so list positions need not match channel numbers.
    for (int number = 1; number <= count; ++number) {
        if (!IsChannelEmpty(image, modelIndex, number))
            items.push_back({std::to_string(number), number - 1, std::string()});
    }
    return items;
}

/// 8 KB: "none", then the channels 1..255 in use, data = channel index.
std::vector<SettingItem> ChannelInUseItems(const Image& image, XmlDocument& language) {
    std::vector<SettingItem> items;
    // The leading "none" item carries kNoChannel rather than a channel index, so a field that
    // holds no channel still maps to an item.
    items.push_back({LoadText(language, "DLGS", "s_none", ""), kNoChannel, std::string()});
    // Index i tests channel number i + 1, so channels 1..255 are checked; channel 12 gives text
    // "12" and data 11.
    for (int i = 0; i < settings_layout::kLargeOfferedChannels; ++i) {
        if (IsChannelInUse(image, i + 1))
            items.push_back({std::to_string(i + 1), i, std::string()});
    }
    return items;
}

} // namespace

std::string OffText(XmlDocument& language) {
    return LoadText(language, "DLGS", "on_0", "");
}

std::vector<SettingItem> KeyFunctionItems(XmlDocument& language, const std::string& section) {
    std::vector<SettingItem> items;
    // The first lookup places the cursor on the section's first "item". Each pass reads
    // ChildAttribute before LoadNextText moves the cursor on, so the code belongs to the text just
    // read.
    std::string text = LoadText(language, section, "item", "");
    // With the "" default, an empty or missing item ends the list; everything after it is dropped.
    while (!text.empty()) {
        // The lookup leaves the cursor on the item just read.
        const int position = static_cast<int>(items.size());
        // Data is the position in the list, while code keeps the key code the codec stores.
        items.push_back({text, position, language.ChildAttribute("data")});
        text = LoadNextText(language, "item", "");
    }
    return items;
}

std::vector<SettingItem> SettingListItems(const Image& image, XmlDocument& language, int modelIndex,
                                          const SettingInfo& info) {
    const ItemRule& rule = info.items;
    // The table's check boxes use Fixed "off"/"on" texts, so they go through Indexed exactly like
    // lists.
    switch (rule.source) {
    case ItemSource::None:
        return {};
    case ItemSource::Fixed:
        return Indexed(rule.texts);
    case ItemSource::Language:
        return Indexed(ChoiceListTexts(language, rule.section, rule.prefix, rule.lastNumber));
    case ItemSource::OffThenFixed: {
        // Putting the off text first shifts every fixed text up one place: for battery save, "1:2"
        // becomes index 1 and index 0 means off.
        std::vector<std::string> texts{OffText(language)};
        texts.insert(texts.end(), rule.texts.begin(), rule.texts.end());
        return Indexed(texts);
    }
    case ItemSource::KeySection:
        return KeyFunctionItems(language, rule.section);
    case ItemSource::ChannelRecords:
        return ChannelRecordItems(image, language, modelIndex);
    case ItemSource::ChannelsInUse:
        return ChannelInUseItems(image, language);
    }
    // Reached only when rule.source holds a value outside the listed enumerators.
    return {};
}

} // namespace torvak
