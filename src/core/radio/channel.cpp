/*
 * Converts one memory channel between the image's two record layouts and a layout-independent
 * CChannel. Read checks the slot with the records' empty test and, for a used slot, dispatches on
 * the model to ReadSmall or ReadLarge. Write and Rebuild reset a slot with ClearChannel from the
 * channel records, then call WriteSmall or WriteLarge. The small layout stores frequencies and
 * tones byte-reversed and BCL inverted; the large one keeps scan add, in-use state and name
 * outside the record. Every field goes through SetBits or SetBit, so Write keeps the bits no field
 * owns.
 */
#include "radio/channel.h"

#include <algorithm>

#include "radio/bit_field.h"
#include "radio/channel_records.h"

namespace torvak {

namespace {

// 1 KB flag byte.
constexpr int kSmallBclShift = 0; // stored as 3 - list index
constexpr int kSmallBandwidthBit = 2;
constexpr int kSmallScanAddBit = 3;
constexpr int kSmallPowerBit = 4;
constexpr int kSmallCompanderBit = 5;
// Reads and writes store 3 - index, so list index 0 is stored as 3 and a stored 2 reads back as 1.
constexpr int kSmallBclMax = 3;

// 8 KB flag byte A.
constexpr int kLargeBclShift = 0; // list index = value
constexpr int kLargeRevertBit = 2;
constexpr int kLargeBandwidthBit = 3; // list index = 1 - bit
constexpr int kLargePowerBit = 4;
constexpr int kLargeCompanderBit = 5;
// 8 KB flag byte B.
constexpr int kLargePttIdBit = 0;
constexpr int kLargeScramblerBit = 4;
constexpr int kLargeScramblerNumberShift = 5; // number - 1

// The 1 KB records keep frequency and tone bytes in the opposite order to the high-byte-first
// fields held here; the same swap serves reading and writing.
FrequencyField Reversed(const FrequencyField& f) {
    return {f[3], f[2], f[1], f[0]};
}
ToneField Reversed(const ToneField& t) {
    return {t[1], t[0]};
}

} // namespace

CChannel CChannel::Read(const Image& image, int modelIndex, int number) {
    CChannel channel;
    const int record = ChannelRecordOffset(modelIndex, number);
    // A number outside the layout yields the default channel, which is not in use.
    if (record < 0)
        return channel;
    // An empty channel's record is not consulted: it may hold anything an older channel left.
    // It reads as the empty-channel state, so a channel started from it starts clean.
    if (IsChannelEmpty(image, modelIndex, number))
        return channel;
    channel.m_inUse = true;
    if (IsLargeModel(modelIndex))
        channel.ReadLarge(image, record, number);
    else
        channel.ReadSmall(image, record);
    return channel;
}

void CChannel::ReadSmall(const Image& image, int record) {
    m_rx = Reversed(ReadFrequencyField(image, record + kRecordRx));
    m_tx = Reversed(ReadFrequencyField(image, record + kRecordTx));
    m_decode = Reversed(ReadToneField(image, record + kRecordDecodeTone));
    m_encode = Reversed(ReadToneField(image, record + kRecordEncodeTone));
    const int flags = record + kRecordFlags;
    m_bcl = kSmallBclMax - GetBits(image, flags, kSmallBclShift, 2);
    m_bandwidth = GetBit(image, flags, kSmallBandwidthBit) ? 1 : 0;
    m_scanAdd = GetBit(image, flags, kSmallScanAddBit);
    m_power = GetBit(image, flags, kSmallPowerBit) ? 1 : 0;
    m_compander = GetBit(image, flags, kSmallCompanderBit);
}

void CChannel::ReadLarge(const Image& image, int record, int number) {
    m_rx = ReadFrequencyField(image, record + kRecordRx);
    m_tx = ReadFrequencyField(image, record + kRecordTx);
    m_decode = ReadToneField(image, record + kRecordDecodeTone);
    m_encode = ReadToneField(image, record + kRecordEncodeTone);
    const int a = record + kRecordFlags;
    const int b = record + kRecordFlagsB;
    m_bcl = GetBits(image, a, kLargeBclShift, 2);
    m_revert = GetBit(image, a, kLargeRevertBit);
    // Bandwidth is inverted on 8 KB: a set bit reads as list index 0, so the empty-channel flag
    // byte 0x10, with bit 3 clear, reads as index 1.
    m_bandwidth = GetBit(image, a, kLargeBandwidthBit) ? 0 : 1;
    m_power = GetBit(image, a, kLargePowerBit) ? 1 : 0;
    m_compander = GetBit(image, a, kLargeCompanderBit);
    m_pttId = GetBit(image, b, kLargePttIdBit);
    m_scrambler = GetBit(image, b, kLargeScramblerBit);
    // Three stored bits, 0..7, give scrambler numbers 1..8.
    m_scramblerNumber = GetBits(image, b, kLargeScramblerNumberShift, 3) + 1;
    // Scan add and name live outside the record, in a bitmap and a name table addressed by channel
    // number, which is why number is passed in.
    m_scanAdd = IsScanAdd(image, number);
    m_name = FormatTextField(image, ChannelNameOffset(number), kChannelNameLength);
}

bool CChannel::Write(Image& image, int modelIndex, int number) const {
    const int record = ChannelRecordOffset(modelIndex, number);
    if (record < 0)
        return false;
    // An unused channel over a slot that already reads empty touches nothing, so the record keeps
    // whatever it holds; only a change from in use to unused clears it and releases references.
    if (!m_inUse) {
        if (!IsChannelEmpty(image, modelIndex, number)) {
            ClearChannel(image, modelIndex, number);
            ReleaseChannelReferences(image, modelIndex, number);
        }
        return true;
    }
    // A new channel starts from the empty-channel state, as every editor starts one: the
    // record of an empty 8 KB slot may still hold bits of an older channel that no field
    // here rewrites (flag byte A bits 6-7, flag byte B bits 1-3).
    if (IsChannelEmpty(image, modelIndex, number))
        ClearChannel(image, modelIndex, number);
    if (IsLargeModel(modelIndex))
        WriteLarge(image, record, number);
    else
        WriteSmall(image, record);
    return true;
}

bool CChannel::Rebuild(Image& image, int modelIndex, int number) const {
    // Clearing first makes every field start from the empty-channel state; the record offset used
    // below is valid because ClearChannel returns false otherwise.
    if (!ClearChannel(image, modelIndex, number))
        return false;
    if (m_inUse) {
        if (IsLargeModel(modelIndex))
            WriteLarge(image, ChannelRecordOffset(modelIndex, number), number);
        else
            WriteSmall(image, ChannelRecordOffset(modelIndex, number));
        return true;
    }
    // ClearChannel has just set the 8 KB scan-add bit, so it is written again from ScanAdd(). The
    // qualifier reaches the free function, which the member SetScanAdd(bool) would otherwise hide.
    // The 1 KB scan-add bit sits in the flag byte, which clearing sets.
    if (IsLargeModel(modelIndex))
        torvak::SetScanAdd(image, number, m_scanAdd);
    ReleaseChannelReferences(image, modelIndex, number);
    return true;
}

void CChannel::WriteSmall(Image& image, int record) const {
    WriteFrequencyField(image, record + kRecordRx, Reversed(m_rx));
    WriteFrequencyField(image, record + kRecordTx, Reversed(m_tx));
    WriteToneField(image, record + kRecordDecodeTone, Reversed(m_decode));
    WriteToneField(image, record + kRecordEncodeTone, Reversed(m_encode));
    const int flags = record + kRecordFlags;
    SetBits(image, flags, kSmallBclShift, 2, static_cast<std::uint8_t>(kSmallBclMax - m_bcl));
    SetBit(image, flags, kSmallBandwidthBit, m_bandwidth != 0);
    SetBit(image, flags, kSmallScanAddBit, m_scanAdd);
    SetBit(image, flags, kSmallPowerBit, m_power != 0);
    SetBit(image, flags, kSmallCompanderBit, m_compander);
}

void CChannel::WriteLarge(Image& image, int record, int number) const {
    WriteFrequencyField(image, record + kRecordRx, m_rx);
    WriteFrequencyField(image, record + kRecordTx, m_tx);
    WriteToneField(image, record + kRecordDecodeTone, m_decode);
    WriteToneField(image, record + kRecordEncodeTone, m_encode);
    const int a = record + kRecordFlags;
    const int b = record + kRecordFlagsB;
    SetBits(image, a, kLargeBclShift, 2, static_cast<std::uint8_t>(m_bcl));
    SetBit(image, a, kLargeRevertBit, m_revert);
    SetBit(image, a, kLargeBandwidthBit, m_bandwidth == 0);
    SetBit(image, a, kLargePowerBit, m_power != 0);
    SetBit(image, a, kLargeCompanderBit, m_compander);
    SetBit(image, b, kLargePttIdBit, m_pttId);
    SetBit(image, b, kLargeScramblerBit, m_scrambler);
    SetBits(image, b, kLargeScramblerNumberShift, 3,
            static_cast<std::uint8_t>(m_scramblerNumber - 1));
    // Marking the slot in use is what makes the 8 KB empty test fail, so a written channel reads
    // back as in use; the 1 KB layout needs no mark because its empty test looks at the RX digits.
    SetChannelInUse(image, number, true);
    torvak::SetScanAdd(image, number, m_scanAdd);
    // Only the six name bytes: the two bytes after them are not the name's.
    ParseTextField(m_name, image, ChannelNameOffset(number), kChannelNameLength);
}

bool CChannel::SetRxText(const std::string& text) {
    FrequencyField field;
    if (!ParseFrequency(text, ByteOrder::HighFirst, field))
        return false;
    m_rx = field;
    // When empty text parses, the channel becomes unused; a text that fails to parse changes
    // neither field nor state, and TX text never changes the in-use state.
    m_inUse = !text.empty();
    return true;
}

bool CChannel::SetTxText(const std::string& text) {
    FrequencyField field;
    if (!ParseFrequency(text, ByteOrder::HighFirst, field))
        return false;
    m_tx = field;
    return true;
}

void CChannel::SetDecodeToneText(const std::string& text, const ModelLimits& limits) {
    m_decode = ParseTone(text, ByteOrder::HighFirst, limits);
}

void CChannel::SetEncodeToneText(const std::string& text, const ModelLimits& limits) {
    m_encode = ParseTone(text, ByteOrder::HighFirst, limits);
}

void CChannel::SetScramblerNumber(int number) {
    // Clamped to the eight numbers the three stored bits hold: 0 becomes 1 and 9 becomes 8.
    m_scramblerNumber = std::clamp(number, 1, 8);
}

} // namespace torvak
