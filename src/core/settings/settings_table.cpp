/*
 * Builds the table of radio-wide setting descriptions for each model. Small helpers assemble one
 * SettingInfo each: name, form, control, caption section, storage field, item or number or text
 * rules, and the bits a write may touch. SmallSettings lists the 1 KB family and LargeSettings the
 * 8 KB family. ListSettings picks the family from the model index and rebuilds the whole list on
 * every call, and the lookup functions filter that fresh list by name, by form, or by form and
 * control. Plain, number and key settings derive their owned bits from the field; the hand-coded
 * codecs list theirs explicitly.
 */
#include "settings/settings_table.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "radio/channel_records.h"
#include "radio/image.h"
#include "settings/settings_layout.h"

namespace torvak {

namespace {

using namespace settings_layout;

// Forms and their language sections.
constexpr int kFormCommonSmall = 312;
constexpr int kFormCommonLarge = 344;
constexpr int kFormKeys = 313;
constexpr int kFormDtmf = 314;
constexpr int kFormMenu = 346;
constexpr int kFormFm = 343;
constexpr int kFormChannels = 310;
constexpr int kFormStun = 349;

// These sections hold the "id_<controlId>" caption entries; the stun check boxes take theirs from
// DLG_PWD.
const char* const kCommonSection = "VIEW_COMM";
const char* const kKeySection = "VIEW_KEY";
const char* const kDtmfSection = "VIEW_DTMF";
const char* const kFmSection = "CHRADIO";
const char* const kChannelSection = "CHINFO";
const char* const kStunSection = "DLG_PWD";
const char* const kMenuSection = ""; // the menu items view keeps the captions of its form

// ListSettings returns an empty list for any index above this. Below it, IsLargeModel decides the
// family.
constexpr int kLastModelIndex = 4;
constexpr int kMenuModelIndex = 4;         // only this model offers the "MENU" entry
// power_on_message is enabled only while the power_on_mode field holds this value.
constexpr int kMessageModeShowingText = 2; // power-on message mode that shows the text

// A width of 8 or more gives a full byte; otherwise width ones are shifted into place. For
// example, shift 4 and width 2 give 0x30. The final & 0xFF drops any bits pushed past bit 7.
std::uint8_t MaskOf(const BitGroup& group) {
    const unsigned ones = group.width >= 8 ? 0xFFu : ((1u << group.width) - 1u);
    return static_cast<std::uint8_t>((ones << group.shift) & 0xFFu);
}

// This is how plain, number and key settings get an owned list of exactly their field's bits.
OwnedBits Own(const BitGroup& group) {
    return {group.offset, MaskOf(group)};
}

BitGroup Bits(int offset, int shift, int width) {
    return {offset, shift, width};
}
BitGroup Bit(int offset, int bit) {
    return {offset, bit, 1};
}
BitGroup Byte(int offset) {
    return {offset, 0, 8};
}

// Items prefix_0..prefix_lastNumber are read from the section, so lastNumber 3 yields four items.
ItemRule FromLanguage(const char* section, const char* prefix, int lastNumber) {
    ItemRule rule;
    rule.source = ItemSource::Language;
    rule.section = section;
    rule.prefix = prefix;
    rule.lastNumber = lastNumber;
    return rule;
}

// The items DLGS/on_0 and on_1 put off at index 0 and on at index 1, matching a one-bit field.
ItemRule OnOffItems() {
    return FromLanguage("DLGS", "on", 1);
}

ItemRule FixedItems(std::vector<std::string> texts) {
    ItemRule rule;
    rule.source = ItemSource::Fixed;
    rule.texts = std::move(texts);
    return rule;
}

// The fixed texts are kept and only the source changes. SettingListItems then puts the off text
// before them, so index 0 is off.
ItemRule OffThenItems(std::vector<std::string> texts) {
    ItemRule rule = FixedItems(std::move(texts));
    rule.source = ItemSource::OffThenFixed;
    return rule;
}

// Used for sources with no texts. The channel sources ignore the section; KeySection reads its
// items from it.
ItemRule SourceOnly(ItemSource source, const char* section = "") {
    ItemRule rule;
    rule.source = source;
    rule.section = section;
    return rule;
}

// Only the identifying fields are set. Kind stays List and codec Plain from the SettingInfo
// defaults, which PlainList and OddList rely on.
SettingInfo Base(const char* name, int dialogId, int controlId, const char* section) {
    SettingInfo info;
    info.name = name;
    info.dialogId = dialogId;
    info.controlId = controlId;
    info.captionSection = section;
    return info;
}

/// A drop-down list whose item index (+ bias) is the bit group.
SettingInfo PlainList(const char* name, int dialogId, int controlId, const char* section,
                      BitGroup field, ItemRule items, int bias = 0) {
    SettingInfo info = Base(name, dialogId, controlId, section);
    info.field = field;
    info.items = std::move(items);
    info.bias = bias;
    // A write of a plain list may change only the bits of its own field.
    info.owned = {Own(field)};
    return info;
}

/// A check box on one bit.
SettingInfo Check(const char* name, int dialogId, int controlId, const char* section,
                  BitGroup field) {
    // A check box is a plain list of two fixed items, so item 0 stores 0 and item 1 stores 1; only
    // the kind changes how the view shows it.
    SettingInfo info =
        PlainList(name, dialogId, controlId, section, field, FixedItems({"off", "on"}));
    info.kind = SettingKind::Check;
    return info;
}

/// A list whose storage is written out by hand (codec other than Plain).
SettingInfo OddList(const char* name, int dialogId, int controlId, const char* section,
                    SettingCodec codec, BitGroup field, ItemRule items,
                    std::vector<OwnedBits> owned) {
    // The caller supplies the owned bits because these codecs touch more than the field. For
    // example, small battery save owns its enable bit plus the whole ratio byte.
    SettingInfo info = Base(name, dialogId, controlId, section);
    info.codec = codec;
    info.field = field;
    info.items = std::move(items);
    info.owned = std::move(owned);
    return info;
}

// The field holds shown / unit - bias. For small tot (unit 30, bias 0), stored 4 shows as 120 s.
SettingInfo Number(const char* name, int dialogId, int controlId, const char* section,
                   BitGroup field, NumberRule rule) {
    SettingInfo info = Base(name, dialogId, controlId, section);
    info.kind = SettingKind::Number;
    info.codec = SettingCodec::Number;
    info.field = field;
    info.number = rule;
    info.owned = {Own(field)};
    return info;
}

// The field records only the first byte, while owned covers all fieldLength bytes in full. The
// 8-byte radio ID therefore owns 0x3B0..0x3B7.
SettingInfo Text(const char* name, int dialogId, int controlId, const char* section, int offset,
                 TextRule rule) {
    SettingInfo info = Base(name, dialogId, controlId, section);
    info.kind = SettingKind::Text;
    info.codec = SettingCodec::Text;
    info.field = Byte(offset);
    info.text = rule;
    for (int i = 0; i < rule.fieldLength; ++i)
        info.owned.push_back({offset + i, 0xFF});
    return info;
}

// Every key setting sits on the keys form with VIEW_KEY captions. Its items come from listSection,
// and selector 0..4 is handed to the Key codec.
SettingInfo Key(const char* name, int controlId, const char* listSection, int selector,
                BitGroup field) {
    SettingInfo info = Base(name, kFormKeys, controlId, kKeySection);
    info.codec = SettingCodec::Key;
    info.selector = selector;
    info.field = field;
    info.items = SourceOnly(ItemSource::KeySection, listSection);
    info.owned = {Own(field)};
    return info;
}

// Values run from 30 s to maximum in 30 s steps, and stored 0 shows as off. Values above
// freeMaximum, and off, need the frequency password. Small uses 300 with 180 free, so 210..300 are
// gated; large uses 180/180, so only off is gated.
NumberRule TotRule(int maximum, int freeMaximum) {
    NumberRule rule;
    rule.unit = 30;
    rule.minimum = 30;
    rule.maximum = maximum;
    rule.step = 30;
    rule.offValue = true;
    rule.freeMaximum = freeMaximum;
    rule.passwordGated = true;
    return rule;
}

// Minimum and step are one unit, freeMaximum equals maximum, and passwordGated stays false. With
// unit 25 and bias 1, stored 0 shows as 25 ms and 6400 needs stored 255. With unit 50 and bias 0,
// 4500 is stored 90.
NumberRule DtmfRule(int unit, int bias, int maximum) {
    NumberRule rule;
    rule.unit = unit;
    rule.bias = bias;
    rule.minimum = unit;
    rule.maximum = maximum;
    rule.step = unit;
    rule.freeMaximum = maximum;
    return rule;
}

// Owns the BOT and EOT fields as one 16-byte run from kLargeBotCode; the EOT field lies at
// kLargeBotCode + 8.
std::vector<OwnedBits> CodeFieldBytes() {
    std::vector<OwnedBits> owned;
    for (int i = 0; i < 2 * kLargeCodeLength; ++i)
        owned.push_back({kLargeBotCode + i, 0xFF});
    return owned;
}

// Gives decimal texts first..last inclusive; (1, 9) gives nine items.
std::vector<std::string> DigitTexts(int first, int last) {
    std::vector<std::string> texts;
    for (int i = first; i <= last; ++i)
        texts.push_back(std::to_string(i));
    return texts;
}

// The stun byte is the same for every model, so both family lists end with these two entries.
void AddStun(std::vector<SettingInfo>& list) {
    list.push_back(Check("stun_tx", kFormStun, 1131, kStunSection, Bit(kStunByte, kStunTxBit)));
    list.push_back(Check("stun_rx", kFormStun, 1132, kStunSection, Bit(kStunByte, kStunRxBit)));
}

std::vector<SettingInfo> SmallSettings() {
    const char* c = kCommonSection;
    const int f = kFormCommonSmall;
    std::vector<SettingInfo> list;
    // The radio ID takes eight hex digits, filling its eight-byte field with no padding left.
    list.push_back(Text("radio_id", f, 1067, c, kSmallRadioId,
                        {kSmallRadioIdLength, kSmallRadioIdLength, TextChars::HexDigits}));
    list.push_back(
        PlainList("squelch", f, 1051, c, Byte(kSmallSquelch), FixedItems(DigitTexts(0, 9))));
    list.push_back(
        PlainList("pttid", f, 1056, c, Bits(kSmallSignal, 0, 2), FromLanguage("DLGS", "pttid", 3)));
    // Only channels whose record holds a frequency are offered; the codec stores number - 1 in the
    // whole byte.
    list.push_back(OddList("priority_channel", f, 1057, c, SettingCodec::PriorityChannelSmall,
                           Byte(kSmallPriority), SourceOnly(ItemSource::ChannelRecords),
                           {{kSmallPriority, 0xFF}}));
    // The enable bit lives in the flags byte and the ratio in its own byte. Off takes index 0, so
    // "1:2" is index 1, while the ratio byte holds 0..8.
    list.push_back(
        OddList("battery_save", f, 1044, c, SettingCodec::BatterySaveSmall,
                Bit(kSmallFlags, kSmallSaverBit),
                OffThenItems({"1:2", "1:3", "1:4", "1:5", "1:6", "1:7", "1:8", "1:9", "1:10"}),
                {Own(Bit(kSmallFlags, kSmallSaverBit)), {kSmallSaverRatio, 0xFF}}));
    list.push_back(Number("tot", f, 1064, c, Byte(kSmallTot), TotRule(300, 180)));
    // Owns on bit 7 and variant bit 5 together (mask 0xA0); the three items voice_0..voice_2 are
    // mapped onto them by the codec.
    list.push_back(OddList(
        "voice", f, 1074, c, SettingCodec::VoiceSmall, Bit(kSmallFlags, kSmallVoiceOnBit),
        FromLanguage(c, "voice", 2),
        {{kSmallFlags,
          static_cast<std::uint8_t>((1u << kSmallVoiceOnBit) | (1u << kSmallVoiceVariantBit))}}));
    list.push_back(
        PlainList("noise_cancel", f, 1079, c, Bit(kSmallSignal, kSmallNoiseBit), OnOffItems()));
    list.push_back(PlainList("vox", f, 1059, c, Bit(kSmallFlags, kSmallVoxBit), OnOffItems()));
    // Bias 1: item "1" at index 0 stores 1, and item "9" stores 9.
    list.push_back(
        PlainList("vox_level", f, 1060, c, Byte(kSmallVoxLevel), FixedItems(DigitTexts(1, 9)), 1));
    list.push_back(PlainList("vox_delay", f, 1076, c, Byte(kSmallVoxDelay),
                             FixedItems({"0.3", "0.5", "1.0", "1.5", "2.0", "3.0"})));
    list.push_back(PlainList("roger", f, 1134, c, Bit(kSmallSignal, kSmallRogerBit), OnOffItems()));
    list.push_back(PlainList("beep", f, 1052, c, Bit(kSmallFlags, kSmallBeepBit), OnOffItems()));
    // Two bits at shift 3 take the four items ste_0..ste_3.
    list.push_back(PlainList("ste", f, 1054, c, Bits(kSmallFlags, kSmallSteShift, 2),
                             FromLanguage(c, "ste", 3)));
    list.push_back(Check("tone_1750", f, 1077, c, Bit(kSmallFlags, kSmall1750Bit)));

    // On the 1 KB family, key 2 and key 3 press sit in the high nibble of their byte and hold in
    // the low nibble.
    list.push_back(Key("key1", 1081, "KEY1", 0, Bit(kSmallKey1, 0)));
    list.push_back(Key("key2_short", 1010, "KEYP", 1, Bits(kSmallKey2, 4, 4)));
    list.push_back(Key("key2_long", 1103, "KEYH", 2, Bits(kSmallKey2, 0, 4)));
    list.push_back(Key("key3_short", 1104, "KEYP", 3, Bits(kSmallKey3, 4, 4)));
    list.push_back(Key("key3_long", 1013, "KEYH", 4, Bits(kSmallKey3, 0, 4)));

    list.push_back(Number("dtmf_first_delay", kFormDtmf, 1031, kDtmfSection,
                          Byte(kSmallDtmfFirstDelay), DtmfRule(50, 0, 4500)));
    list.push_back(Number("dtmf_interval", kFormDtmf, 1122, kDtmfSection, Byte(kSmallDtmfInterval),
                          DtmfRule(25, 1, 6400)));
    list.push_back(Number("dtmf_tx_time", kFormDtmf, 1126, kDtmfSection, Byte(kSmallDtmfTxTime),
                          DtmfRule(25, 1, 6400)));
    list.push_back(Check("dtmf_side_tone", kFormDtmf, 1039, kDtmfSection,
                         Bit(kSmallSignal, kSmallSideToneBit)));
    AddStun(list);
    return list;
}

// modelIndex only decides whether the MENU switch exists and greys the menu entries.
std::vector<SettingInfo> LargeSettings(int modelIndex) {
    const char* c = kCommonSection;
    const int f = kFormCommonLarge;
    std::vector<SettingInfo> list;
    // Items are "none" followed by the channels in use; the whole dual-watch byte is owned.
    list.push_back(OddList("dw1_channel", f, 1118, c, SettingCodec::ChannelInUse,
                           Byte(kDualWatchChannelOffset), SourceOnly(ItemSource::ChannelsInUse),
                           {{kDualWatchChannelOffset, 0xFF}}));
    list.push_back(
        PlainList("squelch", f, 1051, c, Byte(kLargeSquelch), FixedItems(DigitTexts(0, 9))));
    // The low nibble shares its byte with STE at bits 6..7, so only bits 0..3 are owned. The top
    // value 180 s is stored 6.
    list.push_back(Number("tot", f, 1064, c, Bits(kLargeTotSte, 0, 4), TotRule(180, 180)));
    // The enable bit is in flags byte C, and the ratio is a two-bit code at bits 4..5 of byte D,
    // giving off then four ratios.
    list.push_back(OddList("battery_save", f, 1044, c, SettingCodec::BatterySaveLarge,
                           Bit(kLargeFlagsC, kLargeSaverBit),
                           OffThenItems({"1:2", "1:3", "1:4", "1:8"}),
                           {Own(Bit(kLargeFlagsC, kLargeSaverBit)),
                            Own(Bits(kLargeFlagsD, kLargeSaverRatioShift, 2))}));
    list.push_back(
        PlainList("scan_mode", f, 1045, c, Bits(kLargeFlagsB, 0, 2), FromLanguage(c, "scnm", 2)));
    list.push_back(
        PlainList("vfo_step", f, 1046, c, Byte(kLargeVfoStep),
                  FixedItems({"2.5k", "5k", "6.25k", "10k", "12.5k", "25k", "50k", "100k"})));
    list.push_back(PlainList("backlight", f, 1047, c, Bits(kLargeFlagsB, kLargeBacklightShift, 2),
                             FromLanguage(c, "bk", 2)));
    list.push_back(
        PlainList("auto_lock", f, 1048, c, Bit(kLargeFlagsB, kLargeKeyLockBit), OnOffItems()));
    // Two items over bits 0..1; the codec writes them as 0 (off) or 3 (on).
    list.push_back(OddList("voice", f, 1074, c, SettingCodec::VoiceLarge, Bits(kLargeFlagsC, 0, 2),
                           FromLanguage(c, "voice", 1), {Own(Bits(kLargeFlagsC, 0, 2))}));
    list.push_back(PlainList("beep", f, 1052, c, Bit(kLargeFlagsC, kLargeBeepBit), OnOffItems()));
    list.push_back(PlainList("ste", f, 1054, c, Bits(kLargeTotSte, kLargeSteShift, 2),
                             FromLanguage(c, "ste", 3)));
    list.push_back(
        PlainList("noise_cancel", f, 1079, c, Bit(kLargeFlagsD, kLargeNoiseBit), OnOffItems()));
    // A four-bit field where stored 0 is off and 1..9 are the levels, since the off text takes
    // index 0 and there is no bias.
    list.push_back(
        PlainList("vox_level", f, 1060, c, Bits(kLargeVox, 0, 4), OffThenItems(DigitTexts(1, 9))));
    list.push_back(PlainList("vox_delay", f, 1076, c, Bits(kLargeVoxDelay, 0, 4),
                             FixedItems(DigitTexts(1, 4))));
    list.push_back(PlainList("power_on_mode", f, 1136, c,
                             Bits(kLargeFlagsC, kLargeMessageModeShift, 2),
                             FromLanguage(c, "msg", 2)));
    list.push_back(Text("power_on_message", f, 1127, c, kLargeMessage,
                        {kLargeMessageLength, kLargeMessageLength, TextChars::MessageText}));
    // Greyed unless power_on_mode stores 2.
    list.back().enabledBy = {"power_on_mode", kMessageModeShowingText};
    // Starts with no owned bits, then takes all 16 code bytes with the type bit inserted first,
    // because changing the type clears both codes.
    list.push_back(OddList("pttid_type", f, 1137, c, SettingCodec::PttIdType,
                           Bit(kLargeFlagsD, kLargePttTypeBit), FromLanguage("DLGS", "ptttype", 1),
                           {}));
    list.back().owned = CodeFieldBytes();
    list.back().owned.insert(list.back().owned.begin(), Own(Bit(kLargeFlagsD, kLargePttTypeBit)));
    list.push_back(Check("pttid_bot", f, 1087, c, Bit(kLargeFlagsA, kLargeBotBit)));
    // Text builds the 8-byte owned run and the edit takes 6 characters; the codec then switches to
    // PttIdCode, which also uses the count in the last byte.
    SettingInfo bot = Text("pttid_code_1", f, 1129, c, kLargeBotCode,
                           {6, kLargeCodeLength, TextChars::Printable});
    bot.codec = SettingCodec::PttIdCode;
    list.push_back(bot);
    list.push_back(Check("pttid_eot", f, 1088, c, Bit(kLargeFlagsA, kLargeEotBit)));
    SettingInfo eot = Text("pttid_code_2", f, 1043, c, kLargeEotCode,
                           {6, kLargeCodeLength, TextChars::Printable});
    eot.codec = SettingCodec::PttIdCode;
    list.push_back(eot);
    list.push_back(Check("side_tone", f, 1039, c, Bit(kLargeFlagsD, kLargeSideToneBit)));
    list.push_back(Check("roger", f, 1069, c, Bit(kLargeFlagsA, kLargeRogerBit)));
    list.push_back(Check("show_channel_name", f, 1070, c, Bit(kLargeFlagsA, kLargeNamesBit)));
    list.push_back(Check("channel_only", f, 1135, c, Bit(kLargeFlagsA, kLargeChannelOnlyBit)));

    list.push_back(Key("key1", 1081, "KEY1", 0, Bit(kLargeFlagsD, kLargeKey1Bit)));
    list.push_back(Key("key2_short", 1010, "KEYP", 1, Bits(kLargeKeyPress, 0, 4)));
    list.push_back(Key("key2_long", 1103, "KEYH", 2, Bits(kLargeKeyHold, 0, 4)));
    list.push_back(Key("key3_short", 1104, "KEYP", 3, Bits(kLargeKeyPress, 4, 4)));
    list.push_back(Key("key3_long", 1013, "KEYH", 4, Bits(kLargeKeyHold, 4, 4)));

    // Only model index 4 has the "MENU" switch; there it greys the other entries while clear.
    const bool hasMenuSwitch = modelIndex == kMenuModelIndex;
    if (hasMenuSwitch)
        list.push_back(Check("menu", kFormMenu, 1139, kMenuSection, Bit(kLargeMenu, 0)));
    const std::pair<const char*, int> menuItems[] = {
        {"menu_offset", 1125}, {"menu_duplex", 1037}, {"menu_wn", 1128}, {"menu_ani", 1130}};
    // menuBit runs 4..7, the high nibble of the VOX byte: offset, duplex, wn, ani.
    int menuBit = 4;
    for (const auto& [name, control] : menuItems) {
        list.push_back(Check(name, kFormMenu, control, kMenuSection, Bit(kLargeVox, menuBit++)));
        if (hasMenuSwitch)
            list.back().enabledBy = {"menu", 1};
    }

    list.push_back(PlainList("fm_band", kFormFm, 1035, kFmSection,
                             Bits(kLargeFmSetup, kLargeFmBandShift, 2),
                             FromLanguage(kFmSection, "band", 3)));
    // The field is four bits at shift 4 but offers only two items, indexes 0 and 1.
    list.push_back(PlainList("fm_step", kFormFm, 1124, kFmSection,
                             Bits(kLargeFmSetup, kLargeFmStepShift, 4),
                             FixedItems({"100k", "50k"})));
    // Preset r starts at kLargeFmPresets + 4 * (r - 1); preset 3 starts at 0x1910. All six share
    // control 1002, so FindSettingByControl on it returns fm_preset_1.
    for (int r = 1; r <= kLargeFmPresetCount; ++r) {
        const std::string name = "fm_preset_" + std::to_string(r);
        SettingInfo preset = Base(name.c_str(), kFormFm, 1002, kFmSection);
        preset.kind = SettingKind::Frequency;
        preset.codec = SettingCodec::BroadcastFrequency;
        preset.field = Byte(kLargeFmPresets + 4 * (r - 1));
        for (int i = 0; i < 4; ++i)
            preset.owned.push_back({preset.field.offset + i, 0xFF});
        list.push_back(preset);
    }

    // On the channels form the large priority is a channel index chosen from the channels in use,
    // and it owns its whole byte.
    list.push_back(OddList("priority_channel", kFormChannels, 1057, kChannelSection,
                           SettingCodec::ChannelInUse, Byte(kPriorityChannelOffset),
                           SourceOnly(ItemSource::ChannelsInUse),
                           {{kPriorityChannelOffset, 0xFF}}));
    AddStun(list);
    return list;
}

} // namespace

// An index outside 0..4 gives an empty list, so every lookup then finds nothing.
std::vector<SettingInfo> ListSettings(int modelIndex) {
    if (modelIndex < 0 || modelIndex > kLastModelIndex)
        return {};
    return IsLargeModel(modelIndex) ? LargeSettings(modelIndex) : SmallSettings();
}

// Linear search by name over a freshly built list; the first match is returned.
std::optional<SettingInfo> FindSetting(int modelIndex, const std::string& name) {
    std::vector<SettingInfo> list = ListSettings(modelIndex);
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const SettingInfo& info) { return info.name == name; });
    if (it == list.end())
        return std::nullopt;
    return std::move(*it);
}

// Keeps the table's order among the settings of the form.
std::vector<SettingInfo> SettingsOfDialog(int modelIndex, int dialogId) {
    std::vector<SettingInfo> result;
    // The temporary list lives for the whole loop, so moving its elements out is allowed.
    for (SettingInfo& info : ListSettings(modelIndex)) {
        if (info.dialogId == dialogId)
            result.push_back(std::move(info));
    }
    return result;
}

// Returns the first setting whose form and control both match.
std::optional<SettingInfo> FindSettingByControl(int modelIndex, int dialogId, int controlId) {
    for (SettingInfo& info : ListSettings(modelIndex)) {
        if (info.dialogId == dialogId && info.controlId == controlId)
            return std::move(info);
    }
    return std::nullopt;
}

} // namespace torvak
