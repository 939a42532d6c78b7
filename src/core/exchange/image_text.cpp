/*
 * Converts a radio image and its file header to a YAML text form and back. CImageTextLayout works
 * out which bits of each image byte belong to settings, channels and alignment. CImageTextWriter
 * writes those fields as readable values, or as raw bytes when a value would not load back to the
 * same bits, and writes the leftover bits in an unowned section. DumpImageText writes the text,
 * loads it over a bit-inverted copy and marks any field that did not survive as raw, repeating
 * until the text reproduces the image. CImageTextReader applies a parsed document in a fixed
 * order, unowned bytes first, and LoadOver commits the result only when every section was
 * accepted.
 */
#include "exchange/image_text.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <set>
#include <yaml-cpp/yaml.h>

#include "exchange/image_text_fields.h"
#include "radio/band_range.h"
#include "radio/channel_records.h"
#include "settings/setting_access.h"
#include "settings/settings_table.h"
#include "testmode/alignment_map.h"
#include "util/number_reader.h"

namespace torvak {

namespace {

// Unowned bytes that do not form a long run are written at most this many to an entry.
constexpr int kHexBytesPerLine = 16;
/// A run of one byte value at least this long is written as "FF*2048".
constexpr int kShortestRun = 16;

// Every key allowed at the top of the text; Read refuses any other, including a key that is not a
// scalar.
const char* const kTopKeys[] = {"format",   "model",          "header",    "settings",
                                "channels", "empty_channels", "alignment", "unowned"};

// Upper-case hex padded with zeros to `digits` places: Hex(10, 2) gives "0A" and Hex(0x1F0, 4)
// gives "01F0"; a wider value is written in full.
std::string Hex(unsigned value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

/// A double-quoted YAML scalar: backslash, quote and control characters escaped.
std::string Quote(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (u < 0x20 || u == 0x7F) {
            // Control bytes use YAML's \xHH escape, so a tab becomes \x09 and loads back as a tab;
            // bytes 0x80 and above pass through untouched, and values written as readable text
            // have passed IsPlainUtf8 first.
            quoted += "\\x" + Hex(u, 2);
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

/// True for text a YAML document can carry unchanged (well-formed UTF-8, no NUL).
bool IsPlainUtf8(const std::string& text) {
    // Walks one character at a time: the lead byte gives how many continuation bytes follow, and
    // each of those must have the form 10xxxxxx.
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        int extra = 0;
        if (c == 0)
            return false;
        // Lead bytes C0 and C1 (which could only start overlong two-byte forms), F5 and above, and
        // stray continuation bytes 80..BF all fall to the final else and are refused.
        if (c < 0x80)
            extra = 0;
        else if ((c & 0xE0) == 0xC0 && c >= 0xC2)
            extra = 1;
        else if ((c & 0xF0) == 0xE0)
            extra = 2;
        else if ((c & 0xF8) == 0xF0 && c <= 0xF4)
            extra = 3;
        else
            return false;
        // A sequence cut off by the end of the text is refused: for a text holding only the byte
        // C3, i + 1 equals the size.
        if (i + static_cast<std::size_t>(extra) >= text.size())
            return false;
        for (int k = 1; k <= extra; ++k) {
            if ((static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0xC0) != 0x80)
                return false;
        }
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

// Bytes as spaced upper-case hex pairs: {0x00, 0x1F} gives "00 1F"; a count of zero gives an empty
// text.
std::string HexBytes(const std::uint8_t* bytes, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += (i == 0 ? "" : " ") + Hex(bytes[i], 2);
    return text;
}

/// Which named fields the text writes as bytes instead of readable values.
struct RawChoice {
    // When set, every setting and channel is written raw, whatever the two sets hold.
    bool all = false;
    // Settings by name and channels by number that DumpImageText found not to load back as
    // readable values.
    std::set<std::string> settings;
    std::set<int> channels;
};

/// What a text form is made from: the model's fields and the bits they own.
class CImageTextLayout {
public:
    // The channel count and the band limits come from the image itself, so two images of one model
    // can have different layouts; the reader therefore builds its layout only after the unowned
    // bytes are in place.
    CImageTextLayout(const Image& image, int modelIndex, XmlDocument& language,
                     const ModelLimits& limits)
        : m_modelIndex(modelIndex), m_settings(ListSettings(modelIndex)),
          m_channelCount(ChannelCount(image, modelIndex, language)),
          m_limits(WithImageBand(image, modelIndex, language, limits)) {
        // Each byte's mask collects the bits claimed by the settings, by channels 1 up to the
        // image's count and by the alignment values; a byte whose mask is 0xFF is fully named.
        m_owned.fill(0);
        for (const SettingInfo& info : m_settings)
            AddOwnedBits(m_owned, info.owned);
        for (int n = 1; n <= m_channelCount; ++n)
            AddOwnedBits(m_owned, ChannelOwnedBits(modelIndex, n));
        AddOwnedBits(m_owned, AlignmentOwnedBits(modelIndex));
    }

    const std::vector<SettingInfo>& Settings() const { return m_settings; }
    int ChannelCountOfImage() const { return m_channelCount; }
    const ModelLimits& Limits() const { return m_limits; }
    /// True when no named field owns every bit of the byte.
    bool Unowned(std::size_t offset) const { return m_owned[offset] != 0xFF; }
    /// The bits of the byte that named fields own.
    std::uint8_t OwnedMask(std::size_t offset) const { return m_owned[offset]; }

private:
    int m_modelIndex;
    std::vector<SettingInfo> m_settings;
    int m_channelCount;
    ModelLimits m_limits;
    // One mask per image byte, indexed by offset, filled by the constructor.
    ImageMask m_owned{};
};

/// Writes the text form of one image with a given choice of raw fields.
class CImageTextWriter {
public:
    // Holds references only, so the header, image, language and layout must outlive the writer;
    // Write reads the image afresh each call, so one writer serves several raw choices.
    CImageTextWriter(const FileHeader& header, const Image& image, int modelIndex,
                     XmlDocument& language, const CImageTextLayout& layout)
        : m_header(header), m_image(image), m_model(modelIndex), m_language(language),
          m_layout(layout) {}

    // Clears the text first so that repeated calls, as DumpImageText makes with a growing raw
    // choice, each start from nothing; sections follow the order of kTopKeys.
    std::string Write(const RawChoice& raw) {
        m_text.clear();
        m_text += "# Torvak CPS radio configuration, text form of a .dat file "
                  "(docs/text-format.md).\n";
        m_text += "format: " + std::to_string(kImageTextFormat) + "\n";
        m_text += "model: " + std::to_string(m_model) + "\n";
        // Only header bytes 26..30 and 32..47 are written; on load the reader stamps the magic and
        // the model byte itself, and the other header bytes keep whatever the header being loaded
        // over held.
        m_text += "header:\n  bytes_26_30: " + Quote(HexBytes(m_header.data() + 26, 5)) + "\n";
        m_text += "  bytes_32_47: " + Quote(HexBytes(m_header.data() + 32, 16)) + "\n";
        WriteSettings(raw);
        WriteChannels(raw);
        WriteAlignment();
        WriteUnowned();
        return m_text;
    }

    /// True when the setting's value, written back, gives its bits.
    bool SettingReadsBack(const SettingInfo& info) const {
        // Text that is not plain UTF-8 cannot go into YAML unchanged, so such a setting fails here
        // and is written raw; an empty text is let through to the round trip.
        const std::string text = GetSettingText(m_image, m_language, m_model, info);
        if (!IsPlainUtf8(text) && !text.empty())
            return false;
        Image written = m_image;
        std::string error;
        // Writes the text into a copy of the image and compares only the setting's owned bits, so
        // a value that does not restore exactly those bits is caught.
        return SetSettingText(written, m_language, m_model, info, text, &error) &&
               OwnedBitsEqual(written, m_image, info.owned);
    }

    // The same test for a channel: every field text must be plain UTF-8, and applying the fields
    // to a copy must give back the channel's owned bits; an empty field list is applied as an
    // empty channel.
    bool ChannelReadsBack(int number, const TextFields& fields) const {
        for (const auto& [key, value] : fields) {
            (void)key;
            if (!IsPlainUtf8(value) && !value.empty())
                return false;
        }
        Image written = m_image;
        std::string key;
        std::string error;
        return ApplyChannelTextFields(fields, fields.empty(), written, m_model, number,
                                      m_layout.Limits(), key, error) &&
               OwnedBitsEqual(written, m_image, ChannelOwnedBits(m_model, number));
    }

private:
    // Each setting is written as a quoted value, or as {raw: ...} when raw.all is set, when
    // DumpImageText marked it by name, or when its value does not read back.
    void WriteSettings(const RawChoice& raw) {
        m_text += "settings:\n";
        for (const SettingInfo& info : m_layout.Settings()) {
            m_text += "  " + info.name + ": ";
            if (raw.all || raw.settings.count(info.name) != 0 || !SettingReadsBack(info)) {
                // The bytes hold more than the value shows (or nothing it can show); the value
                // goes beside them as a comment, for the reader.
                const std::string shown = GetSettingText(m_image, m_language, m_model, info);
                m_text += "{raw: " + Quote(OwnedBytesText(m_image, info.owned)) + "}";
                if (!shown.empty() && IsPlainUtf8(shown))
                    m_text += "  # shown as " + Quote(shown);
                m_text += "\n";
            } else
                m_text += Quote(GetSettingText(m_image, m_language, m_model, info)) + "\n";
        }
    }

    // Channels that read back exactly with no fields are gathered into runs for empty_channels
    // instead of being listed: with channels 3, 5, 6 and 7 empty the key reads "3, 5-7". Every
    // other channel is listed, with its fields when they read back and as raw bytes when not.
    void WriteChannels(const RawChoice& raw) {
        std::string listed;
        std::vector<std::pair<int, int>> empties; // runs of exact empty channels
        for (int n = 1; n <= m_layout.ChannelCountOfImage(); ++n) {
            const TextFields fields = ChannelTextFields(m_image, m_model, n);
            const bool exact =
                !raw.all && raw.channels.count(n) == 0 && ChannelReadsBack(n, fields);
            if (exact && fields.empty()) {
                // Extends the last run when this channel directly follows it, else starts a new
                // run of one channel.
                if (!empties.empty() && empties.back().second == n - 1)
                    empties.back().second = n;
                else
                    empties.emplace_back(n, n);
                continue;
            }
            listed += "  - {number: " + std::to_string(n);
            if (!exact) {
                listed += ", raw: " + Quote(OwnedBytesText(m_image, ChannelOwnedBits(m_model, n)));
            } else {
                for (const auto& [key, value] : fields)
                    listed += ", " + key + ": " + Quote(value);
            }
            listed += "}\n";
        }
        // An empty list is still written as [] so the key is present; empty_channels is always
        // written, as "" when no channel is empty.
        m_text += listed.empty() ? "channels: []\n" : "channels:\n" + listed;
        std::string runs;
        for (const auto& [first, last] : empties) {
            runs += (runs.empty() ? "" : ", ") + std::to_string(first);
            if (last != first)
                runs += "-" + std::to_string(last);
        }
        m_text += "empty_channels: " + Quote(runs) + "\n";
    }

    // Two bytes read little-endian: bytes 0x34, 0x12 give 4660, and ReadAlignment stores a value
    // back the same way.
    std::string Word(int offset) const {
        const unsigned value = m_image[static_cast<std::size_t>(offset)] |
                               (m_image[static_cast<std::size_t>(offset) + 1] << 8);
        return std::to_string(value);
    }

    // `count` bytes from `offset` as a YAML flow list of decimals, such as [12, 200, 255].
    std::string Points(int offset, int count) const {
        std::string text = "[";
        for (int i = 0; i < count; ++i)
            text += (i == 0 ? "" : ", ") +
                    std::to_string(m_image[static_cast<std::size_t>(offset + i)]);
        return text + "]";
    }

    // Large models carry an rx_sql list where small ones carry serial bytes; ReadAlignment accepts
    // the matching key for each size and refuses the other.
    void WriteAlignment() {
        const bool large = IsLargeModel(m_model);
        m_text += "alignment:\n";
        m_text += "  freq_adj: " + Word(FreqAdjOffset(m_model)) + "\n";
        m_text += "  btt_adj: " + Word(BttAdjOffset(m_model)) + "\n";
        m_text += "  tx_pwr_hi: " +
                  Points(large ? kLargeHighPowerOffset : kSmallHighPowerOffset, kAlignPoints) +
                  "\n";
        m_text += "  tx_pwr_low: " +
                  Points(large ? kLargeLowPowerOffset : kSmallLowPowerOffset, kAlignPoints) + "\n";
        if (large)
            m_text += "  rx_sql: " + Points(kLargeSquelchOffset, kLargeSquelchPoints) + "\n";
        else
            m_text += "  serial: " +
                      Quote(HexBytes(m_image.data() + kSmallSerialOffset, kSmallSerialBytes)) +
                      "\n";
    }

    /// One "address: bytes" entry of the unowned section.
    struct UnownedEntry {
        // First image offset the entry covers.
        std::size_t start = 0;
        // Bytes covered: the run length for a HH*N value, else the number of hex pairs.
        std::size_t length = 0;
        // Either "HH*N" for a long run or up to sixteen spaced hex pairs, with owned bits already
        // cleared.
        std::string value;
    };

    void WriteUnowned() {
        m_text += "unowned:\n";
        const std::vector<UnownedEntry> entries = UnownedEntries();
        // The same bytes at a steady distance (the spare bytes of every channel record) are
        // written once with the first and last address and the step between them.
        std::size_t i = 0;
        // The step comes from the first two entries; the group grows while the value repeats and
        // the gaps keep that step. Equal values at 0x000C, 0x001C and 0x002C give the key
        // "0x000C..0x002C step 16".
        while (i < entries.size()) {
            std::size_t j = i + 1;
            const std::size_t step = j < entries.size() ? entries[j].start - entries[i].start : 0;
            while (j < entries.size() && entries[j].value == entries[i].value &&
                   entries[j].start - entries[j - 1].start == step)
                ++j;
            std::string key = "0x" + Hex(static_cast<unsigned>(entries[i].start), 4);
            // One or two matching entries are written singly: j goes back to i + 1, so the next
            // entry starts its own search.
            if (j - i >= 3) {
                key += "..0x" + Hex(static_cast<unsigned>(entries[j - 1].start), 4) + " step " +
                       std::to_string(step);
            } else {
                j = i + 1;
            }
            m_text += "  " + Quote(key) + ": " + Quote(entries[i].value) + "\n";
            i = j;
        }
    }

    // Scans the image for bytes with unowned bits and cuts them into entries: a run of at least
    // kShortestRun equal unowned values becomes one "HH*N" entry, anything else a line of at most
    // kHexBytesPerLine pairs.
    std::vector<UnownedEntry> UnownedEntries() const {
        std::vector<UnownedEntry> entries;
        std::size_t i = 0;
        while (i < kImageSize) {
            if (!m_layout.Unowned(i)) {
                ++i;
                continue;
            }
            const std::size_t start = i;
            std::size_t run = 1;
            while (start + run < kImageSize && m_layout.Unowned(start + run) &&
                   UnownedBits(start + run) == UnownedBits(start))
                ++run;
            UnownedEntry entry;
            entry.start = start;
            // Example: 2048 consecutive unowned bytes whose unowned bits all read FF give
            // "FF*2048", and the scan jumps past them.
            if (run >= kShortestRun) {
                entry.value = Hex(UnownedBits(start), 2) + "*" + std::to_string(run);
                i = start + run;
            } else {
                // Up to a line of bytes, ending where the unowned bytes end or a long run starts.
                std::size_t end = start;
                // Stops after sixteen bytes, at a fully owned byte, or where a long run begins so
                // that run gets its own HH*N entry; the first byte is not tested, since it is
                // already known not to start a long run.
                while (end < kImageSize && end - start < kHexBytesPerLine &&
                       m_layout.Unowned(end) && (end == start || !RunStartsAt(end)))
                    ++end;
                for (std::size_t k = start; k < end; ++k)
                    entry.value += (k == start ? "" : " ") + Hex(UnownedBits(k), 2);
                i = end;
            }
            entry.length = i - start;
            entries.push_back(entry);
        }
        return entries;
    }

    /// The byte with the bits named fields own cleared: those come from the fields, and the
    /// section stays the same when a channel or a setting changes.
    std::uint8_t UnownedBits(std::size_t offset) const {
        // Example: byte 0xA5 with owned mask 0xF0 gives 0x05.
        return static_cast<std::uint8_t>(m_image[offset] & ~m_layout.OwnedMask(offset));
    }

    // True when at least kShortestRun consecutive unowned bytes from `at` share one unowned value;
    // counting stops at kShortestRun, since only that threshold matters.
    bool RunStartsAt(std::size_t at) const {
        std::size_t run = 1;
        while (at + run < kImageSize && m_layout.Unowned(at + run) &&
               UnownedBits(at + run) == UnownedBits(at) && run < kShortestRun)
            ++run;
        return run >= kShortestRun;
    }

    // References to the caller's objects; m_text is rebuilt by each Write.
    const FileHeader& m_header;
    const Image& m_image;
    int m_model;
    XmlDocument& m_language;
    const CImageTextLayout& m_layout;
    std::string m_text;
};

/// "line 3, column 8: "
std::string At(const YAML::Mark& mark) {
    // yaml-cpp counts lines and columns from zero, hence the + 1; a negative line is taken as no
    // known position, and the message then carries none.
    if (mark.line < 0)
        return "";
    return "line " + std::to_string(mark.line + 1) + ", column " + std::to_string(mark.column + 1) +
           ": ";
}

/// A refusal that carries its place in the text.
struct TextError {
    // Thrown by Fail and caught only in LoadOver and ReadImageTextModel, which turn it into the
    // error text.
    std::string message;
};

// Every refusal in the reader goes through here, so each message starts with the node's place in
// the text.
[[noreturn]] void Fail(const YAML::Node& node, const std::string& message) {
    throw TextError{At(node.Mark()) + message};
}

/// The text of a scalar; null reads as an empty text.
std::string ScalarText(const YAML::Node& node, const std::string& what) {
    // A key written with no value, such as "name:", is null and reads as ""; maps and lists are
    // refused.
    if (node.IsNull())
        return "";
    if (!node.IsScalar())
        Fail(node, what + ": expected a single value");
    return node.Scalar();
}

// Reads a whole number through ReadInteger within minimum..maximum; anything else is refused with
// the accepted range in the message.
std::int64_t Number(const YAML::Node& node, const std::string& what, std::int64_t minimum,
                    std::int64_t maximum) {
    const std::string text = ScalarText(node, what);
    std::optional<std::int64_t> value = ReadInteger(text, minimum, maximum);
    if (!value)
        Fail(node, what + ": \"" + text + "\" is not a number " + std::to_string(minimum) + ".." +
                       std::to_string(maximum));
    return *value;
}

/// The items of a space-separated list.
std::vector<std::string> SpaceSeparated(const std::string& text) {
    std::vector<std::string> items;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        // find returns npos for the last item, so min clamps the end to the text's size.
        const std::size_t end = std::min(text.find(' ', i), text.size());
        items.push_back(text.substr(i, end - i));
        i = end;
    }
    return items;
}

/// "00 1F ..." with exactly `count` bytes.
std::vector<std::uint8_t> HexByteList(const YAML::Node& node, const std::string& what,
                                      std::size_t count) {
    // Each item must be exactly two characters read as hex, and the count must match: "00 1F"
    // where three bytes are needed is refused with "3 hex bytes expected, 2 given".
    std::vector<std::uint8_t> bytes;
    for (const std::string& item : SpaceSeparated(ScalarText(node, what))) {
        std::optional<std::uint64_t> value =
            item.size() == 2 ? ReadUnsigned(item, 16, 255) : std::nullopt;
        if (!value)
            Fail(node, what + ": \"" + item + "\" is not a hex byte 00..FF");
        bytes.push_back(static_cast<std::uint8_t>(*value));
    }
    if (bytes.size() != count)
        Fail(node, what + ": " + std::to_string(count) + " hex bytes expected, " +
                       std::to_string(bytes.size()) + " given");
    return bytes;
}

/// Reads a text form over a header and an image.
class CImageTextReader {
public:
    // Keeps the limits as given; each layout built while reading is made from them and from the
    // image as it stands at that moment.
    CImageTextReader(int modelIndex, XmlDocument& language, const ModelLimits& limits)
        : m_model(modelIndex), m_language(language), m_baseLimits(limits) {}

    // Order matters: unowned bytes go in first so the layout built next is made from the image
    // holding them; empty channels, channels, settings and alignment then set the bits they own.
    void Read(const YAML::Node& root, FileHeader& header, Image& image) {
        if (!root.IsMap())
            Fail(root, "the text is not a mapping of keys (format, model, settings, ...)");
        for (const auto& entry : root) {
            const std::string key = entry.first.IsScalar() ? entry.first.Scalar() : "";
            bool known = false;
            for (const char* top : kTopKeys)
                known = known || key == top;
            if (!known)
                Fail(entry.first, "unknown key \"" + key +
                                      "\" (format, model, header, settings, channels, "
                                      "empty_channels, alignment, unowned)");
        }
        // format may be left out; when given it must be a number 0..1000 equal to
        // kImageTextFormat.
        if (root["format"] && Number(root["format"], "format", 0, 1000) != kImageTextFormat)
            Fail(root["format"], "format " + ScalarText(root["format"], "format") +
                                     " is not known (this program reads format " +
                                     std::to_string(kImageTextFormat) + ")");
        if (!root["model"])
            Fail(root, "the text names no model (model: 0..4)");
        // A text for any other model than the one asked for is refused rather than loaded.
        if (Number(root["model"], "model", 0, 4) != m_model)
            Fail(root["model"], "the text is for model " + root["model"].Scalar() + ", not model " +
                                    std::to_string(m_model));
        if (root["unowned"])
            ReadUnowned(root["unowned"], image);
        if (root["header"])
            ReadHeader(root["header"], header);
        // The magic and the model byte are set after the header section, so they match this model
        // whatever the text held.
        std::memcpy(header.data(), kDataFileMagic, kDataFileMagicLength);
        header[kHeaderModelOffset] = static_cast<std::uint8_t>(m_model);
        // Built after the unowned bytes and before any channel is read, so channel numbers are
        // checked against the count the new bytes give.
        const CImageTextLayout layout(image, m_model, m_language, m_baseLimits);
        // Empty channels are applied before the listed ones, so a channel named in both ends up
        // with its listed fields.
        if (root["empty_channels"])
            ReadEmptyChannels(root["empty_channels"], layout, image);
        if (root["channels"])
            ReadChannels(root["channels"], layout, image);
        if (root["settings"])
            ReadSettings(root["settings"], image);
        if (root["alignment"])
            ReadAlignment(root["alignment"], image);
    }

private:
    /// The unowned bytes go into the bits no named field owns (found with the range and
    /// channel count the bytes themselves set); the named bits keep their values until their
    /// fields say otherwise.
    void ReadUnowned(const YAML::Node& node, Image& image) {
        // Works on a copy so the layout can be made from the new bytes before the image changes;
        // `written` records which offsets the text covered, so bytes it does not mention keep
        // their old value entirely.
        Image given = image;
        std::vector<bool> written(kImageSize, false);
        ReadUnownedBytes(node, given, written);
        const CImageTextLayout layout(given, m_model, m_language, m_baseLimits);
        for (std::size_t i = 0; i < kImageSize; ++i) {
            if (!written[i])
                continue;
            const std::uint8_t owned = layout.OwnedMask(i);
            // Example: old byte 0xA5, given 0x3C and owned mask 0xF0 give 0xA0 | 0x0C = 0xAC.
            image[i] = static_cast<std::uint8_t>((image[i] & owned) | (given[i] & ~owned));
        }
    }

    void ReadUnownedBytes(const YAML::Node& node, Image& image, std::vector<bool>& written) {
        if (!node.IsMap())
            Fail(node, "unowned: expected \"0xADDR\": \"HH HH ...\" entries");
        for (const auto& entry : node) {
            const std::string key = ScalarText(entry.first, "unowned");
            // "0x0010", or "0x000C..0x0FFC step 16" for the same bytes at each step.
            std::size_t first = 0;
            std::size_t last = 0;
            std::size_t step = 1;
            // Trace of "0x000C..0x002C step 16": dots is 6, the first address is "0x000C", the
            // last is the text between the dots and " step ", and the step is read after the six
            // characters of " step ".
            const std::size_t dots = key.find("..");
            const std::size_t stepAt = key.find(" step ");
            bool ok = Address(key.substr(0, dots), first);
            if (dots != std::string::npos) {
                std::optional<std::uint64_t> stepValue =
                    stepAt == std::string::npos
                        ? std::nullopt
                        : ReadUnsigned(key.substr(stepAt + 6), 10, kImageSize);
                // A range needs a positive step, " step " after the dots, a last address not below
                // the first and a distance of whole steps: 0x000C to 0x002C is 32, two steps of
                // 16, giving offsets 12, 28 and 44.
                ok = ok && stepValue && *stepValue > 0 && stepAt > dots &&
                     Address(key.substr(dots + 2, stepAt - dots - 2), last) && last >= first &&
                     (last - first) % *stepValue == 0;
                step = stepValue.value_or(1);
            } else {
                last = first;
            }
            if (!ok)
                Fail(entry.first, "unowned: \"" + key +
                                      "\" is not an address 0x0000..0x1FFF or a range "
                                      "0xFIRST..0xLAST step N");
            const std::vector<std::uint8_t> bytes = UnownedBytes(entry.second);
            // Checked against the last copy, which reaches furthest, so two bytes placed at the
            // image's last offset are refused.
            if (last + bytes.size() > kImageSize)
                Fail(entry.second, "unowned: the bytes run past the end of the image (0x1FFF)");
            // Bytes longer than the step would let one copy overwrite the next.
            if (first != last && bytes.size() > step)
                Fail(entry.second, "unowned: the bytes are longer than the step");
            for (std::size_t at = first; at <= last; at += step) {
                std::copy(bytes.begin(), bytes.end(),
                          image.begin() + static_cast<std::ptrdiff_t>(at));
                std::fill(written.begin() + static_cast<std::ptrdiff_t>(at),
                          written.begin() + static_cast<std::ptrdiff_t>(at + bytes.size()), true);
            }
        }
    }

    // Needs a 0x or 0X prefix, at least one hex digit after it and an address below kImageSize; on
    // failure `address` is set to 0 and false is returned.
    static bool Address(const std::string& text, std::size_t& address) {
        if (text.size() < 3 || (text.rfind("0x", 0) != 0 && text.rfind("0X", 0) != 0))
            return false;
        std::optional<std::uint64_t> value = ReadUnsigned(text.substr(2), 16, kImageSize - 1);
        address = static_cast<std::size_t>(value.value_or(0));
        return value.has_value();
    }

    /// "HH HH ..." and "HH*COUNT" items.
    std::vector<std::uint8_t> UnownedBytes(const YAML::Node& node) {
        std::vector<std::uint8_t> bytes;
        for (const std::string& item : SpaceSeparated(ScalarText(node, "unowned"))) {
            // An item is a two-digit hex byte with an optional *COUNT: "FF*3" adds three FF bytes
            // and "1F" adds one; a count of zero or above kImageSize, or a byte of other than two
            // digits, is refused.
            const std::size_t star = item.find('*');
            std::optional<std::uint64_t> value =
                (star == std::string::npos ? item.size() : star) == 2
                    ? ReadUnsigned(item.substr(0, 2), 16, 255)
                    : std::nullopt;
            std::optional<std::uint64_t> count =
                star == std::string::npos ? std::optional<std::uint64_t>(1)
                                          : ReadUnsigned(item.substr(star + 1), 10, kImageSize);
            if (!value || !count || *count == 0)
                Fail(node, "unowned: \"" + item + "\" is not a hex byte (HH) or a run (HH*COUNT)");
            bytes.insert(bytes.end(), static_cast<std::size_t>(*count),
                         static_cast<std::uint8_t>(*value));
            // Checked after each item, so repeated large runs cannot build more than an image's
            // worth of bytes.
            if (bytes.size() > kImageSize)
                Fail(node, "unowned: more bytes than the image has");
        }
        return bytes;
    }

    // Only the two byte ranges the writer emits are accepted, each with exactly 5 or 16 hex bytes.
    void ReadHeader(const YAML::Node& node, FileHeader& header) {
        if (!node.IsMap())
            Fail(node, "header: expected bytes_26_30 and bytes_32_47");
        for (const auto& entry : node) {
            const std::string key = ScalarText(entry.first, "header");
            if (key == "bytes_26_30") {
                const std::vector<std::uint8_t> bytes = HexByteList(entry.second, key, 5);
                std::copy(bytes.begin(), bytes.end(), header.begin() + 26);
            } else if (key == "bytes_32_47") {
                const std::vector<std::uint8_t> bytes = HexByteList(entry.second, key, 16);
                std::copy(bytes.begin(), bytes.end(), header.begin() + 32);
            } else {
                Fail(entry.first, "unknown header key \"" + key + "\" (bytes_26_30, bytes_32_47)");
            }
        }
    }

    // Channel numbers run from 1 to the channel count of the image as it stands after the unowned
    // bytes.
    int ChannelNumber(const YAML::Node& node, const CImageTextLayout& layout) {
        return static_cast<int>(Number(node, "channel number", 1, layout.ChannelCountOfImage()));
    }

    void ReadEmptyChannels(const YAML::Node& node, const CImageTextLayout& layout, Image& image) {
        // "3, 5-9": single numbers and runs.
        const std::string text = ScalarText(node, "empty_channels");
        std::size_t i = 0;
        // Splits on commas and trims spaces: "3, 5-9" applies channels 3 and 5 through 9 as empty;
        // an item of only spaces trims to nothing and is skipped, so "3,,4" and a trailing comma
        // are accepted.
        while (i < text.size()) {
            const std::size_t end = std::min(text.find(',', i), text.size());
            std::string item = text.substr(i, end - i);
            item.erase(0, item.find_first_not_of(' '));
            item.erase(item.find_last_not_of(' ') + 1);
            i = end + 1;
            if (item.empty())
                continue;
            const std::size_t dash = item.find('-');
            const int count = layout.ChannelCountOfImage();
            std::optional<std::int64_t> first = ReadInteger(item.substr(0, dash), 1, count);
            std::optional<std::int64_t> last =
                dash == std::string::npos ? first : ReadInteger(item.substr(dash + 1), 1, count);
            // A reversed run such as "9-5", a number outside 1..count or a malformed item is
            // refused, naming the valid range.
            if (!first || !last || *last < *first)
                Fail(node, "empty_channels: \"" + item +
                               "\" is not a channel or a run N-M of "
                               "channels 1.." +
                               std::to_string(count));
            for (std::int64_t n = *first; n <= *last; ++n)
                ApplyChannel(node, {}, true, static_cast<int>(n), layout, image);
        }
    }

    // ApplyChannelTextFields fills `key` with the field that failed, so the message names both the
    // channel and the field.
    void ApplyChannel(const YAML::Node& node, const TextFields& fields, bool empty, int number,
                      const CImageTextLayout& layout, Image& image) {
        std::string key;
        std::string error;
        if (!ApplyChannelTextFields(fields, empty, image, m_model, number, layout.Limits(), key,
                                    error))
            Fail(node, "channel " + std::to_string(number) + ", " + key + ": " + error);
    }

    void ReadChannels(const YAML::Node& node, const CImageTextLayout& layout, Image& image) {
        if (!node.IsSequence())
            Fail(node, "channels: expected a list of {number: N, ...} entries");
        for (const YAML::Node& entry : node) {
            if (!entry.IsMap() || !entry["number"])
                Fail(entry, "channels: every entry is a mapping with a number");
            const int number = ChannelNumber(entry["number"], layout);
            TextFields fields;
            bool empty = false;
            // rawNode points at the local rawValue copy so raw is handled after the loop, once it
            // is known whether other fields stand beside it.
            const YAML::Node* rawNode = nullptr;
            YAML::Node rawValue;
            for (const auto& field : entry) {
                const std::string key = ScalarText(field.first, "channel field");
                if (key == "number")
                    continue;
                // Only the exact texts true and false are accepted.
                if (key == "empty") {
                    const std::string value = ScalarText(field.second, key);
                    if (value != "true" && value != "false")
                        Fail(field.second, "channel " + std::to_string(number) + ", empty: \"" +
                                               value + "\" is not true or false");
                    empty = value == "true";
                } else if (key == "raw") {
                    rawValue = field.second;
                    rawNode = &rawValue;
                } else {
                    fields.emplace_back(key, ScalarText(field.second, key));
                }
            }
            // A raw channel is written from its owned bytes alone and skips ApplyChannel.
            if (rawNode != nullptr) {
                if (empty || !fields.empty())
                    Fail(entry, "channel " + std::to_string(number) +
                                    ": raw stands alone (no other fields beside it)");
                std::string error;
                if (!ApplyOwnedBytesText(ScalarText(*rawNode, "raw"),
                                         ChannelOwnedBits(m_model, number), image, error))
                    Fail(*rawNode, "channel " + std::to_string(number) + ", raw: " + error);
                continue;
            }
            if (empty && !fields.empty())
                Fail(entry, "channel " + std::to_string(number) +
                                ": an empty channel has no other fields");
            ApplyChannel(entry, fields, empty, number, layout, image);
        }
    }

    void ReadSettings(const YAML::Node& node, Image& image) {
        if (!node.IsMap())
            Fail(node, "settings: expected name: value entries");
        for (const auto& entry : node) {
            const std::string name = ScalarText(entry.first, "setting");
            std::optional<SettingInfo> info = FindSetting(m_model, name);
            if (!info)
                Fail(entry.first, "unknown setting \"" + name + "\" on model " +
                                      std::to_string(m_model) + " (torvak get FILE lists them)");
            std::string error;
            // A map value must be exactly {raw: ...}, whose bytes go straight into the setting's
            // owned bits; any other value is text for SetSettingText, whose own message becomes
            // the error.
            if (entry.second.IsMap()) {
                if (entry.second.size() != 1 || !entry.second["raw"])
                    Fail(entry.second, "setting " + name + ": expected a value or {raw: ...}");
                if (!ApplyOwnedBytesText(ScalarText(entry.second["raw"], "raw"), info->owned, image,
                                         error))
                    Fail(entry.second, "setting " + name + ", raw: " + error);
                continue;
            }
            const std::string value = ScalarText(entry.second, name);
            if (!SetSettingText(image, m_language, m_model, *info, value, &error))
                Fail(entry.second, error);
        }
    }

    // The list must hold exactly `count` entries, each a number 0..255 stored one per byte from
    // `offset`.
    void ReadPoints(const YAML::Node& node, const std::string& what, int offset, int count,
                    Image& image) {
        if (!node.IsSequence() || static_cast<int>(node.size()) != count)
            Fail(node, what + ": expected a list of " + std::to_string(count) + " numbers 0..255");
        for (int i = 0; i < count; ++i)
            image[static_cast<std::size_t>(offset + i)] =
                static_cast<std::uint8_t>(Number(node[static_cast<std::size_t>(i)], what, 0, 255));
    }

    void ReadAlignment(const YAML::Node& node, Image& image) {
        if (!node.IsMap())
            Fail(node, "alignment: expected freq_adj, btt_adj, tx_pwr_hi, tx_pwr_low, ...");
        const bool large = IsLargeModel(m_model);
        for (const auto& entry : node) {
            const std::string key = ScalarText(entry.first, "alignment");
            if (key == "freq_adj" || key == "btt_adj") {
                const int offset =
                    key == "freq_adj" ? FreqAdjOffset(m_model) : BttAdjOffset(m_model);
                // Stored little-endian: 4660 (0x1234) puts 0x34 at offset and 0x12 after it,
                // matching Word on the writer side.
                const std::int64_t value = Number(entry.second, key, 0, 65535);
                image[static_cast<std::size_t>(offset)] = static_cast<std::uint8_t>(value & 0xFF);
                image[static_cast<std::size_t>(offset) + 1] = static_cast<std::uint8_t>(value >> 8);
            } else if (key == "tx_pwr_hi") {
                ReadPoints(entry.second, key, large ? kLargeHighPowerOffset : kSmallHighPowerOffset,
                           kAlignPoints, image);
            } else if (key == "tx_pwr_low") {
                ReadPoints(entry.second, key, large ? kLargeLowPowerOffset : kSmallLowPowerOffset,
                           kAlignPoints, image);
            } else if (key == "rx_sql" && large) {
                ReadPoints(entry.second, key, kLargeSquelchOffset, kLargeSquelchPoints, image);
            } else if (key == "serial" && !large) {
                const std::vector<std::uint8_t> bytes =
                    HexByteList(entry.second, key, kSmallSerialBytes);
                std::copy(bytes.begin(), bytes.end(), image.begin() + kSmallSerialOffset);
            } else {
                Fail(entry.first, "unknown alignment key \"" + key + "\" (freq_adj, btt_adj, " +
                                      "tx_pwr_hi, tx_pwr_low, " + (large ? "rx_sql" : "serial") +
                                      ")");
            }
        }
    }

    int m_model;
    XmlDocument& m_language;
    ModelLimits m_baseLimits;
};

// yaml-cpp reports a syntax error by exception; it becomes an error text with its place, and root
// keeps its old value since the assignment never runs.
bool ParseText(const std::string& text, YAML::Node& root, std::string& error) {
    try {
        root = YAML::Load(text);
        return true;
    } catch (const YAML::Exception& e) {
        error = At(e.mark) + e.msg;
        return false;
    }
}

/// Loads the text over a copy; true with the result in `header` and `image`.
bool LoadOver(const std::string& text, int modelIndex, XmlDocument& language,
              const ModelLimits& limits, FileHeader& header, Image& image, std::string& error) {
    YAML::Node root;
    if (!ParseText(text, root, error))
        return false;
    // Reads into copies of the header and image so that a refusal part way through leaves the
    // caller's values as they were; they are replaced only after Read returns.
    FileHeader newHeader = header;
    Image newImage = image;
    try {
        CImageTextReader(modelIndex, language, limits).Read(root, newHeader, newImage);
    } catch (const TextError& e) {
        error = e.message;
        return false;
    } catch (const YAML::Exception& e) {
        error = At(e.mark) + e.msg;
        return false;
    }
    header = newHeader;
    image = newImage;
    return true;
}

} // namespace

std::string DumpImageText(const FileHeader& header, const Image& image, int modelIndex,
                          XmlDocument& language, const ModelLimits& limits) {
    // The layout and the writer both read the image given here; the writer is reused across
    // rounds.
    const CImageTextLayout layout(image, modelIndex, language, limits);
    CImageTextWriter writer(header, image, modelIndex, language, layout);
    // A readable value must load back to the same bits whatever the image held before, and
    // whatever order the fields are applied in: load the text over an image with every bit
    // turned over, and write any field that did not come back as its bytes.
    RawChoice raw;
    // At most four rounds: each writes the text, loads it over the inverted image and, when the
    // result differs, marks as raw every setting and channel whose owned bits did not return. A
    // failed load switches to all raw.
    for (int round = 0; round < 4; ++round) {
        const std::string text = writer.Write(raw);
        FileHeader loadedHeader = header;
        Image loaded = image;
        // Inverting every bit means any bit a field leaves to the old image is caught: 0xA5
        // becomes 0x5A, so no bit can match by chance.
        for (std::uint8_t& byte : loaded)
            byte = static_cast<std::uint8_t>(~byte);
        std::string error;
        if (!LoadOver(text, modelIndex, language, limits, loadedHeader, loaded, error)) {
            raw.all = true;
            continue;
        }
        if (loaded == image)
            return text;
        bool marked = false;
        for (const SettingInfo& info : layout.Settings()) {
            if (!OwnedBitsEqual(loaded, image, info.owned) && raw.settings.insert(info.name).second)
                marked = true;
        }
        for (int n = 1; n <= layout.ChannelCountOfImage(); ++n) {
            if (!OwnedBitsEqual(loaded, image, ChannelOwnedBits(modelIndex, n)) &&
                raw.channels.insert(n).second)
                marked = true;
        }
        // Nothing new to mark means the difference lies outside the marked fields, such as in
        // alignment or unowned bits, or in fields already raw; the next round writes every field
        // raw.
        if (!marked)
            raw.all = true;
    }
    // After four rounds without an exact round trip, the all-raw form is returned with no further
    // check.
    raw.all = true;
    return writer.Write(raw);
}

// Checks only that the text is a mapping naming a model 0..4 and returns that model; no other key
// is looked at.
bool ReadImageTextModel(const std::string& text, int& modelIndex, std::string& error) {
    YAML::Node root;
    if (!ParseText(text, root, error))
        return false;
    try {
        if (!root.IsMap())
            Fail(root, "the text is not a mapping of keys (format, model, settings, ...)");
        if (!root["model"])
            Fail(root, "the text names no model (model: 0..4)");
        modelIndex = static_cast<int>(Number(root["model"], "model", 0, 4));
        return true;
    } catch (const TextError& e) {
        error = e.message;
    } catch (const YAML::Exception& e) {
        error = At(e.mark) + e.msg;
    }
    return false;
}

// On success `header` and `image` hold the loaded values; on failure they are unchanged and
// `error` is one line.
bool LoadImageText(const std::string& text, int modelIndex, XmlDocument& language,
                   const ModelLimits& limits, FileHeader& header, Image& image,
                   std::string& error) {
    if (LoadOver(text, modelIndex, language, limits, header, image, error))
        return true;
    // A message quotes values from the text; control characters in them stay escaped so that
    // the message is one line that cannot steer a terminal.
    std::string shown;
    for (char c : error) {
        const unsigned char u = static_cast<unsigned char>(c);
        // Example: a quoted value holding a newline appears as \x0A in the message.
        shown += u < 0x20 || u == 0x7F ? "\\x" + Hex(u, 2) : std::string(1, c);
    }
    error = shown;
    return false;
}

} // namespace torvak
