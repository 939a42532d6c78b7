/*
 * Translates between the bits a list or check-box setting occupies in the image and the position
 * of an item in the setting's item list. StoredListIndex decodes a stored value into an item
 * position and StoreListIndex encodes a chosen position back, each switching on the setting's
 * codec. Most codecs use the setting's main bit group, while voice, battery saver and PTT ID type
 * also touch fixed flag bits and bytes from settings_layout. Bytes outside the image read as 0 and
 * are never written.
 */
#include "settings/list_codec.h"

#include <array>

#include "radio/bit_field.h"
#include "radio/field_codecs.h"
#include "settings/settings_layout.h"

namespace torvak {

namespace {

using namespace settings_layout;

// 8 KB battery saver: ratio code of items 1..4 ("1:2", "1:3", "1:4", "1:8") and back.
constexpr std::array<std::uint8_t, 4> kLargeSaverCodeOfItem{1, 0, 2, 3};
// Inverse of kLargeSaverCodeOfItem: item 1 stores code 1 and code 1 reads back as item 1, while
// item 2 stores code 0 and code 0 reads back as item 2.
constexpr std::array<int, 4> kLargeSaverItemOfCode{2, 1, 3, 4};
constexpr int kSmallSaverItems = 10; // "off" and the nine ratios 1:2 .. 1:10
constexpr std::uint8_t kLargeVoiceOn = 3;
// Index of the last byte within a PTT ID code field.
constexpr int kCountedCountByte = kLargeCodeLength - 1;

// Offsets outside the image read as 0 instead of indexing past the end.
std::uint8_t ByteAt(const Image& image, int offset) {
    return InImage(offset) ? image[static_cast<std::size_t>(offset)] : 0;
}

void PutByte(Image& image, int offset, std::uint8_t value) {
    if (InImage(offset))
        image[static_cast<std::size_t>(offset)] = value;
}

} // namespace

std::uint8_t FieldValue(const Image& image, const SettingInfo& info) {
    return GetBits(image, info.field.offset, info.field.shift, info.field.width);
}

void SetFieldValue(Image& image, const SettingInfo& info, int value) {
    SetBits(image, info.field.offset, info.field.shift, info.field.width,
            static_cast<std::uint8_t>(value));
}

bool IsHexCodeType(const Image& image) {
    return GetBit(image, kLargeFlagsD, kLargePttTypeBit);
}

int StoredListIndex(const Image& image, int modelIndex, const SettingInfo& info,
                    const std::vector<SettingItem>& items) {
    const int count = static_cast<int>(items.size());
    // Maps an out-of-range position to -1, so a stored value with no matching item selects
    // nothing.
    auto inList = [count](int index) { return index >= 0 && index < count ? index : -1; };
    switch (info.codec) {
    case SettingCodec::Plain:
    case SettingCodec::PttIdType:
        // The stored value minus the bias is the position: with bias 1, stored 3 selects item 2.
        return inList(FieldValue(image, info) - info.bias);
    case SettingCodec::VoiceSmall:
        if (!GetBit(image, kSmallFlags, kSmallVoiceOnBit))
            return inList(0);
        return inList(GetBit(image, kSmallFlags, kSmallVoiceVariantBit) ? 2 : 1);
    case SettingCodec::VoiceLarge: {
        const int bits = FieldValue(image, info);
        if (bits == 0)
            return inList(0);
        // Bit patterns 1 and 2 match no item.
        return bits == kLargeVoiceOn ? inList(1) : -1;
    }
    case SettingCodec::BatterySaveSmall:
        if (!GetBit(image, kSmallFlags, kSmallSaverBit))
            return inList(0);
        // Ratio byte r selects item r + 1, so bytes 0..8 map to items 1..9 and any larger byte
        // selects nothing.
        return ByteAt(image, kSmallSaverRatio) + 1 < kSmallSaverItems
                   ? inList(ByteAt(image, kSmallSaverRatio) + 1)
                   : -1;
    case SettingCodec::BatterySaveLarge:
        if (!GetBit(image, kLargeFlagsC, kLargeSaverBit))
            return inList(0);
        // The two ratio bits index kLargeSaverItemOfCode, so code 0 gives item 2.
        return inList(
            kLargeSaverItemOfCode[GetBits(image, kLargeFlagsD, kLargeSaverRatioShift, 2)]);
    case SettingCodec::Key: {
        // The view selects every item carrying the code in turn, so of two items with the same
        // code the later one ends up selected.
        const std::string code = FormatKeySetting(image, modelIndex, info.selector);
        int selected = -1;
        for (const SettingItem& item : items) {
            if (item.code == code)
                selected = item.data;
        }
        return selected;
    }
    case SettingCodec::PriorityChannelSmall:
    case SettingCodec::ChannelInUse: {
        const int stored = FieldValue(image, info);
        // The position of the first item whose data equals the stored channel.
        for (int i = 0; i < count; ++i) {
            if (items[static_cast<std::size_t>(i)].data == stored)
                return i;
        }
        // The view selects (and stores) its first item when the channel is not offered.
        return count > 0 ? 0 : -1;
    }
    case SettingCodec::Number:
    case SettingCodec::Text:
    case SettingCodec::BroadcastFrequency:
    case SettingCodec::PttIdCode:
        return -1;
    }
    return -1;
}

bool StoreListIndex(Image& image, int modelIndex, const SettingInfo& info,
                    const std::vector<SettingItem>& items, int index, std::string* error) {
    // Taken before the switch, so index must already lie inside items; the callers check it.
    const SettingItem& item = items[static_cast<std::size_t>(index)];
    switch (info.codec) {
    case SettingCodec::Plain:
        SetFieldValue(image, info, index + info.bias);
        return true;
    case SettingCodec::VoiceSmall:
        // "Off" keeps the variant bit, so switching back on restores the language.
        SetBit(image, kSmallFlags, kSmallVoiceOnBit, index != 0);
        // Item 1 clears the variant bit and item 2 sets it.
        if (index != 0)
            SetBit(image, kSmallFlags, kSmallVoiceVariantBit, index == 2);
        return true;
    case SettingCodec::VoiceLarge:
        SetFieldValue(image, info, index == 0 ? 0 : kLargeVoiceOn);
        return true;
    case SettingCodec::BatterySaveSmall:
        // "Off" keeps the ratio byte.
        SetBit(image, kSmallFlags, kSmallSaverBit, index != 0);
        if (index != 0)
            PutByte(image, kSmallSaverRatio, static_cast<std::uint8_t>(index - 1));
        return true;
    case SettingCodec::BatterySaveLarge:
        SetBit(image, kLargeFlagsC, kLargeSaverBit, index != 0);
        if (index != 0)
            SetBits(image, kLargeFlagsD, kLargeSaverRatioShift, 2,
                    kLargeSaverCodeOfItem[static_cast<std::size_t>(index - 1)]);
        return true;
    case SettingCodec::Key:
        if (ParseKeySetting(item.code, image, modelIndex, info.selector))
            return true;
        if (error)
            *error = info.name + ": the item \"" + item.text +
                     "\" of the language file carries no usable code (data=\"" + item.code + "\")";
        return false;
    case SettingCodec::PriorityChannelSmall:
    case SettingCodec::ChannelInUse:
        SetFieldValue(image, info, item.data);
        return true;
    case SettingCodec::PttIdType:
        // Choosing the type already stored writes nothing, so the stored codes survive.
        if (index == FieldValue(image, info))
            return true;
        SetFieldValue(image, info, index);
        // The stored codes mean nothing in the other encoding: both start empty.
        for (int field : {kLargeBotCode, kLargeEotCode}) {
            // Item 0 fills every byte of both code fields with 0xFF; any other item zeroes only
            // the last byte of each field.
            if (index == 0) {
                for (int i = 0; i < kLargeCodeLength; ++i)
                    PutByte(image, field + i, 0xFF);
            } else {
                PutByte(image, field + kCountedCountByte, 0);
            }
        }
        return true;
    case SettingCodec::Number:
    case SettingCodec::Text:
    case SettingCodec::BroadcastFrequency:
    case SettingCodec::PttIdCode:
        break;
    }
    if (error)
        *error = info.name + ": not a list setting";
    return false;
}

} // namespace torvak
