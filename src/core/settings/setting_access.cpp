/*
 * Implements the public get and set calls for radio-wide settings on top of list_codec and the
 * field codecs. SetSettingIndex, SetSettingNumber and SetSettingText parse and validate the value,
 * write it into a copy of the image, and then let MergeOwnedBits carry back only the bits the
 * setting writes, so a refused value leaves the image as it was. The describe helpers build the
 * allowed-values text that every refusal quotes. The PTT ID code rule and the FM limits also
 * depend on bits already stored in the image.
 */
#include "settings/setting_access.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

#include "radio/bit_field.h"
#include "radio/field_codecs.h"
#include "settings/fm_band_limits.h"
#include "settings/list_codec.h"
#include "settings/setting_items.h"
#include "settings/settings_layout.h"
#include "settings/settings_table.h"

namespace torvak {

namespace {

using namespace settings_layout;

constexpr int kHexCodeDigits = 8;
constexpr std::size_t kMaxListedItems = 24;
// Nine digits keep every parsed value below 1,000,000,000, so the later casts to int cannot
// overflow.
constexpr std::size_t kMaxNumberDigits = 9;

// A text of only blanks, tabs and line breaks trims to empty.
std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::string();
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// ASCII-only comparison; bytes outside A-Z are compared as they are.
bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    }
    return true;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsHexDigit(char c) {
    return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}
bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

/// A text of decimal digits only, as a number; nothing for anything else.
std::optional<long long> DecimalNumber(const std::string& text) {
    // Signs, blanks and more than nine digits are all refused: "+5" and "1234567890" give nothing.
    if (text.empty() || text.size() > kMaxNumberDigits)
        return std::nullopt;
    long long value = 0;
    for (char c : text) {
        if (!IsDigit(c))
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

/// "#N" as N.
std::optional<int> ItemReference(const std::string& text) {
    // A lone "#" or a text not starting with "#" is no reference, so the caller falls back to
    // matching item texts.
    if (text.size() < 2 || text[0] != '#')
        return std::nullopt;
    auto number = DecimalNumber(text.substr(1));
    if (!number)
        return std::nullopt;
    return static_cast<int>(*number);
}

bool Refuse(std::string* error, const std::string& message) {
    if (error)
        *error = message;
    return false;
}

bool RefuseValue(std::string* error, const SettingInfo& info, const std::string& value,
                 const std::string& allowed) {
    return Refuse(error,
                  info.name + ": \"" + value + "\" is not allowed; allowed values: " + allowed);
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

/// The bits a write of the setting may change. A key code of several digits runs on from the
/// key's nibble into the following nibbles, so a key owns as many nibbles as its longest code.
std::vector<OwnedBits> WrittenBits(XmlDocument& language, const SettingInfo& info) {
    // Only key settings with a nonzero selector get widened; all others write exactly their owned
    // bits.
    if (info.codec != SettingCodec::Key || info.selector == 0)
        return info.owned;
    std::size_t digits = 1;
    for (const SettingItem& item : KeyFunctionItems(language, info.items.section))
        digits = std::max(digits, item.code.size());
    std::vector<OwnedBits> bits;
    // Digits count nibbles from the high nibble of the field's byte. Example: a key in the low
    // nibble (shift 0) whose longest code has 3 digits owns digits 1, 2 and 3, that is mask 0x0F
    // of the offset and masks 0xF0 and 0x0F of the next byte.
    const int first = info.field.shift == 4 ? 0 : 1; // digit 0 is the high nibble
    for (std::size_t i = 0; i < digits; ++i) {
        const int digit = first + static_cast<int>(i);
        bits.push_back({info.field.offset + digit / 2,
                        static_cast<std::uint8_t>(digit % 2 == 0 ? 0xF0 : 0x0F)});
    }
    return bits;
}

/// Keeps every bit of `before` outside the bits the setting writes: a write never strays.
void MergeOwnedBits(Image& image, const Image& written, XmlDocument& language,
                    const SettingInfo& info) {
    for (const OwnedBits& own : WrittenBits(language, info)) {
        // Owned offsets outside the image are skipped rather than indexed.
        if (!InImage(own.offset))
            continue;
        const auto at = static_cast<std::size_t>(own.offset);
        image[at] = static_cast<std::uint8_t>((image[at] & ~own.mask) | (written[at] & own.mask));
    }
}

std::string DescribeItems(const std::vector<SettingItem>& items) {
    // Handled first so that items.size() - 1 below never wraps round for an empty list.
    if (items.empty())
        return "none (the list is empty)";
    std::string text;
    // Lists more than 24 items only by their first 24 texts and a count; 30 items end with ", ...
    // (30 items) (or #0 to #29)".
    for (std::size_t i = 0; i < items.size() && i < kMaxListedItems; ++i)
        text += (i ? ", " : "") + Quoted(items[i].text);
    if (items.size() > kMaxListedItems)
        text += ", ... (" + std::to_string(items.size()) + " items)";
    text += " (or #0 to #" + std::to_string(items.size() - 1) + ")";
    return text;
}

std::string DescribeNumber(XmlDocument& language, const NumberRule& rule) {
    std::string text;
    // Example: with an off value and a range of 5 to 600 in steps of 5, the text is the quoted off
    // text followed by "or 5 to 600 in steps of 5".
    if (rule.offValue)
        text = Quoted(OffText(language)) + " or ";
    return text + std::to_string(rule.minimum) + " to " + std::to_string(rule.maximum) +
           " in steps of " + std::to_string(rule.step);
}

std::string DescribeText(const TextRule& rule) {
    const std::string up = "up to " + std::to_string(rule.maxLength) + " ";
    switch (rule.chars) {
    case TextChars::HexDigits:
        return up + "hexadecimal digits (0-9, A-F)";
    case TextChars::MessageText:
        return up + "characters: digits, letters, \"+\", \"-\", \"*\"";
    case TextChars::Printable:
        break;
    }
    return up + "printable ASCII characters";
}

bool CharAllowed(TextChars chars, char c) {
    switch (chars) {
    case TextChars::HexDigits:
        return IsHexDigit(c);
    case TextChars::MessageText:
        return IsDigit(c) || IsLetter(c) || c == '+' || c == '-' || c == '*';
    case TextChars::Printable:
        break;
    }
    // Printable means space through tilde.
    return c >= 0x20 && c <= 0x7E;
}

bool TextFits(const TextRule& rule, const std::string& text) {
    // Length is counted in bytes and the text is not trimmed, so leading and trailing blanks count
    // and must be allowed characters.
    if (text.size() > static_cast<std::size_t>(rule.maxLength))
        return false;
    for (char c : text) {
        if (!CharAllowed(rule.chars, c))
            return false;
    }
    return true;
}

/// The text rule in force: a PTT ID code follows the code type bit.
TextRule EffectiveTextRule(const Image& image, const SettingInfo& info) {
    // With the hex code type, the code takes up to 8 hex digits in a field of kLargeCodeLength
    // bytes instead of the setting's own rule.
    if (info.codec == SettingCodec::PttIdCode && IsHexCodeType(image))
        return {kHexCodeDigits, kLargeCodeLength, TextChars::HexDigits};
    return info.text;
}

/// A limit in 10 Hz units as MHz with two decimals, the way broadcast frequencies are shown.
std::string FrequencyLimitText(std::int32_t value) {
    char buffer[32];
    // Two decimals by integer division: 7610000 gives 76 and 7610 % 100 = 10, so "76.10"; anything
    // finer than 10 kHz is dropped.
    std::snprintf(buffer, sizeof buffer, "%d.%02d", value / 100000, (value / 1000) % 100);
    return buffer;
}

std::string DescribeFrequency(const ModelLimits& limits) {
    return "empty (no frequency) or " + FrequencyLimitText(limits.fmLower) + " to " +
           FrequencyLimitText(limits.fmUpper) + " MHz";
}

/// A MHz text of digits with at most one decimal point.
bool LooksLikeMegahertz(const std::string& text) {
    // "76." and ".5" pass, while ".", "7.6.1" and "-76" fail: the text needs at least one digit
    // and at most one point.
    bool digit = false;
    bool point = false;
    for (char c : text) {
        if (IsDigit(c)) {
            digit = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digit;
}

/// The number a text stands for: the "off" text (or "off") gives 0 where the setting has it, and
/// so does an empty text, as an emptied edit means off in the view.
std::optional<long long> NumberOfText(XmlDocument& language, const SettingInfo& info,
                                      const std::string& text) {
    // Without an off value, an empty text parses as no number and is refused later.
    if (info.number.offValue && (text.empty() || EqualsIgnoringCase(text, OffText(language)) ||
                                 EqualsIgnoringCase(text, "off")))
        return 0;
    return DecimalNumber(text);
}

bool NumberAllowed(const NumberRule& rule, long long value) {
    // Zero passes only as off; otherwise the value must lie in range and on the step grid. With
    // minimum 5 and step 5, 15 passes and 17 fails.
    if (value == 0 && rule.offValue)
        return true;
    return value >= rule.minimum && value <= rule.maximum &&
           (value - rule.minimum) % rule.step == 0;
}

bool StoreText(Image& image, XmlDocument& language, int modelIndex, const SettingInfo& info,
               const std::string& rawValue, std::string* error) {
    switch (info.kind) {
    case SettingKind::List:
    case SettingKind::Check: {
        const std::string value = Trim(rawValue);
        // The items are built from the current image and language file, the same list
        // GetSettingIndex reads against.
        const std::vector<SettingItem> items = SettingListItems(image, language, modelIndex, info);
        int index = -1;
        // A "#N" reference wins over text matching; otherwise the first item whose text matches,
        // ignoring case, is taken.
        if (auto reference = ItemReference(value)) {
            index = *reference;
        } else {
            for (std::size_t i = 0; i < items.size() && index < 0; ++i) {
                if (EqualsIgnoringCase(items[i].text, value))
                    index = static_cast<int>(i);
            }
            // "0" and "1" apply to check boxes only when no item text matched them.
            if (index < 0 && info.kind == SettingKind::Check && (value == "0" || value == "1"))
                index = value == "1" ? 1 : 0;
        }
        if (index < 0 || index >= static_cast<int>(items.size()))
            return RefuseValue(error, info, rawValue, DescribeItems(items));
        return StoreListIndex(image, modelIndex, info, items, index, error);
    }
    case SettingKind::Number: {
        const std::string value = Trim(rawValue);
        auto number = NumberOfText(language, info, value);
        // Only the "off" text means off: a typed 0 would become the minimum in the view.
        const bool typedZero = number == 0 && DecimalNumber(value).has_value();
        if (!number || typedZero || !NumberAllowed(info.number, *number))
            return RefuseValue(error, info, rawValue, DescribeNumber(language, info.number));
        return SetSettingNumber(image, language, info, static_cast<int>(*number), error);
    }
    case SettingKind::Text: {
        const TextRule rule = EffectiveTextRule(image, info);
        if (!TextFits(rule, rawValue))
            return RefuseValue(error, info, rawValue, DescribeText(rule));
        if (info.codec == SettingCodec::PttIdCode && IsHexCodeType(image)) {
            // A hex code goes through the counted-digit encoding, which can still refuse a text
            // that passed the character check.
            if (!ParseCountedDigits(rawValue, image, info.field.offset))
                return RefuseValue(error, info, rawValue, DescribeText(rule));
            return true;
        }
        ParseTextField(rawValue, image, info.field.offset, rule.fieldLength);
        return true;
    }
    case SettingKind::Frequency: {
        const std::string value = Trim(rawValue);
        // The limits start from a default-built ModelLimits; only the FM bounds of the band stored
        // in the image come from the language file, and only when it has them.
        const ModelLimits limits = FmLimitsOfImage(image, language, ModelLimits{});
        if (value.empty()) {
            // An empty text stores kEmptyFrequency rather than being refused.
            WriteFrequencyField(image, info.field.offset, kEmptyFrequency);
            return true;
        }
        if (!LooksLikeMegahertz(value))
            return RefuseValue(error, info, rawValue, DescribeFrequency(limits));
        // The view rounds to the 50 kHz grid; a value that lands outside the band is refused
        // here rather than silently moved to the band edge.
        const std::int64_t rounded = (FrequencyTextValue(value) + 2500) / 5000 * 5000;
        FrequencyField field{};
        // rounded is the nearest multiple of 5000 with halves going up, so 7612600 gives 7615000
        // and 7612400 gives 7610000; both this range test and the parse must pass.
        if (rounded < limits.fmLower || rounded > limits.fmUpper ||
            !ParseBroadcastFrequency(value, limits, field))
            return RefuseValue(error, info, rawValue, DescribeFrequency(limits));
        WriteFrequencyField(image, info.field.offset, field);
        return true;
    }
    }
    // Reached only for a kind value outside the enumeration.
    return Refuse(error, info.name + ": unknown setting kind");
}

} // namespace

int GetSettingIndex(const Image& image, XmlDocument& language, int modelIndex,
                    const SettingInfo& info) {
    // Number, text and frequency settings have no list position.
    if (info.kind != SettingKind::List && info.kind != SettingKind::Check)
        return -1;
    return StoredListIndex(image, modelIndex, info,
                           SettingListItems(image, language, modelIndex, info));
}

bool SetSettingIndex(Image& image, XmlDocument& language, int modelIndex, const SettingInfo& info,
                     int index, std::string* error) {
    if (info.kind != SettingKind::List && info.kind != SettingKind::Check)
        return Refuse(error, info.name + ": not a list setting");
    const std::vector<SettingItem> items = SettingListItems(image, language, modelIndex, info);
    if (index < 0 || index >= static_cast<int>(items.size()))
        return RefuseValue(error, info, "#" + std::to_string(index), DescribeItems(items));
    // Writing into a copy means a refusal from StoreListIndex leaves the image untouched, and only
    // owned bits are merged back.
    Image written = image;
    if (!StoreListIndex(written, modelIndex, info, items, index, error))
        return false;
    MergeOwnedBits(image, written, language, info);
    return true;
}

int GetSettingNumber(const Image& image, const SettingInfo& info) {
    if (info.kind != SettingKind::Number)
        return 0;
    const int stored = FieldValue(image, info);
    // A stored 0 means off only where the setting has an off value; otherwise it is scaled like
    // any other value.
    if (stored == 0 && info.number.offValue)
        return 0;
    // Example with unit 15 and bias 1: stored 2 shows as (2 + 1) * 15 = 45.
    return (stored + info.number.bias) * info.number.unit;
}

bool SetSettingNumber(Image& image, XmlDocument& language, const SettingInfo& info, int value,
                      std::string* error) {
    if (info.kind != SettingKind::Number)
        return Refuse(error, info.name + ": not a number setting");
    if (!NumberAllowed(info.number, value))
        return RefuseValue(error, info, std::to_string(value),
                           DescribeNumber(language, info.number));
    // Inverse of GetSettingNumber: with unit 15 and bias 1, 45 stores 45 / 15 - 1 = 2, while 0
    // always stores 0.
    const int stored = value == 0 ? 0 : value / info.number.unit - info.number.bias;
    Image written = image;
    SetFieldValue(written, info, stored);
    MergeOwnedBits(image, written, language, info);
    return true;
}

std::string GetSettingText(const Image& image, XmlDocument& language, int modelIndex,
                           const SettingInfo& info) {
    switch (info.kind) {
    case SettingKind::List:
    case SettingKind::Check: {
        const std::vector<SettingItem> items = SettingListItems(image, language, modelIndex, info);
        const int index = StoredListIndex(image, modelIndex, info, items);
        // An index of -1 shows as an empty text.
        return index < 0 ? std::string() : items[static_cast<std::size_t>(index)].text;
    }
    case SettingKind::Number: {
        const int value = GetSettingNumber(image, info);
        if (value == 0 && info.number.offValue)
            return OffText(language);
        return std::to_string(value);
    }
    case SettingKind::Text:
        // Which encoding is read follows the type bit in the same image.
        if (info.codec == SettingCodec::PttIdCode && IsHexCodeType(image))
            return FormatCountedDigits(image, info.field.offset);
        return FormatTextField(image, info.field.offset, info.text.fieldLength);
    case SettingKind::Frequency:
        return FormatBroadcastFrequency(ReadFrequencyField(image, info.field.offset));
    }
    return std::string();
}

bool SetSettingText(Image& image, XmlDocument& language, int modelIndex, const SettingInfo& info,
                    const std::string& value, std::string* error) {
    Image written = image;
    // StoreText validates and writes into the copy; a refusal returns before the merge, leaving
    // the image as it was.
    if (!StoreText(written, language, modelIndex, info, value, error))
        return false;
    MergeOwnedBits(image, written, language, info);
    return true;
}

std::string DescribeAllowedValues(const Image& image, XmlDocument& language, int modelIndex,
                                  const SettingInfo& info) {
    switch (info.kind) {
    case SettingKind::List:
    case SettingKind::Check:
        return DescribeItems(SettingListItems(image, language, modelIndex, info));
    case SettingKind::Number:
        return DescribeNumber(language, info.number);
    case SettingKind::Text:
        return DescribeText(EffectiveTextRule(image, info));
    case SettingKind::Frequency:
        // Uses the same FM limits that the frequency write checks against.
        return DescribeFrequency(FmLimitsOfImage(image, language, ModelLimits{}));
    }
    return std::string();
}

bool SettingEnabled(const Image& image, int modelIndex, const SettingInfo& info) {
    // A setting with no enabling setting is always enabled.
    if (info.enabledBy.setting.empty())
        return true;
    const std::optional<SettingInfo> switching = FindSetting(modelIndex, info.enabledBy.setting);
    // A named switch that this model does not have counts as enabled; otherwise its raw bit group,
    // with no bias applied, must equal the required value.
    return !switching || FieldValue(image, *switching) == info.enabledBy.value;
}

bool SettingNeedsPassword(const Image& image, XmlDocument& language, const SettingInfo& info,
                          const std::string& value) {
    if (info.kind != SettingKind::Number || !info.number.passwordGated)
        return false;
    const std::string text = Trim(value);
    auto number = NumberOfText(language, info, text);
    // Values that StoreText would refuse, such as unparsable text or a typed 0, need no password.
    if (!number || (number == 0 && DecimalNumber(text)))
        return false;
    return NumberNeedsPassword(image, info, static_cast<int>(*number));
}

bool NumberNeedsPassword(const Image& image, const SettingInfo& info, int value) {
    if (info.kind != SettingKind::Number || !info.number.passwordGated ||
        !NumberAllowed(info.number, value) || value == GetSettingNumber(image, info))
        return false;
    // Example with freeMaximum 180: 210 and off need the password, while 120 does not.
    return value == 0 || value > info.number.freeMaximum;
}

bool SettingStoredEqual(const Image& a, const Image& b, const SettingInfo& info) {
    // The code type owns the code bytes only to empty them; its value is the one bit.
    const std::vector<OwnedBits> typeBit{
        {info.field.offset,
         static_cast<std::uint8_t>(((1u << info.field.width) - 1u) << info.field.shift)}};
    // Example: a one-bit type field at shift 3 gives the mask ((1 << 1) - 1) << 3 = 0x08.
    const std::vector<OwnedBits>& bits =
        info.codec == SettingCodec::PttIdType ? typeBit : info.owned;
    for (const OwnedBits& own : bits) {
        if (!InImage(own.offset))
            continue;
        const auto at = static_cast<std::size_t>(own.offset);
        if ((a[at] & own.mask) != (b[at] & own.mask))
            return false;
    }
    return true;
}

bool FixChannelReference(Image& image, XmlDocument& language, int modelIndex,
                         const SettingInfo& info) {
    if (info.codec != SettingCodec::PriorityChannelSmall &&
        info.codec != SettingCodec::ChannelInUse)
        return false;
    const std::vector<SettingItem> items = SettingListItems(image, language, modelIndex, info);
    const int stored = FieldValue(image, info);
    // A stored channel that matches any offered item is left alone.
    for (const SettingItem& item : items) {
        if (item.data == stored)
            return false;
    }
    const int replacement = items.empty() ? 0 : items.front().data;
    // The loop found no match, so this holds only for an empty list with 0 already stored.
    if (replacement == stored)
        return false;
    // Written straight into the image, with no copy or merge.
    SetFieldValue(image, info, replacement);
    return true;
}

bool SetBroadcastPreset(Image& image, XmlDocument& language, const SettingInfo& info,
                        const std::string& text, std::string* error) {
    if (info.kind != SettingKind::Frequency)
        return Refuse(error, info.name + ": not a broadcast frequency");
    const std::string value = Trim(text);
    const ModelLimits limits = FmLimitsOfImage(image, language, ModelLimits{});
    // Starts empty, so an empty text stores the empty frequency; unlike StoreText, no range test
    // on the rounded value is made before ParseBroadcastFrequency.
    FrequencyField field = kEmptyFrequency;
    if (!value.empty() &&
        (!LooksLikeMegahertz(value) || !ParseBroadcastFrequency(value, limits, field)))
        return RefuseValue(error, info, text, DescribeFrequency(limits));
    // Reached only after validation, so a refused text writes nothing.
    WriteFrequencyField(image, info.field.offset, field);
    return true;
}

ModelLimits FmLimitsOfImage(const Image& image, XmlDocument& language, const ModelLimits& base) {
    // Unlike ComputeImageLimits, this applies the stored band whatever the model.
    return WithFmBandLimits(base, language, StoredFmBand(image));
}

} // namespace torvak
