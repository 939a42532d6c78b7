/*
 * Turns channels and alignment values into lists of owned image bits and readable text fields, and
 * writes text back into only those bits. ChannelOwnedBits and AlignmentOwnedBits say which bits a
 * field owns; AddOwnedBits, MergeOwnedBits and OwnedBitsEqual combine and compare images over such
 * lists, and OwnedBytesText and ApplyOwnedBytesText carry the bits as "ADDR=HH" words.
 * ChannelTextFields reads a channel through CChannel. ApplyChannelTextFields edits a local copy of
 * the channel, rebuilds it into a scratch image and merges back only the owned bits, so a rejected
 * field leaves the caller's image as it was.
 */
#include "exchange/image_text_fields.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <sstream>

#include "radio/channel.h"
#include "radio/channel_records.h"
#include "radio/field_codecs.h"
#include "testmode/alignment_map.h"
#include "util/number_reader.h"

namespace torvak {

namespace {

constexpr int kWideIndex = 1;      ///< "W/N" list index of wide
constexpr int kHighPowerIndex = 1; ///< "TX Power" list index of high

// Upper-case hex, zero-padded to `digits`: Hex(0x1885, 4) gives "1885" and Hex(5, 2) gives "05".
std::string Hex(unsigned value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

std::string Lower(std::string text) {
    // The cast to unsigned char keeps bytes above 0x7F from reaching tolower as negative values.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

/// Owned bits merged by offset, in address order.
std::map<int, std::uint8_t> ByOffset(const std::vector<OwnedBits>& owned) {
    // Offsets outside the image are dropped, and entries for the same byte OR together: {0x10,
    // 0x0F} and {0x10, 0xF0} give 0x10 -> 0xFF. std::map keeps the keys in address order.
    std::map<int, std::uint8_t> bytes;
    for (const OwnedBits& bits : owned) {
        if (bits.offset >= 0 && bits.offset < static_cast<int>(kImageSize))
            bytes[bits.offset] |= bits.mask;
    }
    return bytes;
}

void AddBytes(std::vector<OwnedBits>& owned, int offset, int count, std::uint8_t mask = 0xFF) {
    for (int i = 0; i < count; ++i)
        owned.push_back({offset + i, mask});
}

/// An on/off field; nothing for another text.
std::optional<bool> OnOff(const std::string& text) {
    const std::string word = Lower(text);
    if (word == "on")
        return true;
    if (word == "off")
        return false;
    return std::nullopt;
}

const char* OnOffText(bool on) {
    return on ? "on" : "off";
}

/// Sets one field of the channel from its text; false with `error` set when the text is not
/// one the field takes.
bool SetChannelField(CChannel& channel, bool large, const std::string& key,
                     const std::string& value, const ModelLimits& limits, std::string& error) {
    // Returns false, so callers can write `return refuse(...)` or `set || refuse(...)`.
    const auto refuse = [&](const std::string& allowed) {
        error = "\"" + value + "\" is not " + allowed;
        return false;
    };
    const auto inBand = [&](const std::string& text) {
        const std::int64_t v = FrequencyTextValue(text);
        return v >= limits.bandLower && v <= limits.bandUpper;
    };
    // The band text appears in every frequency error, e.g. "a frequency in MHz (lower..upper
    // MHz)".
    const std::string band =
        FrequencyValueText(limits.bandLower) + ".." + FrequencyValueText(limits.bandUpper) + " MHz";
    if (key == "rx" || key == "tx") {
        // Only tx can be cleared. An empty value or "off" in any case becomes SetTxText(""); rx
        // has no such case.
        if (key == "tx" && (value.empty() || Lower(value) == "off"))
            return channel.SetTxText("") || refuse("a frequency");
        // Only digits and dots may reach ReadScaledDecimal, so signs, spaces and exponents are
        // refused first. The band check runs only on text that passed both tests.
        const bool digits =
            !value.empty() && value.find_first_not_of("0123456789.") == std::string::npos;
        if (!digits || !ReadScaledDecimal(value, 5, 99999999))
            return refuse("a frequency in MHz (" + band + ")");
        if (!inBand(value))
            return refuse("inside the band " + band);
        // The setter can still refuse text that passed both checks; that case is reported as not a
        // frequency.
        const bool set = key == "rx" ? channel.SetRxText(value) : channel.SetTxText(value);
        return set || refuse("a frequency in MHz (" + band + ")");
    }
    if (key == "decode" || key == "encode") {
        // "off" in any case means no tone and is stored as the empty text.
        const std::string text = Lower(value) == "off" ? std::string() : value;
        if (key == "decode")
            channel.SetDecodeToneText(text, limits);
        else
            channel.SetEncodeToneText(text, limits);
        const std::string stored =
            key == "decode" ? channel.DecodeToneText() : channel.EncodeToneText();
        // The tone is set, then read back. A value the channel cannot hold reads back differently
        // and is refused; a difference only in letter case is accepted. Only the local copy of the
        // channel has changed at this point.
        if (Lower(stored) != Lower(text))
            return refuse("a tone of this radio (\"\" for none, CTCSS like 88.5, DCS like "
                          "D023N or D754I)");
        return true;
    }
    if (key == "power" || key == "bandwidth") {
        const std::string word = Lower(value);
        const bool power = key == "power";
        const char* on = power ? "high" : "wide";
        const char* off = power ? "low" : "narrow";
        if (word != on && word != off)
            return refuse(std::string("one of ") + on + ", " + off);
        if (power)
            channel.SetPower(word == on ? kHighPowerIndex : 1 - kHighPowerIndex);
        else
            channel.SetBandwidth(word == on ? kWideIndex : 1 - kWideIndex);
        return true;
    }
    if (key == "bcl") {
        // The bcl range depends on the family: 0..2 on large models, 0..3 on the others.
        const int highest = large ? 2 : 3;
        std::optional<std::int64_t> index = ReadInteger(value, 0, highest);
        if (!index)
            return refuse("a number 0.." + std::to_string(highest));
        channel.SetBcl(static_cast<int>(*index));
        return true;
    }
    // On models that are not large, scrambler_number and name fall through to the unknown-field
    // error.
    if (key == "scrambler_number" && large) {
        std::optional<std::int64_t> number = ReadInteger(value, 1, 8);
        if (!number)
            return refuse("a number 1..8");
        channel.SetScramblerNumber(static_cast<int>(*number));
        return true;
    }
    if (key == "name" && large) {
        // The name is checked by a round trip. A copy with this name and an RX frequency is
        // rebuilt into a 0xFF-filled scratch image as model 3 channel 1, then read back. A name
        // that the stored form changes or cuts reads back different and is refused.
        CChannel named = channel;
        named.SetName(value);
        Image probe;
        probe.fill(0xFF);
        named.SetRxText("446.00000");
        named.Rebuild(probe, 3, 1);
        if (CChannel::Read(probe, 3, 1).Name() != value)
            return refuse("a name of at most " + std::to_string(kChannelNameLength) +
                          " characters the radio can show");
        channel.SetName(value);
        return true;
    }
    // On models that are not large, only scan and compander are on/off keys; ptt_id, scrambler and
    // revert become unknown fields.
    const std::vector<std::string> switches =
        large ? std::vector<std::string>{"scan", "compander", "ptt_id", "scrambler", "revert"}
              : std::vector<std::string>{"scan", "compander"};
    if (std::find(switches.begin(), switches.end(), key) != switches.end()) {
        std::optional<bool> on = OnOff(value);
        if (!on)
            return refuse("on or off");
        if (key == "scan")
            channel.SetScanAdd(*on);
        else if (key == "compander")
            channel.SetCompander(*on);
        else if (key == "ptt_id")
            channel.SetPttId(*on);
        else if (key == "scrambler")
            channel.SetScrambler(*on);
        else
            channel.SetRevert(*on);
        return true;
    }
    // The list of allowed keys in the error matches the family, so it names only fields the model
    // has.
    error = std::string("unknown channel field (") +
            (large ? "rx, tx, decode, encode, power, bandwidth, bcl, scan, compander, name, "
                     "ptt_id, scrambler, scrambler_number, revert"
                   : "rx, tx, decode, encode, power, bandwidth, bcl, scan, compander") +
            ")";
    return false;
}

} // namespace

void AddOwnedBits(ImageMask& mask, const std::vector<OwnedBits>& owned) {
    // ORed in, so several fields can mark bits of the same byte; offsets outside the image are
    // skipped.
    for (const OwnedBits& bits : owned) {
        if (bits.offset >= 0 && bits.offset < static_cast<int>(kImageSize))
            mask[static_cast<std::size_t>(bits.offset)] |= bits.mask;
    }
}

void MergeOwnedBits(Image& to, const Image& from, const std::vector<OwnedBits>& owned) {
    for (const OwnedBits& bits : owned) {
        if (bits.offset < 0 || bits.offset >= static_cast<int>(kImageSize))
            continue;
        const std::size_t i = static_cast<std::size_t>(bits.offset);
        // Only the masked bits come from `from`: to 0xAB, from 0x05, mask 0x3F gives (0xAB & 0xC0)
        // | (0x05 & 0x3F) = 0x85.
        to[i] = static_cast<std::uint8_t>((to[i] & ~bits.mask) | (from[i] & bits.mask));
    }
}

bool OwnedBitsEqual(const Image& a, const Image& b, const std::vector<OwnedBits>& owned) {
    // Bits outside each mask are ignored; an empty list compares equal.
    for (const OwnedBits& bits : owned) {
        if (bits.offset < 0 || bits.offset >= static_cast<int>(kImageSize))
            continue;
        const std::size_t i = static_cast<std::size_t>(bits.offset);
        if ((a[i] & bits.mask) != (b[i] & bits.mask))
            return false;
    }
    return true;
}

std::string OwnedBytesText(const Image& image, const std::vector<OwnedBits>& owned) {
    std::string text;
    // One word per distinct byte in address order. The whole byte is written even when only some
    // of its bits are owned; an empty list gives "".
    for (const auto& [offset, mask] : ByOffset(owned)) {
        (void)mask;
        text += (text.empty() ? "" : " ") + Hex(static_cast<unsigned>(offset), 4) + "=" +
                Hex(image[static_cast<std::size_t>(offset)], 2);
    }
    return text;
}

bool ApplyOwnedBytesText(const std::string& text, const std::vector<OwnedBits>& owned, Image& image,
                         std::string& error) {
    const std::map<int, std::uint8_t> bytes = ByOffset(owned);
    std::map<int, std::uint8_t> given;
    std::istringstream words(text);
    std::string word;
    // Words are split on whitespace, so any spacing or line breaks between pairs are accepted.
    while (words >> word) {
        const std::size_t equals = word.find('=');
        std::optional<std::uint64_t> offset =
            equals == std::string::npos ? std::nullopt
                                        : ReadUnsigned(word.substr(0, equals), 16, kImageSize - 1);
        std::optional<std::uint64_t> value = equals == std::string::npos
                                                 ? std::nullopt
                                                 : ReadUnsigned(word.substr(equals + 1), 16, 255);
        // The value may have at most two hex digits after '=': "1885=005" is refused even though
        // it parses to 5. The address must be at most kImageSize - 1.
        if (!offset || !value || word.size() - equals - 1 > 2) {
            error = "\"" + word + "\" is not ADDR=HH (hex address and byte)";
            return false;
        }
        const int at = static_cast<int>(*offset);
        if (bytes.count(at) == 0) {
            error = "byte " + Hex(static_cast<unsigned>(at), 4) + " does not belong to this field";
            return false;
        }
        // Each address may appear once; a repeat is refused rather than overwritten.
        if (!given.emplace(at, static_cast<std::uint8_t>(*value)).second) {
            error = "byte " + Hex(static_cast<unsigned>(at), 4) + " is given twice";
            return false;
        }
    }
    // Every given address is owned and unique, so a smaller count means some owned byte was not
    // named. The error lists them all.
    if (given.size() != bytes.size()) {
        std::string missing;
        for (const auto& [offset, mask] : bytes) {
            (void)mask;
            if (given.count(offset) == 0)
                missing += (missing.empty() ? "" : " ") + Hex(static_cast<unsigned>(offset), 4);
        }
        error = "bytes missing: " + missing;
        return false;
    }
    // Writing starts only after every word has passed, so an error leaves the image untouched.
    // Only masked bits are taken: mask 0x3F with value 0xFF changes just the low six bits.
    for (const auto& [offset, value] : given) {
        const std::size_t i = static_cast<std::size_t>(offset);
        const std::uint8_t mask = bytes.at(offset);
        image[i] = static_cast<std::uint8_t>((image[i] & ~mask) | (value & mask));
    }
    return true;
}

std::vector<OwnedBits> ChannelOwnedBits(int modelIndex, int number) {
    std::vector<OwnedBits> owned;
    const int record = ChannelRecordOffset(modelIndex, number);
    // An offset below zero means the channel is outside the layout. ApplyChannelTextFields reports
    // the resulting empty list as a channel that does not exist.
    if (record < 0)
        return owned;
    AddBytes(owned, record, kRecordFlags);
    // Flag bits the channel editors use; the others stay with the image's unowned bytes.
    owned.push_back({record + kRecordFlags, 0x3F});
    // Large models also own bits 0xF1 of the second flags byte, the name bytes and one bit in each
    // bitmap. Channel 10 gives index 9, so byte +1 with bit 0x02 in both the in-use and scan-add
    // tables.
    if (IsLargeModel(modelIndex)) {
        owned.push_back({record + kRecordFlagsB, 0xF1});
        AddBytes(owned, ChannelNameOffset(number), kChannelNameLength);
        const int index = number - 1;
        const std::uint8_t bit = static_cast<std::uint8_t>(1u << (index % 8));
        owned.push_back({kChannelInUseOffset + index / 8, bit});
        owned.push_back({kScanAddOffset + index / 8, bit});
    }
    return owned;
}

TextFields ChannelTextFields(const Image& image, int modelIndex, int number) {
    const CChannel channel = CChannel::Read(image, modelIndex, number);
    // A channel not in use yields no fields at all, not fields with default values.
    if (!channel.InUse())
        return {};
    const std::string tx = channel.TxText();
    TextFields fields = {
        {"rx", channel.RxText()},
        {"tx", tx.empty() ? "off" : tx},
        {"decode", channel.DecodeToneText()},
        {"encode", channel.EncodeToneText()},
        {"power", channel.Power() == kHighPowerIndex ? "high" : "low"},
        {"bandwidth", channel.Bandwidth() == kWideIndex ? "wide" : "narrow"},
        {"bcl", std::to_string(channel.Bcl())},
        {"scan", OnOffText(channel.ScanAdd())},
        {"compander", OnOffText(channel.Compander())},
    };
    if (IsLargeModel(modelIndex)) {
        fields.emplace_back("name", channel.Name());
        fields.emplace_back("ptt_id", OnOffText(channel.PttId()));
        fields.emplace_back("scrambler", OnOffText(channel.Scrambler()));
        fields.emplace_back("scrambler_number", std::to_string(channel.ScramblerNumber()));
        fields.emplace_back("revert", OnOffText(channel.Revert()));
    }
    return fields;
}

bool ApplyChannelTextFields(const TextFields& fields, bool empty, Image& image, int modelIndex,
                            int number, const ModelLimits& limits, std::string& key,
                            std::string& error) {
    // The owned bits are computed first, so a channel outside the layout is refused before any
    // field is read.
    const std::vector<OwnedBits> owned = ChannelOwnedBits(modelIndex, number);
    if (owned.empty()) {
        key = "number";
        error = "channel " + std::to_string(number) + " does not exist on this model";
        return false;
    }
    // `empty` starts from a default CChannel and drops every stored value. Otherwise the fields
    // change the channel as read from the image.
    CChannel channel = empty ? CChannel{} : CChannel::Read(image, modelIndex, number);
    const bool large = IsLargeModel(modelIndex);
    for (const auto& [name, value] : fields) {
        // The first bad field stops the loop and is named in `key`. Only the local copy has
        // changed, so the image is still as it was.
        if (!SetChannelField(channel, large, name, value, limits, error)) {
            key = name;
            return false;
        }
    }
    // After all fields are applied, a channel that is not in use is refused unless clearing was
    // asked for. For example, giving only tx for an empty channel ends here.
    if (!empty && !channel.InUse()) {
        key = "rx";
        error = "a channel in use needs an RX frequency (write empty: true to clear it)";
        return false;
    }
    // Rebuild writes into a copy, and only the owned bits are merged back. Bits Rebuild may touch
    // outside them, such as flag bits 0xC0, keep the image's values.
    Image written = image;
    channel.Rebuild(written, modelIndex, number);
    MergeOwnedBits(image, written, owned);
    return true;
}

std::vector<OwnedBits> AlignmentOwnedBits(int modelIndex) {
    std::vector<OwnedBits> owned;
    // The byte ranges depend on the family. Large models have squelch points, a 4-byte frequency
    // word and the power table; the others have the power table, the serial number and the 4-byte
    // frequency word.
    if (IsLargeModel(modelIndex)) {
        AddBytes(owned, kLargeSquelchOffset, kLargeSquelchPoints);
        AddBytes(owned, kLargeFreqAdjOffset, 4);
        AddBytes(owned, kLargeLowPowerOffset, 2 * kAlignPoints);
    } else {
        AddBytes(owned, kSmallLowPowerOffset, 2 * kAlignPoints);
        AddBytes(owned, kSmallSerialOffset, kSmallSerialBytes);
        AddBytes(owned, kSmallFreqAdjOffset, 4);
    }
    return owned;
}

} // namespace torvak
