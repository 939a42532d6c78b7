#pragma once
// The description of one radio-wide setting: where it lives in the image, how
// it is shown (a choice list, a check box, a number, a text, a frequency) and
// where the items of its list come from. The settings views of the windowed
// program and the `get`/`set` commands of the command-line tool both work
// from these descriptions, so a field is described once.

#include <cstdint>
#include <string>
#include <vector>

namespace torvak {

/// How a setting is presented and edited.
enum class SettingKind {
    List,      ///< drop-down list: one of the items
    Check,     ///< check box: the items "off" and "on"
    Number,    ///< number edit with spin buttons (seconds, milliseconds)
    Text,      ///< single-line text edit
    Frequency, ///< broadcast frequency in MHz
};

/// How the value is stored. Plain settings are one bit group; the others are written out by
/// hand beside the table because they span several fields or depend on other bits.
enum class SettingCodec {
    Plain,                ///< bit group = item index + bias (lists, check boxes)
    Number,               ///< bit group = shown value / unit - bias
    Text,                 ///< text field padded with 0xFF
    BroadcastFrequency,   ///< 4-byte broadcast frequency field, high byte first
    Key,                  ///< key function: item attribute "data" through a key-setting selector
    VoiceSmall,           ///< 1 KB voice prompts: on bit 7 and variant bit 5 of one byte
    VoiceLarge,           ///< 8 KB voice prompts: two bits, 0 off and 3 on
    BatterySaveSmall,     ///< 1 KB: enable bit plus a ratio byte
    BatterySaveLarge,     ///< 8 KB: enable bit plus a two-bit ratio code in another byte
    PriorityChannelSmall, ///< 1 KB: channel number - 1 of a channel that has a record
    ChannelInUse,         ///< 8 KB: channel index of a channel in use, 0xFF = none
    PttIdType,            ///< 8 KB: code type bit; a change clears both codes
    PttIdCode,            ///< 8 KB: BOT or EOT code, text or counted hex digits by the type bit
};

/// Where the items of a list come from.
enum class ItemSource {
    None,           ///< not a list
    Fixed,          ///< the texts of `items.texts` (part of the form)
    Language,       ///< ChoiceListTexts(section, prefix, lastNumber) of the language document
    OffThenFixed,   ///< the text DLGS/on_0, then `items.texts`
    KeySection,     ///< the "item" elements of a section; attribute "data" is the stored code
    ChannelRecords, ///< 1 KB channels whose record holds a frequency, up to CHINFO/chnum
    ChannelsInUse,  ///< DLGS/s_none, then the 8 KB channels 1..255 whose in-use bit is set
};

/// A group of bits inside one byte of the image (bit 0 = least significant).
struct BitGroup {
    int offset = 0;
    int shift = 0;
    int width = 8;
};

/// Bits of one image byte that a setting may change.
struct OwnedBits {
    int offset = 0;
    std::uint8_t mask = 0;
};

/// The items of a list setting.
struct ItemRule {
    ItemSource source = ItemSource::None;
    std::string section;            ///< language section (Language, KeySection)
    std::string prefix;             ///< key prefix (Language)
    int lastNumber = 0;             ///< items prefix_0 .. prefix_lastNumber (Language)
    std::vector<std::string> texts; ///< fixed texts (Fixed, OffThenFixed)
};

/// The range of a number setting. Shown value = (stored + bias) * unit.
struct NumberRule {
    int unit = 1;
    int bias = 0;
    int minimum = 0;
    int maximum = 0;
    int step = 1;
    bool offValue = false; ///< stored 0 means "off", shown as the text DLGS/on_0
    /// Highest value that needs no frequency password; "off" needs it too when this is set.
    int freeMaximum = 0;
    bool passwordGated = false;
};

/// Characters a text setting takes.
enum class TextChars {
    Printable,   ///< printable ASCII
    HexDigits,   ///< 0-9, A-F, a-f
    MessageText, ///< 0-9, A-Z, a-z, "+", "-", "*"
};

/// The rules of a text setting.
struct TextRule {
    int maxLength = 0;   ///< characters the edit takes
    int fieldLength = 0; ///< bytes of the field (the rest is padded with 0xFF)
    TextChars chars = TextChars::Printable;
};

/// A control that the view greys unless another setting of its form holds one value.
struct EnableRule {
    std::string setting; ///< name of the switching setting; empty = always enabled
    int value = 0;       ///< the switching setting's stored field value that enables this one
};

/// One radio-wide setting of a model.
struct SettingInfo {
    std::string name;           ///< stable lower-case name ("squelch", "tot", "key2_short")
    int dialogId = 0;           ///< form that edits it (312, 344, 313, 314, 346, 343, 310, 349)
    int controlId = 0;          ///< control of that form
    std::string captionSection; ///< language section holding "id_<controlId>" and the form texts
    SettingKind kind = SettingKind::List;
    SettingCodec codec = SettingCodec::Plain;
    BitGroup field;   ///< the main field (first byte of multi-byte fields)
    int bias = 0;     ///< Plain: stored value = item index + bias
    int selector = 0; ///< Key: key-setting selector 0..4
    ItemRule items;
    NumberRule number;
    TextRule text;
    std::vector<OwnedBits> owned; ///< every bit a write of this setting may change
    EnableRule enabledBy;         ///< when the view shows the control greyed
};

/// One item of a list setting as the list shows it.
struct SettingItem {
    std::string text; ///< the item text
    int data = 0;     ///< the stored value the item stands for (item index for most lists)
    std::string code; ///< KeySection: the attribute "data" of the item
};

} // namespace torvak
