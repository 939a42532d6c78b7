/*
 * Compares two radio images field by field and names the field that owns a raw image offset.
 * DiffImages runs the channel, setting and alignment comparisons in that order, each appending
 * FieldDifference entries to one shared list, and DifferenceLine turns an entry into text.
 * ImageFieldAt checks setting bits, the programming date, the identification block, the channel
 * records and, on large models, the name area and the channel bitmaps. FleetFailureText uses it to
 * add a field name to a fleet failure message.
 */
#include "exchange/image_diff.h"

#include <algorithm>

#include "exchange/channel_fields.h"
#include "link/fleet_transfer.h"
#include "radio/channel.h"
#include "radio/channel_records.h"
#include "radio/image_map.h"
#include "settings/setting_access.h"
#include "settings/settings_table.h"
#include "testmode/alignment_map.h"
#include "text/text_catalogue.h"
#include "util/display_text.h"

namespace torvak {

namespace {

// Every codec other than these four value kinds counts as a list, and only the placeholder Shown
// picks depends on it.
bool IsListSetting(const SettingInfo& info) {
    return info.codec != SettingCodec::Number && info.codec != SettingCodec::Text &&
           info.codec != SettingCodec::BroadcastFrequency && info.codec != SettingCodec::PttIdCode;
}

/// A setting value as listed: an empty text is shown as such, and for a list as the stored
/// value no list item stands for.
std::string Shown(const SettingInfo& info, const std::string& text) {
    if (!text.empty())
        return text;
    return IsListSetting(info) ? "(no item)" : "(empty)";
}

/// The caption the setting's form shows, without its mnemonic and colon.
std::string Caption(XmlDocument& language, const SettingInfo& info) {
    // A setting with no caption section or a control id of 0 has no form caption, so the caller
    // gets an empty one.
    if (info.captionSection.empty() || info.controlId == 0)
        return "";
    std::string caption;
    // Drops every '&' and then trims trailing colons and spaces, so "&Squelch level: " becomes
    // "Squelch level".
    for (const char c :
         LoadText(language, info.captionSection, "id_" + std::to_string(info.controlId), ""))
        if (c != '&')
            caption += c;
    while (!caption.empty() && (caption.back() == ':' || caption.back() == ' '))
        caption.pop_back();
    return caption;
}

// Joins the fields as "(name text, name text)"; the fields RX 146.52 and TX 146.52 give "(RX
// 146.52, TX 146.52)", and no fields give "()".
std::string Summary(const std::vector<ChannelFieldText>& fields) {
    std::string summary;
    for (const ChannelFieldText& field : fields)
        summary += (summary.empty() ? "" : ", ") + field.name + " " + field.text;
    return "(" + summary + ")";
}

void DiffChannels(const Image& a, const Image& b, int model, XmlDocument& language,
                  std::vector<FieldDifference>& out) {
    const int countA = ChannelCount(a, model, language);
    const int countB = ChannelCount(b, model, language);
    // Walks up to the larger count so that slots only one image offers are still compared; a slot
    // past an image's own count is treated as empty there, whatever its record holds.
    const int count = std::max(countA, countB);
    for (int n = 1; n <= count; ++n) {
        const CChannel chA = CChannel::Read(a, model, n);
        const CChannel chB = CChannel::Read(b, model, n);
        const bool inA = chA.InUse() && n <= countA;
        const bool inB = chB.InUse() && n <= countB;
        if (!inA && !inB)
            continue;
        const std::vector<ChannelFieldText> fieldsA = ChannelFieldTexts(chA, model, language);
        const std::vector<ChannelFieldText> fieldsB = ChannelFieldTexts(chB, model, language);
        const std::string place = "channel " + std::to_string(n);
        if (!inA || !inB) {
            // A channel only one side holds: one entry with its fields.
            out.push_back({place, inA ? Summary(fieldsA) : "empty",
                           inB ? Summary(fieldsB) : "empty", "", ""});
            continue;
        }
        // Fields are paired by index up to the shorter list, and each text that differs becomes
        // its own entry such as "channel 3 TX".
        for (std::size_t i = 0; i < fieldsA.size() && i < fieldsB.size(); ++i) {
            if (fieldsA[i].text != fieldsB[i].text)
                out.push_back(
                    {place + " " + fieldsA[i].name, fieldsA[i].text, fieldsB[i].text, "", ""});
        }
    }
}

void DiffSettings(const Image& a, const Image& b, int model, XmlDocument& language,
                  std::vector<FieldDifference>& out) {
    for (const SettingInfo& info : ListSettings(model)) {
        // Settings whose stored bits match are skipped even when their shown texts would differ;
        // the note below covers the opposite case, where the bits differ but the texts match.
        if (SettingStoredEqual(a, b, info))
            continue;
        const std::string textA = GetSettingText(a, language, model, info);
        const std::string textB = GetSettingText(b, language, model, info);
        // Two stored values can show as one text (an unused fill, a channel not offered).
        out.push_back({"setting " + info.name, Shown(info, textA), Shown(info, textB),
                       textA == textB ? std::string("shown alike, stored differently") : "",
                       Caption(language, info)});
    }
}

void DiffAlignment(const Image& a, const Image& b, int model, std::vector<FieldDifference>& out) {
    const TestModeBlock blockA = ImageToBlock(a, model);
    const TestModeBlock blockB = ImageToBlock(b, model);
    // Adds an entry only when the two values differ, with both values written as decimal numbers.
    auto word = [&out](const char* name, int x, int y) {
        if (x != y)
            out.push_back(
                {std::string("alignment ") + name, std::to_string(x), std::to_string(y), "", ""});
    };
    word("btt_adj", blockA.bttAdj, blockB.bttAdj);
    word("freq_adj", blockA.freqAdj, blockB.freqAdj);
    auto points = [&out](const char* name, const auto& x, const auto& y) {
        // Points are zero-based in the block but numbered from P1 in the place text.
        for (int p = 0; p < kAlignPoints; ++p) {
            if (x[p] != y[p])
                out.push_back({std::string("alignment ") + name + " P" + std::to_string(p + 1),
                               std::to_string(x[p]), std::to_string(y[p]), "", ""});
        }
    };
    points("TX_PWR_HI", blockA.txPwrHi, blockB.txPwrHi);
    points("TX_PWR_LOW", blockA.txPwrLow, blockB.txPwrLow);
    points("RX_SQL", blockA.rxSql, blockB.rxSql);
}

/// The column of a channel record byte.
std::string RecordField(int model, int byte) {
    // Relies on the record offsets rising RX, TX, Decode, Encode, flags; a byte past those is
    // named only when it is a flags byte, and the second flags byte counts only on large models.
    if (byte < kRecordTx)
        return "RX";
    if (byte < kRecordDecodeTone)
        return "TX";
    if (byte < kRecordEncodeTone)
        return "Decode";
    if (byte < kRecordFlags)
        return "Encode";
    if (byte == kRecordFlags || (byte == kRecordFlagsB && IsLargeModel(model)))
        return "options (Power, W/N, BCL, ...)";
    return "";
}

} // namespace

std::vector<FieldDifference> DiffImages(const Image& before, const Image& after, int modelIndex,
                                        XmlDocument& language) {
    std::vector<FieldDifference> out;
    DiffChannels(before, after, modelIndex, language, out);
    DiffSettings(before, after, modelIndex, language, out);
    DiffAlignment(before, after, modelIndex, out);
    return out;
}

// Only the before and after values are escaped; the place and the note are shown as they are.
std::string DifferenceLine(const FieldDifference& difference) {
    std::string line = difference.place + ": " + EscapeForDisplay(difference.before) + " -> " +
                       EscapeForDisplay(difference.after);
    if (!difference.note.empty())
        line += " (" + difference.note + ")";
    return line;
}

std::string ImageFieldAt(int modelIndex, int offset) {
    // Checks run in a fixed order and the first match wins, so a byte that a setting owns is named
    // as that setting before any channel range is tried; settings match only on the exact offset
    // of their owned bits.
    for (const SettingInfo& info : ListSettings(modelIndex)) {
        for (const OwnedBits& bits : info.owned) {
            if (bits.offset == offset)
                return "setting " + info.name;
        }
    }
    const int date = ProgrammingDateOffset(modelIndex);
    if (offset >= date && offset < date + kDateLength)
        return "programming date";
    const int ident = IdentificationOffset(modelIndex);
    if (offset >= ident && offset < ident + kIdentBlockLength)
        return "identification";
    const bool large = IsLargeModel(modelIndex);
    const int slots = large ? kLargeChannelSlots : kSmallChannelSlots;
    for (int n = 1; n <= slots; ++n) {
        const int record = ChannelRecordOffset(modelIndex, n);
        if (offset >= record && offset < record + kChannelRecordSize) {
            const std::string field = RecordField(modelIndex, offset - record);
            return "channel " + std::to_string(n) + (field.empty() ? "" : " " + field);
        }
    }
    // Small models have no name area or bitmaps to search, so an offset not found by now has no
    // owner.
    if (!large)
        return "";
    // Each name takes one stride, so an offset of kChannelNameOffset plus two strides plus one
    // falls in "channel 3 Name".
    if (offset >= kChannelNameOffset && offset < kChannelNameOffset + slots * kChannelNameStride)
        return "channel " + std::to_string((offset - kChannelNameOffset) / kChannelNameStride + 1) +
               " Name";
    for (const auto& [base, what] :
         {std::pair{kChannelInUseOffset, " in use"}, std::pair{kScanAddOffset, " Scan Add"}}) {
        if (offset >= base && offset < base + kChannelBitmapBytes) {
            // Each bitmap byte covers eight channels, so the byte two past the base gives first =
            // 17 and "channels 17-24 in use".
            const int first = (offset - base) * 8 + 1;
            return "channels " + std::to_string(first) + "-" + std::to_string(first + 7) + what;
        }
    }
    return "";
}

std::string FleetFailureText(const FleetRadioState& state) {
    std::string text = state.failText;
    // A negative firstDifference means no offset is known, and an offset with no owner adds
    // nothing, so in both cases failText is returned as it stands.
    if (state.firstDifference >= 0) {
        const std::string owner = ImageFieldAt(state.modelIndex, state.firstDifference);
        if (!owner.empty())
            text += " (" + owner + ")";
    }
    return text;
}

} // namespace torvak
