/*
 * Locates channel records and the 8 KB per-channel bitmaps and name table in the image. It decides
 * whether a slot is empty, clears slots, and reads the range code and the channel count the
 * language file ties to it. Channel numbers start at 1 in both layouts, and a number outside its
 * layout is rejected or reads as empty or off. ClearChannel and ReleaseChannelReferences are the
 * reset steps CChannel uses when a channel stops being in use.
 */
#include "radio/channel_records.h"

#include <cstdio>

#include "radio/bit_field.h"
#include "radio/field_codecs.h"
#include "text/text_catalogue.h"

namespace torvak {

namespace {

// 1 KB flag byte: bits 0..4 set, bit 5 (compander) clear on an empty channel.
constexpr std::uint8_t kSmallEmptyFlagsSet = 0x1F;
constexpr std::uint8_t kSmallEmptyFlagsKeep = 0xC0;
// 8 KB flag bytes of an empty channel: TX power high, wide, nothing else.
constexpr std::uint8_t kLargeEmptyFlagsA = 0x10;
constexpr std::uint8_t kLargeEmptyFlagsB = 0x00;

constexpr int kLabelledCountLimit = 100;

bool ValidLarge(int number) {
    return number >= 1 && number <= kLargeChannelSlots;
}

// Channel n uses bit (n - 1) % 8 of byte base + (n - 1) / 8: channel 1 is bit 0 of the first byte,
// channel 9 is bit 0 of the next.
int BitmapByte(int base, int number) {
    return base + (number - 1) / 8;
}
int BitmapBit(int number) {
    return (number - 1) % 8;
}

} // namespace

int ChannelRecordOffset(int modelIndex, int number) {
    if (IsLargeModel(modelIndex))
        return ValidLarge(number) ? (number - 1) * kChannelRecordSize : -1;
    // The small layout counts records from 1 and leaves the first record-sized block out, so
    // channel 1 lies one record into the image, while 8 KB channel 1 starts at 0.
    return number >= 1 && number <= kSmallChannelSlots ? number * kChannelRecordSize : -1;
}

int ChannelNameOffset(int number) {
    return ValidLarge(number) ? kChannelNameOffset + (number - 1) * kChannelNameStride : -1;
}

bool IsChannelInUse(const Image& image, int number) {
    return ValidLarge(number) &&
           GetBit(image, BitmapByte(kChannelInUseOffset, number), BitmapBit(number));
}

void SetChannelInUse(Image& image, int number, bool inUse) {
    if (ValidLarge(number))
        SetBit(image, BitmapByte(kChannelInUseOffset, number), BitmapBit(number), inUse);
}

bool IsScanAdd(const Image& image, int number) {
    return ValidLarge(number) &&
           GetBit(image, BitmapByte(kScanAddOffset, number), BitmapBit(number));
}

void SetScanAdd(Image& image, int number, bool scanned) {
    if (ValidLarge(number))
        SetBit(image, BitmapByte(kScanAddOffset, number), BitmapBit(number), scanned);
}

bool IsChannelEmpty(const Image& image, int modelIndex, int number) {
    const int record = ChannelRecordOffset(modelIndex, number);
    if (record < 0)
        return true;
    if (IsLargeModel(modelIndex))
        return !IsChannelInUse(image, number);
    // A 1 KB slot is empty when the high nibble of its first RX byte is above 9, a value no
    // decimal digit uses.
    return GetBits(image, record + kRecordRx, 4, 4) > 9;
}

bool ClearChannel(Image& image, int modelIndex, int number) {
    const int record = ChannelRecordOffset(modelIndex, number);
    if (record < 0)
        return false;
    WriteFrequencyField(image, record + kRecordRx, kEmptyFrequency);
    WriteFrequencyField(image, record + kRecordTx, kEmptyFrequency);
    WriteToneField(image, record + kRecordDecodeTone, kNoTone);
    WriteToneField(image, record + kRecordEncodeTone, kNoTone);
    if (!IsLargeModel(modelIndex)) {
        // Bits 6 and 7 of the 1 KB flag byte survive clearing, while both 8 KB flag bytes are
        // replaced whole.
        KeepAndSet(image, record + kRecordFlags, kSmallEmptyFlagsKeep, kSmallEmptyFlagsSet);
        return true;
    }
    image[static_cast<std::size_t>(record + kRecordFlags)] = kLargeEmptyFlagsA;
    image[static_cast<std::size_t>(record + kRecordFlagsB)] = kLargeEmptyFlagsB;
    SetChannelInUse(image, number, false);
    // An emptied 8 KB slot stays in the scan list and gets a blank name.
    SetScanAdd(image, number, true);
    ParseTextField(std::string(), image, ChannelNameOffset(number), kChannelNameLength);
    return true;
}

void ReleaseChannelReferences(Image& image, int modelIndex, int number) {
    if (!IsLargeModel(modelIndex) || !ValidLarge(number))
        return;
    // The priority and dual-watch bytes hold zero-based indexes, so channel 5 is matched as 4; the
    // dual-watch byte is consulted only for model index 4.
    const auto index = static_cast<std::uint8_t>(number - 1);
    if (image[kPriorityChannelOffset] == index)
        image[kPriorityChannelOffset] = kNoChannel;
    if (modelIndex == 4 && image[kDualWatchChannelOffset] == index)
        image[kDualWatchChannelOffset] = kNoChannel;
}

int RangeCode(const Image& image) {
    const std::uint8_t v = image[kRangeCodeOffset];
    // With bit 7 set only bits 7 and 3 count, otherwise bits 6 and 3: 0xC9 gives 0x88 and 0x4F
    // gives 0x48, which RangeCodeText writes as "48".
    return (v & 0x80) ? (v & 0x88) : (v & 0xC8);
}

std::string RangeCodeText(int code) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X", code & 0xFF);
    return buf;
}

int ChannelCount(const Image& image, int modelIndex, XmlDocument& language) {
    int count = 0;
    int slots = kSmallChannelSlots;
    if (IsLargeModel(modelIndex)) {
        count = LoadIndexedInt(language, "CHINFO", "chnum", RangeCode(image));
        slots = kLargeChannelSlots;
    } else {
        count = LoadInt(language, "CHINFO", "chnum", 0);
    }
    // A language file cannot give the radio more channels than its memory holds.
    if (count < 0)
        return 0;
    return count > slots ? slots : count;
}

std::string ChannelRowLabel(int modelIndex, int count, int row) {
    char buf[32];
    if (!IsLargeModel(modelIndex) || count > kLabelledCountLimit) {
        std::snprintf(buf, sizeof buf, "%d", row);
        return buf;
    }
    // With up to 100 channels the 8 KB rows are labelled. Counts 77 and 85 put the first 8 or 16
    // rows under CH-P and number the rest under CH-L from 1, so row 10 of count 77 is "CH-L02".
    // Any other count labels every row CH-P.
    int pmrRows = count;
    if (count == 77)
        pmrRows = 8;
    else if (count == 85)
        pmrRows = 16;
    if (row <= pmrRows)
        std::snprintf(buf, sizeof buf, "CH-P%02d", row);
    else
        std::snprintf(buf, sizeof buf, "CH-L%02d", row - pmrRows);
    return buf;
}

} // namespace torvak
