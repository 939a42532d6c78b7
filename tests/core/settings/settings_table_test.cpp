/*
 * Checks the settings table lookups for models 0 through 4: the full list of a model, lookup by
 * name, lookup by dialog and control, and the settings of one dialog. Each test walks the listed
 * settings and checks that these lookups agree with one another. It also checks the bit ranges
 * each setting owns in the image. Models outside 0..4 have no settings.
 */
#include "settings/settings_table.h"

#include <gtest/gtest.h>
#include <set>

#include "radio/image.h"

namespace torvak {
namespace {

// Accepts only a name that starts with a lower-case letter and goes on with lower-case letters,
// digits or underscores. For example "fm_preset_1" passes, while "SQUELCH", "1st" and the empty
// name fail.
bool IsStableName(const std::string& name) {
    if (name.empty() || name[0] < 'a' || name[0] > 'z')
        return false;
    for (char c : name) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    }
    return true;
}

// For each model, every listed name must pass IsStableName and appear once. Looking it up by name
// must give back the same controlId, and the setting must own at least one bit range.
TEST(SettingsTable, NamesAreUniqueLowerCaseAndFound) {
    for (int model = 0; model <= 4; ++model) {
        const std::vector<SettingInfo> list = ListSettings(model);
        ASSERT_FALSE(list.empty()) << model;
        std::set<std::string> names;
        for (const auto& info : list) {
            EXPECT_TRUE(IsStableName(info.name)) << model << " \"" << info.name << "\"";
            // std::set::insert reports false in .second when the name is already present, so the
            // second copy of a name is the one reported.
            EXPECT_TRUE(names.insert(info.name).second) << model << " twice: " << info.name;
            auto found = FindSetting(model, info.name);
            ASSERT_TRUE(found.has_value()) << info.name;
            EXPECT_EQ(found->controlId, info.controlId) << info.name;
            EXPECT_FALSE(info.owned.empty()) << info.name;
        }
    }
}

// Out-of-range model numbers give an empty list, and no setting is found for them. Name lookup is
// case-sensitive, so the upper-case "SQUELCH" is not found.
TEST(SettingsTable, UnknownModelsAndNames) {
    EXPECT_TRUE(ListSettings(-1).empty());
    EXPECT_TRUE(ListSettings(5).empty());
    EXPECT_FALSE(FindSetting(0, "nosuch").has_value());
    EXPECT_FALSE(FindSetting(0, "SQUELCH").has_value());
    EXPECT_FALSE(FindSetting(7, "squelch").has_value());
}

// Each row states whether one model has one setting. For example, model 4 has fm_preset_6 but no
// fm_preset_7, and dtmf_first_delay exists for model 0 but not for model 3.
TEST(SettingsTable, EachFamilyHasItsOwnViews) {
    struct Case {
        int model;
        const char* name;
        bool present;
    } cases[] = {
        {0, "dtmf_first_delay", true},
        {3, "dtmf_first_delay", false},
        {0, "menu_ani", false},
        {3, "menu_ani", true},
        {3, "menu", false},
        {4, "menu", true},
        {0, "fm_preset_1", false},
        {4, "fm_preset_6", true},
        {4, "fm_preset_7", false},
        {0, "stun_tx", true},
        {2, "stun_rx", true},
        {0, "dw1_channel", false},
        {3, "dw1_channel", true},
        {1, "radio_id", true},
        {3, "radio_id", false},
        {4, "power_on_message", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindSetting(c.model, c.name).has_value(), c.present) << c.model << " " << c.name;
}

// Each (dialog, control) pair may belong to one setting only. The fm_preset_ rows share a pair, so
// only fm_preset_1 enters the uniqueness set. A reverse lookup of a preset row must succeed, but
// the name it returns is not checked.
TEST(SettingsTable, ControlsOfAFormLeadToOneSettingEach) {
    for (int model = 0; model <= 4; ++model) {
        std::set<std::pair<int, int>> controls;
        for (const auto& info : ListSettings(model)) {
            // rfind(prefix, 0) == 0 tests whether the name starts with the prefix.
            const bool presetRow = info.name.rfind("fm_preset_", 0) == 0;
            if (!presetRow || info.name == "fm_preset_1") {
                EXPECT_TRUE(controls.insert({info.dialogId, info.controlId}).second)
                    << model << " " << info.name;
            }
            auto byControl = FindSettingByControl(model, info.dialogId, info.controlId);
            ASSERT_TRUE(byControl.has_value()) << info.name;
            if (!presetRow) {
                EXPECT_EQ(byControl->name, info.name);
            }
        }
    }
    // The same control maps to different settings by dialog and model. Control 1039 is
    // dtmf_side_tone in dialog 314 for model 0 and side_tone in dialog 344 for model 3. Control
    // 1051 is found in dialog 344 but not in dialog 312.
    EXPECT_EQ(FindSettingByControl(3, 344, 1051)->name, "squelch");
    EXPECT_EQ(FindSettingByControl(0, 314, 1039)->name, "dtmf_side_tone");
    EXPECT_EQ(FindSettingByControl(3, 344, 1039)->name, "side_tone");
    EXPECT_FALSE(FindSettingByControl(3, 312, 1051).has_value());
    // Dialog 346 holds five settings for model 4 and four for model 3. Model 0 has nothing in
    // dialog 344.
    EXPECT_EQ(SettingsOfDialog(4, 346).size(), 5u);
    EXPECT_EQ(SettingsOfDialog(3, 346).size(), 4u);
    EXPECT_EQ(SettingsOfDialog(0, 313).size(), 5u);
    EXPECT_TRUE(SettingsOfDialog(0, 344).empty());
}

// Two settings never write the same bit, except that choosing the PTT ID code type empties both
// codes; the 1 KB family's settings stay inside its 1 KB, except the stun flags, which the stun
// dialog writes for every model.
TEST(SettingsTable, OwnedBitsDoNotOverlapAndStayInTheFamilyImage) {
    for (int model = 0; model <= 4; ++model) {
        const std::vector<SettingInfo> list = ListSettings(model);
        for (std::size_t a = 0; a < list.size(); ++a) {
            for (const OwnedBits& own : list[a].owned) {
                EXPECT_GE(own.offset, 0) << list[a].name;
                const bool stun = list[a].name.rfind("stun_", 0) == 0;
                // The || binds before ?:, so a large model or any stun_ setting may reach
                // kImageSize, and every other setting must stay below kSmallImageSize.
                const std::size_t end = IsLargeModel(model) || stun ? kImageSize : kSmallImageSize;
                EXPECT_LT(static_cast<std::size_t>(own.offset), end) << list[a].name;
            }
            // Only later entries are compared, so each pair of settings is checked once.
            for (std::size_t b = a + 1; b < list.size(); ++b) {
                const bool codeType = list[a].name == "pttid_type" || list[b].name == "pttid_type";
                if (codeType)
                    continue;
                // Two ranges clash only at the same offset with a shared mask bit. For example,
                // masks 0x0F and 0xF0 on one byte pass, while 0x0F and 0x01 fail.
                for (const OwnedBits& x : list[a].owned) {
                    for (const OwnedBits& y : list[b].owned)
                        EXPECT_FALSE(x.offset == y.offset && (x.mask & y.mask))
                            << model << ": " << list[a].name << " and " << list[b].name
                            << " share bits of byte 0x" << std::hex << x.offset;
                }
            }
        }
    }
}

} // namespace
} // namespace torvak
