// Every setting against the language files that ship with the program: each list item chosen
// by its text reads back as that item, and writing back the text a setting shows of a fresh
// image changes nothing.

#include <gtest/gtest.h>

#include "radio/model_profile.h"
#include "settings/setting_access.h"
#include "settings/setting_items.h"
#include "settings/settings_table.h"
#include "text/language_discovery.h"
#include "text/text_catalogue.h"

namespace torvak {
namespace {

const std::string kDataDir = std::string(TORVAK_SOURCE_DIR) + "/data";

bool TextIsUnique(const std::vector<SettingItem>& items, const std::string& text) {
    int seen = 0;
    for (const auto& item : items) {
        if (item.text.size() == text.size() &&
            std::equal(text.begin(), text.end(), item.text.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) ==
                       std::tolower(static_cast<unsigned char>(b));
            }))
            ++seen;
    }
    return seen == 1;
}

TEST(ShippedLanguages, EveryItemRoundTripsAndShownValuesWriteBackUnchanged) {
    const std::vector<std::string> files = ListLanguageFiles(kDataDir);
    ASSERT_FALSE(files.empty());
    for (const auto& path : files) {
        SCOPED_TRACE(path);
        XmlDocument lang;
        ASSERT_TRUE(lang.OpenAtRoot(path));
        const int model = LoadInt(lang, "CONFIG", "model", -1);
        ASSERT_GE(model, 0);
        Image fresh;
        fresh.fill(0xFF);
        ModelLimits limits;
        ApplyModelProfile(kProfileAll, model, fresh, limits, lang);

        for (const SettingInfo& info : ListSettings(model)) {
            SCOPED_TRACE(info.name);
            std::string error;
            Image image = fresh;
            FixChannelReference(image, lang, model, info);
            const Image settled = image;
            const std::string shown = GetSettingText(image, lang, model, info);
            const bool listed = info.kind == SettingKind::List || info.kind == SettingKind::Check;
            if (!listed || GetSettingIndex(image, lang, model, info) >= 0) {
                EXPECT_TRUE(SetSettingText(image, lang, model, info, shown, &error)) << error;
                EXPECT_EQ(GetSettingText(image, lang, model, info), shown);
                // A text field may be stored in a form other than the one a write produces
                // (a code count beyond 8 shows as empty and is written as 0).
                if (info.kind != SettingKind::Text) {
                    EXPECT_EQ(image, settled) << "writing back \"" << shown << "\"";
                }
            }
            if (!listed)
                continue;
            const std::vector<SettingItem> items = SettingListItems(image, lang, model, info);
            EXPECT_FALSE(items.empty());
            for (std::size_t i = 0; i < items.size(); ++i) {
                if (items[i].text.empty() || !TextIsUnique(items, items[i].text))
                    continue;
                ASSERT_TRUE(SetSettingText(image, lang, model, info, items[i].text, &error))
                    << items[i].text << ": " << error;
                EXPECT_EQ(GetSettingIndex(image, lang, model, info), static_cast<int>(i))
                    << items[i].text;
                EXPECT_EQ(GetSettingText(image, lang, model, info), items[i].text);
            }
        }
    }
}

} // namespace
} // namespace torvak
