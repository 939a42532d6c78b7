/*
 * Writes a model's defaults into a radio image and its limits, with model index 3 and 4 as the 8
 * KB family, 1 and 2 as one 1 KB profile, and every other index as the basic profile.
 * ApplyModelProfile runs up to four steps chosen by bit flags, always in the same order: limits,
 * settings bytes with key defaults, emptied channels, then the first channel. The first-channel
 * step reads the limits, so it sees the ones the limits step just set when both flags are given,
 * and the caller's limits otherwise.
 */
#include "radio/model_profile.h"

#include <algorithm>
#include <string>

#include "radio/bit_field.h"
#include "radio/channel_records.h"
#include "radio/field_codecs.h"
#include "text/text_catalogue.h"

namespace torvak {

namespace {

// One default settings byte: its image offset and the keep and set values handed to KeepAndSet.
struct DefaultByte {
    int offset;
    std::uint8_t keep;
    std::uint8_t set;
};

// Model index 0 and every index the other tables do not name.
constexpr DefaultByte kBasicDefaults[] = {
    {0x3C0, 0x00, 0xAF}, {0x3C1, 0x00, 0x02}, {0x3C3, 0x00, 0x02}, {0x3C4, 0x00, 0x00},
    {0x3C5, 0x00, 0x17}, {0x3C6, 0x00, 0x42}, {0x3C7, 0x00, 0x01}, {0x3C8, 0xF0, 0x05},
    {0x3C9, 0x00, 0x04}, {0x3CA, 0x00, 0x07}, {0x3CB, 0x00, 0x07}, {0x3CC, 0x00, 0x00},
    {0x3CD, 0x00, 0x06},
};

// Models 1 and 2; 0x3C8 differs in bit 7 and is written separately.
constexpr DefaultByte kSmallDefaults[] = {
    {0x3C0, 0x00, 0x8D}, {0x3C1, 0x00, 0x05}, {0x3C3, 0x00, 0x02}, {0x3C4, 0x00, 0x01},
    {0x3C5, 0x00, 0x17}, {0x3C6, 0x00, 0x92}, {0x3C7, 0x00, 0x05}, {0x3C9, 0x00, 0x04},
    {0x3CA, 0x00, 0x07}, {0x3CB, 0x00, 0x07}, {0x3CC, 0x00, 0x00}, {0x3CF, 0xFE, 0x00},
};
// Written after kSmallDefaults with 0x05 for model 1 and 0x85 for model 2; the two differ only in
// bit 7 (0x80).
constexpr int kSmallModelFlags = 0x3C8; ///< settings byte whose bit 7 tells models 1 and 2 apart
constexpr std::uint8_t kSmallModelFlagsKeep = 0x70;

// Models 3 and 4; 0x188A differs in bit 1 and is written separately.
constexpr DefaultByte kLargeDefaults[] = {
    {0x1880, 0x43, 0x80}, {0x1881, 0xC8, 0x11}, {0x1882, 0x00, 0x2F}, {0x1883, 0x00, 0x05},
    {0x1884, 0x30, 0x06}, {0x1885, 0xF0, 0x00}, {0x1886, 0xF0, 0x00}, {0x1887, 0x00, 0x04},
    {0x188B, 0x00, 0x04}, {0x188D, 0x00, 0x50}, {0x1901, 0x0F, 0x10},
};
// Written after kLargeDefaults with 0x01 for model 3 and 0x03 for model 4, which differ only in
// bit 1 (0x02).
constexpr int kLargeModelByte = 0x188A;
constexpr std::uint8_t kLargeModelByteKeep = 0x84;

// Key defaults, through the key-setting selectors 0..4 (model 0: selectors 1..4).
const char* const kSmallKeyDefaults[] = {"0", "1", "7", "9", "2"};
// Indexed by selector minus one, so selector 0 of the basic profile keeps what the image held;
// every key array needs an entry for each selector the loops reach.
const char* const kBasicKeyDefaults[] = {"1", "7", "4", "2"};
const char* const kLargeKeyDefaults[] = {"0", "4", "0", "0", "5"};

// The six broadcast presets of the 8 KB family.
constexpr int kBroadcastSlotsOffset = 0x1908;
// Exclusive end: 24 bytes are set to 0xFF, stopping just before the 8 KB programming date at
// 0x1920.
constexpr int kBroadcastSlotsEnd = 0x1920;

constexpr int kSmallChannelsModels12 = 32;
constexpr int kSmallChannelsOther = 16;
// Channel 1 lands 20 MHz above the band lower limit unless that passes the upper limit.
constexpr int kFirstChannelOffsetAbove = 2000000; // 20 MHz in 10 Hz units

bool IsSmallProfile(int modelIndex) {
    return modelIndex == 1 || modelIndex == 2;
}

void ApplyDefaults(Image& image, const DefaultByte* begin, const DefaultByte* end) {
    for (const DefaultByte* d = begin; d != end; ++d)
        KeepAndSet(image, d->offset, d->keep, d->set);
}

// Replaces all six limits, band limits included, with ProfileLimits; only the 1 KB families then
// get identification digits, and the 8 KB identification is left to WriteModelIdent.
void ApplyLimits(int modelIndex, Image& image, ModelLimits& limits, XmlDocument& language) {
    limits = ProfileLimits(language);
    if (IsLargeModel(modelIndex))
        return;
    // Model 0 and any index not named below take these digits.
    const char* digits = "FFFF0000FFFFFF00";
    if (modelIndex == 1)
        digits = "313503FF9001E001";
    else if (modelIndex == 2)
        digits = "323503FF9001E001";
    ParseDigits(digits, image, kSmallIdentOffset, 0);
}

void ApplySettings(int modelIndex, Image& image) {
    if (IsLargeModel(modelIndex)) {
        ApplyDefaults(image, std::begin(kLargeDefaults), std::end(kLargeDefaults));
        KeepAndSet(image, kLargeModelByte, kLargeModelByteKeep, modelIndex == 3 ? 0x01 : 0x03);
        for (int s = 0; s < kKeySelectors; ++s)
            ParseKeySetting(kLargeKeyDefaults[s], image, modelIndex, s);
    } else if (IsSmallProfile(modelIndex)) {
        ApplyDefaults(image, std::begin(kSmallDefaults), std::end(kSmallDefaults));
        KeepAndSet(image, kSmallModelFlags, kSmallModelFlagsKeep, modelIndex == 1 ? 0x05 : 0x85);
        for (int s = 0; s < kKeySelectors; ++s)
            ParseKeySetting(kSmallKeyDefaults[s], image, modelIndex, s);
    } else {
        ApplyDefaults(image, std::begin(kBasicDefaults), std::end(kBasicDefaults));
        for (int s = 1; s < kKeySelectors; ++s)
            ParseKeySetting(kBasicKeyDefaults[s - 1], image, modelIndex, s);
    }
}

// Channels are numbered from 1; the 8 KB family also empties its broadcast presets.
void ApplyChannels(int modelIndex, Image& image) {
    if (IsLargeModel(modelIndex)) {
        for (int n = 1; n <= kLargeChannelSlots; ++n)
            ClearChannel(image, modelIndex, n);
        std::fill(image.begin() + kBroadcastSlotsOffset, image.begin() + kBroadcastSlotsEnd, 0xFF);
        return;
    }
    const int count = IsSmallProfile(modelIndex) ? kSmallChannelsModels12 : kSmallChannelsOther;
    for (int n = 1; n <= count; ++n)
        ClearChannel(image, modelIndex, n);
}

void ApplyFirstChannel(int modelIndex, Image& image, const ModelLimits& limits) {
    if (IsLargeModel(modelIndex))
        return;
    // Summed in 64 bits so an int32 lower limit near its maximum cannot overflow. With the default
    // limits, 10000000 + 2000000 = 12000000 (120.00000 MHz), below 90000000, so 120 MHz is used.
    const std::int64_t f = std::min<std::int64_t>(
        limits.bandUpper, static_cast<std::int64_t>(limits.bandLower) + kFirstChannelOffsetAbove);
    FrequencyField field;
    // A limit beyond what the field holds leaves channel 1 as it was rather than corrupting it.
    if (!ParseFrequency(FrequencyValueText(f), ByteOrder::LowFirst, field))
        return;
    // Receive and transmit of channel 1 get the same frequency field.
    const int record = ChannelRecordOffset(modelIndex, 1);
    WriteFrequencyField(image, record + kRecordRx, field);
    WriteFrequencyField(image, record + kRecordTx, field);
}

} // namespace

std::string ModelIdentText(int modelIndex) {
    if (modelIndex == 3)
        return "VR-3179";
    if (modelIndex == 4)
        return "VR-317K";
    // An empty text means no 8 KB identification exists for this index.
    return std::string();
}

void WriteModelIdent(Image& image, int modelIndex) {
    const std::string ident = ModelIdentText(modelIndex);
    if (ident.empty())
        return;
    std::copy(ident.begin(), ident.end(), image.begin() + kLargeIdentOffset);
    // Seven characters followed by 0xFF fill the eight-byte block.
    image[kLargeIdentOffset + kIdentBlockLength - 1] = 0xFF;
}

ModelLimits ProfileLimits(XmlDocument& language) {
    ModelLimits limits;
    // Without the key the ModelLimits defaults stand, and an empty attribute keeps its default.
    if (FindKeyText(language, "CONFIG", "ctc")) {
        const std::string lower = language.ChildAttribute("lower");
        const std::string upper = language.ChildAttribute("upper");
        if (!lower.empty())
            limits.ctcssLowest = DecimalTextToInt(lower);
        if (!upper.empty())
            limits.ctcssHighest = DecimalTextToInt(upper);
    }
    return limits;
}

void ApplyModelProfile(int parts, int modelIndex, Image& image, ModelLimits& limits,
                       XmlDocument& language) {
    // A zero `parts` changes nothing; `limits` is written only by the limits step.
    if (parts & kProfileLimits)
        ApplyLimits(modelIndex, image, limits, language);
    if (parts & kProfileSettings)
        ApplySettings(modelIndex, image);
    if (parts & kProfileChannels)
        ApplyChannels(modelIndex, image);
    if (parts & kProfileFirstChannel)
        ApplyFirstChannel(modelIndex, image, limits);
}

} // namespace torvak
