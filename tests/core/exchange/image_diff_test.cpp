// Field-level differences: a changed channel field, an added channel and a changed setting
// are listed exactly, by their place, on both families; and every byte a write verify can
// name maps to the field that owns it.

#include <gtest/gtest.h>

#include "exchange/image_diff.h"
#include "radio/channel.h"
#include "radio/channel_records.h"
#include "radio/image_map.h"
#include "radio/program_doc.h"
#include "settings/setting_access.h"
#include "settings/settings_table.h"

namespace torvak {
namespace {

// Indexed by model number, so kLanguageFiles[model] is the language file a document of that model
// is built with; the parameters 1 and 3 below pick the Q5PLUS and Q7PLUS files.
const char* const kLanguageFiles[] = {"lang_Q5_en.xml", "lang_Q5PLUS_en.xml", "lang_Q5PRO_en.xml",
                                      "lang_Q7PLUS_en.xml", "lang_Q7PRO_en.xml"};

// Keeps only the place of each difference, in the order DiffImages returned them, so one EXPECT_EQ
// checks both which fields were reported and their order, and a failure prints the whole list.
std::vector<std::string> Places(const std::vector<FieldDifference>& differences) {
    std::vector<std::string> places;
    for (const FieldDifference& d : differences)
        places.push_back(d.place);
    return places;
}

class ImageDiff : public ::testing::TestWithParam<int> {};

TEST_P(ImageDiff, ListsExactlyTheChangedFields) {
    const int model = GetParam();
    XmlDocument language;
    ASSERT_TRUE(
        language.OpenAtRoot(std::string(TORVAK_SOURCE_DIR) + "/data/" + kLanguageFiles[model]));
    CProgramDoc doc(TORVAK_APP_DIR, model, language);
    doc.InitNewImage({});
    Image before = doc.RadioImage();
    CChannel first = CChannel::Read(before, model, 1);
    ASSERT_TRUE(first.SetRxText("446.00625"));
    // Channel 1 gets a known RX and is written into before, so the change below has a definite old
    // value whatever the default image holds there.
    ASSERT_TRUE(first.Write(before, model, 1));
    Image after = before;

    CChannel changed = first;
    ASSERT_TRUE(changed.SetRxText("446.01875"));
    ASSERT_TRUE(changed.Write(after, model, 1));
    int added = 0;
    // Stops at the first channel from 2 upward that is not in use, because added turns nonzero; if
    // every channel is in use, added stays 0 and the ASSERT_GT below ends the run.
    for (int n = 2; n <= ChannelCount(after, model, language) && added == 0; ++n) {
        if (!CChannel::Read(after, model, n).InUse())
            added = n;
    }
    ASSERT_GT(added, 0);
    CChannel fresh = first;
    ASSERT_TRUE(fresh.Write(after, model, added));
    const std::optional<SettingInfo> squelch = FindSetting(model, "squelch");
    ASSERT_TRUE(squelch.has_value());
    const std::string oldSquelch = GetSettingText(before, language, model, *squelch);
    ASSERT_TRUE(
        SetSettingText(after, language, model, *squelch, oldSquelch == "3" ? "5" : "3", nullptr));

    const std::vector<FieldDifference> differences = DiffImages(before, after, model, language);
    // Channels come before settings; a changed RX is reported as that field of the channel, while
    // a newly used channel is one entry named by its number alone.
    EXPECT_EQ(Places(differences),
              (std::vector<std::string>{"channel 1 RX", "channel " + std::to_string(added),
                                        "setting squelch"}));
    EXPECT_EQ(differences[0].before, first.RxText());
    EXPECT_EQ(differences[0].after, changed.RxText());
    EXPECT_EQ(differences[1].before, "empty");
    EXPECT_EQ(differences[2].caption, "Squelch Level"); // as the form shows it
    // Comparing an image with itself must give no differences at all.
    EXPECT_TRUE(DiffImages(before, before, model, language).empty());
}

// Model 1 belongs to the 1 KB layout family and model 3 to the 8 KB one, so both families are
// covered.
INSTANTIATE_TEST_SUITE_P(EveryFamily, ImageDiff, ::testing::Values(1, 3));

TEST(ImageFieldAt, NamesTheOwnerOfAByte) {
    const std::optional<SettingInfo> squelch = FindSetting(3, "squelch");
    ASSERT_TRUE(squelch.has_value());
    struct Case {
        int model;
        int offset;
        std::string owner;
    };
    // Most offsets point inside a field rather than at its first byte, so every byte of a field
    // must map to its owner; for example, kRecordTx + 2 is the third TX byte of channel 1 on model
    // 3, and kChannelInUseOffset + 1 is a byte holding the in-use flags of eight channels.
    const std::vector<Case> cases = {
        {1, ChannelRecordOffset(1, 3) + kRecordRx, "channel 3 RX"},
        {1, ChannelRecordOffset(1, 3) + kRecordEncodeTone + 1, "channel 3 Encode"},
        {3, ChannelRecordOffset(3, 1) + kRecordTx + 2, "channel 1 TX"},
        {3, ChannelNameOffset(200) + 2, "channel 200 Name"},
        {3, kChannelInUseOffset + 1, "channels 9-16 in use"},
        {3, squelch->field.offset, "setting squelch"},
        {3, kLargeDateOffset + 1, "programming date"},
        {1, kSmallIdentOffset, "identification"},
    };
    // The message prints the model and then the offset in hex, so a failing case can be found in
    // the table.
    for (const Case& c : cases)
        EXPECT_EQ(ImageFieldAt(c.model, c.offset), c.owner)
            << c.model << " 0x" << std::hex << c.offset;
}

} // namespace
} // namespace torvak
