// Channels between images and exchange channels, with the shipped language files:
// what an import may accept for a radio, and what it keeps of the channels it replaces.

#include <gtest/gtest.h>

#include "radio/band_range.h"
#include "exchange/channel_exchange.h"
#include "link/image_compare.h"
#include "radio/channel.h"
#include "radio/channel_records.h"
#include "radio/default_images.h"
#include "radio/model_limits.h"

namespace torvak {
namespace {

// Uses EXPECT rather than ASSERT because gtest's fatal assertions only work in functions that
// return void. If opening fails, the empty document is still returned.
XmlDocument Language(const char* file) {
    XmlDocument doc;
    EXPECT_TRUE(doc.OpenAtRoot(std::string(TORVAK_SOURCE_DIR) + "/data/" + file)) << file;
    return doc;
}

struct ModelCase {
    int model;
    const char* languageFile;
};

// Lets gtest print each parameter as its model number.
void PrintTo(const ModelCase& c, std::ostream* os) {
    *os << "model " << c.model;
}

class ChannelExchange : public testing::TestWithParam<ModelCase> {};

TEST_P(ChannelExchange, ReplacedChannelsKeepWhatCsvCannotCarryAndNewOnesTakeDefaults) {
    const int model = GetParam().model;
    XmlDocument language = Language(GetParam().languageFile);
    Image image = BuildDefaultImage(model, language);
    // Limits are derived from the image and the language document, starting from a default
    // ModelLimits.
    const ModelLimits limits = WithImageBand(image, model, language, ModelLimits{});

    // Channel 2 exists with settings CSV knows nothing about.
    CChannel old;
    old.SetRxText("440.00000");
    old.SetTxText("440.00000");
    old.SetBcl(2);
    old.SetCompander(true);
    old.SetPower(0);
    old.SetScrambler(true);
    old.SetScramblerNumber(5);
    old.SetRevert(true);
    ASSERT_TRUE(old.Write(image, model, 2));
    // Channel 3 starts empty, so writing it must count as an addition, not a replacement.
    ASSERT_TRUE(CChannel::Read(image, model, 3).InUse() == false);

    ExchangeChannel replaced;
    replaced.number = 2;
    // Frequencies are integers in 10 Hz steps: 44612500 reads back as 446.12500 MHz.
    replaced.rx = 44612500;
    replaced.tx = 44112500;
    replaced.encode = ExchangeTone::Ctcss(885);
    replaced.decode = ExchangeTone::Dcs(754, true);
    replaced.name = "RPT";
    ExchangeChannel added;
    added.number = 3;
    added.rx = 43350000;
    // No TX frequency reads back as an empty TX text, and wide false reads back as bandwidth 0.
    added.tx.reset();
    added.wide = false;
    added.scan = false;
    const ExchangeApplySummary summary =
        ApplyExchangeChannels(image, model, limits, {replaced, added});
    EXPECT_EQ(summary.replaced, 1);
    EXPECT_EQ(summary.added, 1);
    EXPECT_EQ(summary.rounded, 0);

    const CChannel two = CChannel::Read(image, model, 2);
    EXPECT_EQ(two.RxText(), "446.12500");
    EXPECT_EQ(two.TxText(), "441.12500");
    EXPECT_EQ(two.EncodeToneText(), "88.5");
    EXPECT_EQ(two.DecodeToneText(), "D754I");
    // Bcl and compander come from the old record because the exchange channel carries no value for
    // them.
    EXPECT_EQ(two.Bcl(), 2);
    EXPECT_TRUE(two.Compander());
    EXPECT_EQ(two.Power(), 0); // the CSV row said nothing about power
    // Names, scrambler and revert are only checked where IsLargeModel holds.
    if (IsLargeModel(model)) {
        EXPECT_EQ(two.Name(), "RPT");
        EXPECT_TRUE(two.Scrambler());
        EXPECT_EQ(two.ScramblerNumber(), 5);
        EXPECT_TRUE(two.Revert());
    }
    const CChannel three = CChannel::Read(image, model, 3);
    // A default-constructed channel supplies the values that a newly added channel should take.
    const CChannel fresh;
    EXPECT_TRUE(three.InUse());
    EXPECT_EQ(three.TxText(), "");
    EXPECT_EQ(three.Bandwidth(), 0);
    EXPECT_FALSE(three.ScanAdd());
    EXPECT_EQ(three.Bcl(), fresh.Bcl());
    EXPECT_EQ(three.Power(), fresh.Power());
    EXPECT_EQ(three.Compander(), fresh.Compander());

    // Reading back gives every field, and writing that again changes nothing.
    const std::vector<ExchangeChannel> read = ReadExchangeChannels(image, model, language);
    const Image before = image;
    ApplyExchangeChannels(image, model, limits, read);
    EXPECT_TRUE(CompareImages(before, image, WholeImage()).empty());
}

// Bad BCD digits make a channel unreadable. ReadExchangeChannels leaves such a channel out and
// counts it through the optional skipped pointer.
TEST_P(ChannelExchange, ChannelsWithoutAValidFrequencyAreLeftOutAndCounted) {
    const int model = GetParam().model;
    XmlDocument language = Language(GetParam().languageFile);
    Image image = BuildDefaultImage(model, language);
    CChannel channel;
    channel.SetRxText("446.00000");
    channel.SetTxText("446.00000");
    // Four identical channels in use, so only the corruptions below make them differ.
    for (int number = 1; number <= 4; ++number)
        ASSERT_TRUE(channel.Write(image, model, number));
    // Channel 2's RX and channel 3's TX hold a BCD nibble above 9; channel 4 no RX at all.
    const auto record = [&](int number) {
        return static_cast<std::size_t>(ChannelRecordOffset(model, number));
    };
    image[record(2) + kRecordRx] = 0x0A;
    image[record(3) + kRecordTx + 3] = 0x4B;
    for (int i = 0; i < 4; ++i)
        image[record(4) + kRecordRx + static_cast<std::size_t>(i)] = 0xFF;
    int skipped = 0;
    const std::vector<ExchangeChannel> read =
        ReadExchangeChannels(image, model, language, &skipped);
    std::vector<int> numbers;
    for (const ExchangeChannel& ch : read)
        numbers.push_back(ch.number);
    EXPECT_EQ(numbers, std::vector<int>{1});
    // A 1 KB channel without an RX frequency is an empty channel, not one left out.
    EXPECT_EQ(skipped, IsLargeModel(model) ? 3 : 2);
}

// The rules an import checks against are built from the image, the model, the limits and the
// language file.
TEST_P(ChannelExchange, RulesFollowTheRadio) {
    const int model = GetParam().model;
    XmlDocument language = Language(GetParam().languageFile);
    const Image image = BuildDefaultImage(model, language);
    ModelLimits limits = WithImageBand(image, model, language, ModelLimits{});
    // ctcssHighest is in tenths of a hertz, the same unit as ctcssTenths.
    limits.ctcssHighest = 2503;
    const CsvImportRules rules = ImportRulesFor(image, model, limits, language);
    // The band limits use the same 10 Hz units: 40000000 is 400 MHz and 47000000 is 470 MHz.
    EXPECT_EQ(rules.bandLower, 40000000);
    EXPECT_EQ(rules.bandUpper, 47000000);
    EXPECT_EQ(rules.hasNames, IsLargeModel(model));
    EXPECT_EQ(rules.channelCount, IsLargeModel(model) ? 256 : 32);
    // 50-tone table without the one above the highest tone; 104 or 105 DCS codes.
    EXPECT_EQ(rules.ctcssTenths.size(), 49u);
    EXPECT_EQ(rules.dcsCodes.size(), IsLargeModel(model) ? 105u : 104u);
}

// Every TEST_P above runs once for each listed model with its shipped language file.
INSTANTIATE_TEST_SUITE_P(BothFamilies, ChannelExchange,
                         testing::Values(ModelCase{1, "lang_Q5PLUS_en.xml"},
                                         ModelCase{3, "lang_Q7PLUS_en.xml"}));

// b differs from a at nine offsets placed on both sides of range edges, and only offsets inside
// CloneWriteRanges are reported. For model 1, 0x000, 0x2FF, 0x31B and 0x3DF are inside, while
// 0x300, 0x31A, 0x3E0, 0x1FBF and 0x1FC0 are not. Model 3 leaves out only 0x1FC0.
TEST(ImageCompare, CloneWriteRangesLeaveOutTheAlignmentArea) {
    Image a{};
    Image b{};
    for (int offset : {0x000, 0x2FF, 0x300, 0x31A, 0x31B, 0x3DF, 0x3E0, 0x1FBF, 0x1FC0})
        b[offset] = 1;
    auto offsets = [&](int model) {
        std::vector<int> result;
        for (const ByteDifference& d : CompareImages(a, b, CloneWriteRanges(model)))
            result.push_back(d.offset);
        return result;
    };
    EXPECT_EQ(offsets(1), (std::vector<int>{0x000, 0x2FF, 0x31B, 0x3DF}));
    EXPECT_EQ(offsets(3),
              (std::vector<int>{0x000, 0x2FF, 0x300, 0x31A, 0x31B, 0x3DF, 0x3E0, 0x1FBF}));
    // WholeImage leaves nothing out, so all nine differences appear.
    EXPECT_EQ(CompareImages(a, b, WholeImage()).size(), 9u);
}

} // namespace
} // namespace torvak
