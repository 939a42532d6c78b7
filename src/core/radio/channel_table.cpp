/*
 * Turns the channel records of a radio image into the cells of a channel table, and typed or
 * chosen cell values back into record bytes. Load reads the language document once and fills the
 * columns, the channel counts and every choice list; all later calls only read these members and
 * take the image as an argument. Reads go CellText or CellItemIndex, then FieldIndex and the
 * record helpers. Writes go SetCell or SetCellItem, then CheckCell, then one of WriteFrequency,
 * WriteTone, WriteName or WriteChoice. The 1 KB and 8 KB layouts share this code and differ only
 * where IsLarge() picks the bit positions or the bitmaps.
 */
#include "radio/channel_table.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>

#include "radio/bit_field.h"
#include "radio/channel_records.h"
#include "radio/field_codecs.h"
#include "radio/tone_tables.h"
#include "text/text_catalogue.h"

namespace torvak {

namespace {

// CHINFO holds the column items and the channel counts; DLGS holds the choice texts and the "none"
// text.
constexpr const char* kSection = "CHINFO";
constexpr const char* kTextSection = "DLGS";

// Flag byte bits as the table edits them (1 KB flag byte, 8 KB flag bytes A and B).
constexpr int kBclShift = 0;
constexpr int kSmallBclMax = 3; // 1 KB "BCL" is stored as 3 - list index
constexpr int kSmallBandwidthBit = 2;
constexpr int kSmallScanAddBit = 3;
constexpr int kPowerBit = 4;
constexpr int kCompanderBit = 5;
constexpr int kLargeRevertBit = 2;
constexpr int kLargeBandwidthBit = 3; // list index = 1 - bit
constexpr int kLargePttIdBit = 0;
constexpr int kLargeScramblerBit = 4;
constexpr int kLargeScramblerNumberShift = 5;

/// The range codes an 8 KB image can carry (byte 0x1881 masked).
constexpr int kRangeCodes[] = {0, 8, 64, 72, 128, 136};

/// The characters the name editor accepts, after upper-casing (and a blank, which names read
/// from a radio may hold).
bool IsNameCharacter(char c) {
    // Callers upper-case first, so lower-case letters are absent on purpose; WriteName relies on
    // this order.
    return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'Z') || c == '+' ||
           c == '-' || c == '*' || c == ' ';
}

bool EqualNoCase(const std::string& a, const std::string& b) {
    // The size test comes first, so std::equal never reads past the end of b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string Trimmed(const std::string& text) {
    // Only spaces and tabs are trimmed: "  146.5\t" gives "146.5", and an all-blank text gives an
    // empty string.
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

/// Digits with at most one decimal point and at least one digit.
bool IsFrequencyText(const std::string& text) {
    // For example "146.520" and "446" pass, while ".", "1.2.3", "-5" and the empty text fail.
    int digits = 0;
    int points = 0;
    for (char c : text) {
        if (std::isdigit(static_cast<unsigned char>(c)))
            ++digits;
        else if (c == '.')
            ++points;
        else
            return false;
    }
    return digits > 0 && points <= 1;
}

/// "88.5", "123" (CTCSS) or "D023N" / "d754i" (DCS).
bool IsToneText(const std::string& text) {
    // Only five-character texts starting with D or d count as DCS. Digits 1..3 must be octal and
    // the last character, upper-cased, is the polarity: "d754i" passes and "D028N" fails. Anything
    // else must pass as a CTCSS number.
    if (text.size() == 5 && (text[0] == 'D' || text[0] == 'd')) {
        const char p = static_cast<char>(std::toupper(static_cast<unsigned char>(text[4])));
        for (int i = 1; i <= 3; ++i) {
            if (text[static_cast<std::size_t>(i)] < '0' || text[static_cast<std::size_t>(i)] > '7')
                return false;
        }
        return p == 'N' || p == 'I';
    }
    return IsFrequencyText(text);
}

// The error pointer is optional; a null pointer drops the message.
void SetError(std::string* error, const std::string& text) {
    if (error != nullptr)
        *error = text;
}

// For example {"Low", "High"} gives "Low, High"; this text lists the accepted items in the SetCell
// error.
std::string Joined(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items) {
        if (!out.empty())
            out += ", ";
        out += item;
    }
    return out;
}

} // namespace

// Resets the model and every list from scratch, so a second Load after a language change leaves no
// stale columns.
void CChannelTable::Load(XmlDocument& language, int modelIndex) {
    m_modelIndex = modelIndex;
    m_columns.clear();
    // A negative or missing "colnum" gives no columns.
    const int count = std::max(0, LoadInt(language, kSection, "colnum", 0));
    // The successive "item" keys describe columns 0, 1, 2, ...; a column without an item gets
    // an empty heading and no field.
    bool more = true;
    for (int c = 0; c < count; ++c) {
        ChannelColumn column;
        // Once one item is missing, `more` stays false. Every later column keeps the defaults:
        // empty heading, width -1 and ChannelData::None.
        if (more) {
            std::optional<std::string> text;
            // Column 0 looks up the first item by section and key. Each later column takes the
            // next "item" child through FindChild, so column order follows item order in the file.
            if (c == 0)
                text = FindKeyText(language, kSection, "item");
            else if (language.FindChild("item"))
                text = UnescapeText(language.ChildText());
            more = text.has_value();
            if (more) {
                column.heading = *text;
                const std::string width = language.ChildAttribute("width");
                // "" gives -1, "-5" gives -1 and "80" gives 80; anything below -1 is raised to -1.
                column.width = width.empty() ? -1 : std::max(-1, DecimalTextToInt(width));
                // The id is cast without a range check; an id outside the family's set fails
                // HasField, and the column stays blank and read-only.
                column.data =
                    static_cast<ChannelData>(DecimalTextToInt(language.ChildAttribute("data")));
            }
        }
        m_columns.push_back(column);
    }
    m_smallCount = LoadInt(language, kSection, "chnum", 0);
    m_largeCounts.clear();
    // One count is kept per range code; the 8 KB branch of ChannelCount picks the one whose code
    // matches the image.
    for (int code : kRangeCodes)
        m_largeCounts.emplace_back(code, LoadIndexedInt(language, kSection, "chnum", code));

    m_noneText = LoadText(language, kTextSection, "s_none", "");
    m_toneItems = ToneListTexts(language);
    m_power = ChoiceListTexts(language, kTextSection, "txpower", 1);
    m_scanAdd = ChoiceListTexts(language, kTextSection, "scanadd", 1);
    m_wide = ChoiceListTexts(language, kTextSection, "wide", 1);
    // Two lists are read for "bcl": m_bcl feeds the editor's items and m_bclShown feeds CellText.
    // A 1 KB stored value of 0 maps to index 3, which only the shown list is meant to cover.
    m_bcl = ChoiceListTexts(language, kTextSection, "bcl", 2);
    m_bclShown = ChoiceListTexts(language, kTextSection, "bcl", 3);
    m_on = ChoiceListTexts(language, kTextSection, "on", 1);
    // The scrambler numbers come from no language text. "1".."8" match the 3-bit field plus one,
    // so a stored 0 shows as "1".
    m_scramblerNo.clear();
    for (int i = 1; i <= 8; ++i)
        m_scramblerNo.push_back(std::to_string(i));
}

ChannelData CChannelTable::DataOf(int column) const {
    // Column 0 is the row label column and never has a field; columns past the end give None as
    // well.
    if (column <= 0 || column >= ColumnCount())
        return ChannelData::None;
    return m_columns[static_cast<std::size_t>(column)].data;
}

bool CChannelTable::HasField(int column) const {
    const int d = static_cast<int>(DataOf(column));
    // Compander (13) is the one 1 KB field beyond the first eight ids.
    if (IsLarge())
        return d >= 1 && d <= 14;
    return (d >= 1 && d <= 8) || d == 13;
}

int CChannelTable::ChannelCount(const Image& image) const {
    // With a 1 KB layout and "chnum" of 99, the clamp below gives 47; with an 8 KB layout and a
    // count of 300 it gives 256. The 8 KB count starts at 99 and stays there unless a stored range
    // code equals the image's code.
    int count = m_smallCount;
    int slots = kSmallChannelSlots;
    if (IsLarge()) {
        const int code = RangeCode(image);
        count = 99;
        for (const auto& [c, n] : m_largeCounts) {
            if (c == code)
                count = n;
        }
        slots = kLargeChannelSlots;
    }
    return std::clamp(count, 0, slots);
}

std::string CChannelTable::RowLabel(int count, int number) const {
    return ChannelRowLabel(m_modelIndex, count, number);
}

CellEditor CChannelTable::EditorOf(int column) const {
    // Fields the family lacks get no editor before the data id is looked at.
    if (!HasField(column))
        return CellEditor::None;
    switch (DataOf(column)) {
    case ChannelData::Rx:
    case ChannelData::Tx:
        return CellEditor::Frequency;
    case ChannelData::Decode:
    case ChannelData::Encode:
        return CellEditor::Tone;
    case ChannelData::Name:
        return CellEditor::Name;
    case ChannelData::None:
        return CellEditor::None;
    // Every remaining id (power, scan add, bandwidth, BCL, PTT-ID, scrambler and its number,
    // revert, compander) is edited by picking from a list.
    default:
        return CellEditor::Choice;
    }
}

const std::vector<std::string>& CChannelTable::ChoiceTexts(ChannelData data) const {
    switch (data) {
    case ChannelData::Power:
        return m_power;
    case ChannelData::ScanAdd:
        return m_scanAdd;
    case ChannelData::Bandwidth:
        return m_wide;
    case ChannelData::Bcl:
        return m_bcl;
    case ChannelData::ScramblerNumber:
        return m_scramblerNo;
    case ChannelData::PttId:
    case ChannelData::Revert:
    case ChannelData::Compander:
    case ChannelData::Scrambler:
        return m_on;
    default:
        // m_noItems is never filled, so the fallback is a shared empty list that callers may keep
        // a reference to.
        return m_noItems;
    }
}

const std::vector<std::string>& CChannelTable::CellItems(int column) const {
    // Tone editors offer the tone list; choice editors offer the list for their data id; frequency
    // and name editors offer nothing.
    switch (EditorOf(column)) {
    case CellEditor::Tone:
        return m_toneItems;
    case CellEditor::Choice:
        return ChoiceTexts(DataOf(column));
    default:
        return m_noItems;
    }
}

// Only RX and TX always need the password; power and bandwidth need it only on the 8 KB family.
bool CChannelTable::NeedsPassword(int column) const {
    if (!HasField(column))
        return false;
    switch (DataOf(column)) {
    case ChannelData::Rx:
    case ChannelData::Tx:
        return true;
    case ChannelData::Power:
    case ChannelData::Bandwidth:
        return IsLarge();
    default:
        return false;
    }
}

bool CChannelTable::IsReadOnly(const Image& image, int number, int column) const {
    // Columns without a field, and channel numbers outside the layout, are never editable.
    if (!HasField(column) || ChannelRecordOffset(m_modelIndex, number) < 0)
        return true;
    // RX stays writable on an empty channel, because typing an RX frequency is how a channel is
    // created.
    if (DataOf(column) == ChannelData::Rx)
        return false;
    return IsChannelEmpty(image, m_modelIndex, number);
}

// Returns the list index the stored bits stand for, not the raw bits; WriteChoice applies the
// inverse mappings. The result is -1 for ids with no flag bits.
int CChannelTable::FieldIndex(const Image& image, int record, int number, ChannelData data) const {
    const int flags = record + kRecordFlags;
    const int flagsB = record + kRecordFlagsB;
    const bool large = IsLarge();
    switch (data) {
    case ChannelData::Power:
        return GetBit(image, flags, kPowerBit) ? 1 : 0;
    case ChannelData::ScanAdd:
        // The 8 KB layout keeps scan add in the bitmap at 0x1840 rather than in the record.
        return (large ? IsScanAdd(image, number) : GetBit(image, flags, kSmallScanAddBit)) ? 1 : 0;
    case ChannelData::Bandwidth:
        // The 8 KB bandwidth bit is inverted: bit set gives index 0, bit clear gives 1. The 1 KB
        // bit maps directly.
        return large ? (GetBit(image, flags, kLargeBandwidthBit) ? 0 : 1)
                     : (GetBit(image, flags, kSmallBandwidthBit) ? 1 : 0);
    case ChannelData::Bcl: {
        const int value = GetBits(image, flags, kBclShift, 2);
        // 1 KB stores 3 minus the index: stored 3 gives index 0 and stored 0 gives index 3.
        return large ? value : kSmallBclMax - value;
    }
    case ChannelData::PttId:
        return GetBit(image, flagsB, kLargePttIdBit) ? 1 : 0;
    case ChannelData::ScramblerNumber:
        // Three bits, 0..7.
        return GetBits(image, flagsB, kLargeScramblerNumberShift, 3);
    case ChannelData::Revert:
        return GetBit(image, flags, kLargeRevertBit) ? 1 : 0;
    case ChannelData::Compander:
        return GetBit(image, flags, kCompanderBit) ? 1 : 0;
    case ChannelData::Scrambler:
        return GetBit(image, flagsB, kLargeScramblerBit) ? 1 : 0;
    default:
        return -1;
    }
}

std::string CChannelTable::CellText(const Image& image, int number, int column) const {
    // Order matters: the field check comes first, then the layout and the empty test, so an empty
    // channel shows blank in every column.
    if (!HasField(column))
        return std::string();
    const int record = ChannelRecordOffset(m_modelIndex, number);
    if (record < 0 || IsChannelEmpty(image, m_modelIndex, number))
        return std::string();
    // Frequency and tone texts depend on the layout's byte order, so both layouts read through the
    // same formatters.
    const ByteOrder order = ByteOrderOf(m_modelIndex);
    const ChannelData data = DataOf(column);
    switch (data) {
    case ChannelData::Rx:
        return FormatFrequency(ReadFrequencyField(image, record + kRecordRx), order);
    case ChannelData::Tx:
        return FormatFrequency(ReadFrequencyField(image, record + kRecordTx), order);
    case ChannelData::Decode:
    case ChannelData::Encode: {
        const int offset = data == ChannelData::Decode ? kRecordDecodeTone : kRecordEncodeTone;
        const std::string tone = FormatTone(ReadToneField(image, record + offset), order);
        // A tone field that formats to nothing shows the language's "none" text.
        return tone.empty() ? m_noneText : tone;
    }
    case ChannelData::Name:
        // Only the 8 KB family reaches here, because HasField excludes Name (10) on 1 KB; names
        // live in the table at 0x1000, not in the record.
        return FormatTextField(image, ChannelNameOffset(number), kChannelNameLength);
    case ChannelData::ScramblerNumber:
        // Stored 0 shows as "1", matching m_scramblerNo.
        return std::to_string(FieldIndex(image, record, number, data) + 1);
    default: {
        const int index = FieldIndex(image, record, number, data);
        // BCL reads from m_bclShown so the 1 KB index 3 has a text; every other choice uses the
        // editor's list.
        const std::vector<std::string>& texts =
            data == ChannelData::Bcl ? m_bclShown : ChoiceTexts(data);
        return index >= 0 && index < static_cast<int>(texts.size())
                   ? texts[static_cast<std::size_t>(index)]
                   : std::string();
    }
    }
}

int CChannelTable::CellItemIndex(const Image& image, int number, int column) const {
    const std::vector<std::string>& items = CellItems(column);
    // Columns without items and empty channels select nothing.
    if (items.empty() || IsChannelEmpty(image, m_modelIndex, number))
        return -1;
    if (EditorOf(column) == CellEditor::Choice) {
        const int index =
            FieldIndex(image, ChannelRecordOffset(m_modelIndex, number), number, DataOf(column));
        // A choice index beyond the list, or the -1 of FieldIndex, selects nothing.
        return index < static_cast<int>(items.size()) ? index : -1;
    }
    // Tones are matched by text, case-insensitive, so a tone outside the list gives -1.
    const std::string text = CellText(image, number, column);
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (EqualNoCase(items[i], text))
            return static_cast<int>(i);
    }
    return -1;
}

bool CChannelTable::CheckCell(const Image& image, int number, int column,
                              std::string* error) const {
    // A slot inside the layout but beyond the radio's channel count is rejected: with a count of
    // 99, channel 120 of an 8 KB image fails here.
    if (ChannelRecordOffset(m_modelIndex, number) < 0 || number > ChannelCount(image)) {
        SetError(error, "Channel " + std::to_string(number) + " is not in this radio.");
        return false;
    }
    if (IsReadOnly(image, number, column)) {
        // The message tells apart a column with no field from a field locked because the channel
        // is empty.
        SetError(error, HasField(column) ? "Channel " + std::to_string(number) +
                                               " is empty: enter its RX frequency first."
                                         : "This column cannot be edited.");
        return false;
    }
    return true;
}

bool CChannelTable::SetCell(Image& image, const ModelLimits& limits, int number, int column,
                            const std::string& text, std::string* error) const {
    if (!CheckCell(image, number, column, error))
        return false;
    // The text the cell shows (Enter on an unchanged editor) writes nothing: a field read
    // from a radio with bits no editor owns stays as it was.
    if (text == CellText(image, number, column))
        return true;
    // Trimming happens only after the unchanged-text test, so " 146.5" is not treated as the shown
    // "146.5".
    const std::string value = Trimmed(text);
    const ChannelData data = DataOf(column);
    switch (EditorOf(column)) {
    case CellEditor::Frequency:
        return WriteFrequency(image, limits, number, data, value, error);
    case CellEditor::Tone:
        return WriteTone(image, limits, number, data, value, error);
    case CellEditor::Name:
        return WriteName(image, number, value, error);
    case CellEditor::Choice: {
        // The trimmed text is matched case-insensitively against the column's items; "high" picks
        // "High".
        const std::vector<std::string>& items = CellItems(column);
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (EqualNoCase(items[i], value))
                return WriteChoice(image, number, data, static_cast<int>(i), error);
        }
        SetError(error, "\"" + value + "\" is not one of: " + Joined(items) + ".");
        return false;
    }
    case CellEditor::None:
        break;
    }
    SetError(error, "This column cannot be edited.");
    return false;
}

bool CChannelTable::SetCellItem(Image& image, const ModelLimits& limits, int number, int column,
                                int item, std::string* error) const {
    if (!CheckCell(image, number, column, error))
        return false;
    const std::vector<std::string>& items = CellItems(column);
    // The index is checked against the same list the editor showed.
    if (item < 0 || item >= static_cast<int>(items.size())) {
        SetError(error, "No such item.");
        return false;
    }
    // Choice columns write the index directly. Tone columns pass the item's text, or an empty text
    // for item 0, so WriteTone stores no tone for it.
    if (EditorOf(column) == CellEditor::Choice)
        return WriteChoice(image, number, DataOf(column), item, error);
    // Item 0 of a tone list is "none" whatever its text says.
    return WriteTone(image, limits, number, DataOf(column),
                     item == 0 ? std::string() : items[static_cast<std::size_t>(item)], error);
}

bool CChannelTable::WriteFrequency(Image& image, const ModelLimits& limits, int number,
                                   ChannelData data, const std::string& typed,
                                   std::string* error) const {
    std::string text = typed;
    // An empty text passes this check: on RX it clears the channel and on TX it clears TX and the
    // encode tone.
    if (!text.empty() && !IsFrequencyText(text)) {
        SetError(error, "\"" + typed + "\" is not a frequency in MHz.");
        return false;
    }
    // Outside the band: the nearer band limit, without a message.
    const int side = CheckFrequencyRange(text, limits);
    // A nonzero side replaces the text with the nearer band limit, and the value is then stored
    // without an error.
    if (side != 0)
        text = FormatBandLimit(side, limits);
    const ByteOrder order = ByteOrderOf(m_modelIndex);
    FrequencyField field;
    // The error quotes what was typed, not the substituted band limit.
    if (!ParseFrequency(text, order, field)) {
        SetError(error, "\"" + typed + "\" does not fit the frequency field.");
        return false;
    }
    const int record = ChannelRecordOffset(m_modelIndex, number);
    const bool large = IsLarge();
    // TX never changes whether the channel exists. An empty TX also resets the encode tone to
    // kNoTone.
    if (data == ChannelData::Tx) {
        WriteFrequencyField(image, record + kRecordTx, field);
        if (text.empty())
            WriteToneField(image, record + kRecordEncodeTone, kNoTone);
        return true;
    }
    // An empty RX empties the whole channel. Priority and DW1 bytes that pointed at it are then
    // reset to none, so they never name an empty channel.
    if (text.empty()) {
        ClearChannel(image, m_modelIndex, number);
        ReleaseChannelReferences(image, m_modelIndex, number);
        return true;
    }
    // ClearChannel runs first so bytes left by an earlier channel are reset before the new
    // frequencies go in; the TX write gives a new channel TX equal to RX.
    if (IsChannelEmpty(image, m_modelIndex, number)) {
        // A new channel transmits on its receive frequency.
        ClearChannel(image, m_modelIndex, number);
        WriteFrequencyField(image, record + kRecordTx, field);
    }
    WriteFrequencyField(image, record + kRecordRx, field);
    // On the 8 KB layout the in-use bit is what IsChannelEmpty tests, so without it the new
    // channel would still read as empty.
    if (large)
        SetChannelInUse(image, number, true);
    return true;
}

bool CChannelTable::WriteTone(Image& image, const ModelLimits& limits, int number, ChannelData data,
                              const std::string& text, std::string* error) const {
    // An empty text stores no tone.
    std::string tone = text;
    if (!tone.empty()) {
        auto match = std::find_if(m_toneItems.begin(), m_toneItems.end(),
                                  [&](const std::string& item) { return EqualNoCase(item, tone); });
        // The first tone item is "none": matching it clears the tone even when its text would
        // parse as a tone.
        if (!m_toneItems.empty() && match == m_toneItems.begin()) {
            // The "none" item stores no tone, even when its text would read as a tone.
            tone.clear();
        } else if (match == m_toneItems.end() && !IsToneText(tone)) {
            SetError(error, "\"" + text + "\" is not a CTCSS tone or a DCS code (D023N).");
            return false;
        }
    }
    const ByteOrder order = ByteOrderOf(m_modelIndex);
    const ToneField field = ParseTone(tone, order, limits);
    const int record = ChannelRecordOffset(m_modelIndex, number);
    if (data == ChannelData::Encode) {
        WriteToneField(image, record + kRecordEncodeTone, field);
        return true;
    }
    // A decode tone on a channel without tones is its encode tone too.
    const bool noTones =
        FormatTone(ReadToneField(image, record + kRecordDecodeTone), order).empty() &&
        FormatTone(ReadToneField(image, record + kRecordEncodeTone), order).empty();
    // noTones is read before this write; checking afterwards would find the new decode tone and
    // skip the encode copy.
    WriteToneField(image, record + kRecordDecodeTone, field);
    if (noTones)
        WriteToneField(image, record + kRecordEncodeTone, field);
    return true;
}

// `k` is the list index from the editor; `on` treats every nonzero index as set.
bool CChannelTable::WriteChoice(Image& image, int number, ChannelData data, int k,
                                std::string* error) const {
    const int record = ChannelRecordOffset(m_modelIndex, number);
    const int flags = record + kRecordFlags;
    const int flagsB = record + kRecordFlagsB;
    const bool large = IsLarge();
    const bool on = k != 0;
    switch (data) {
    case ChannelData::Power:
        SetBit(image, flags, kPowerBit, on);
        return true;
    case ChannelData::ScanAdd:
        if (large)
            SetScanAdd(image, number, on);
        else
            SetBit(image, flags, kSmallScanAddBit, on);
        return true;
    case ChannelData::Bandwidth:
        // Inverted to match FieldIndex: index 0 sets the 8 KB bit.
        if (large)
            SetBit(image, flags, kLargeBandwidthBit, !on);
        else
            SetBit(image, flags, kSmallBandwidthBit, on);
        return true;
    case ChannelData::Bcl:
        // 1 KB stores 3 - k: index 0 writes 3 and index 3 writes 0. The 8 KB value is the index
        // itself.
        SetBits(image, flags, kBclShift, 2,
                static_cast<std::uint8_t>(large ? k : kSmallBclMax - k));
        return true;
    case ChannelData::PttId:
        SetBit(image, flagsB, kLargePttIdBit, on);
        return true;
    case ChannelData::ScramblerNumber:
        // Index k of "1".."8" is stored as k, so item "1" writes 0.
        SetBits(image, flagsB, kLargeScramblerNumberShift, 3, static_cast<std::uint8_t>(k));
        return true;
    case ChannelData::Revert:
        SetBit(image, flags, kLargeRevertBit, on);
        return true;
    case ChannelData::Compander:
        SetBit(image, flags, kCompanderBit, on);
        return true;
    case ChannelData::Scrambler:
        SetBit(image, flagsB, kLargeScramblerBit, on);
        return true;
    default:
        SetError(error, "This column cannot be edited.");
        return false;
    }
}

bool CChannelTable::WriteName(Image& image, int number, const std::string& text,
                              std::string* error) const {
    std::string name = text;
    // Upper-casing happens before both checks, so "ch-1a" is stored as "CH-1A".
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The limit is the 6 name bytes of each 8-byte slot at 0x1000; "REPEAT1" has seven characters
    // and is refused.
    if (name.size() > static_cast<std::size_t>(kChannelNameLength)) {
        SetError(error, "A channel name has at most " + std::to_string(kChannelNameLength) +
                            " characters.");
        return false;
    }
    if (!std::all_of(name.begin(), name.end(), IsNameCharacter)) {
        SetError(error, "A channel name holds only letters, digits and + - *.");
        return false;
    }
    // The checked text goes to the channel's name slot; how shorter names are padded is left to
    // ParseTextField.
    ParseTextField(name, image, ChannelNameOffset(number), kChannelNameLength);
    return true;
}

std::vector<PriorityItem> CChannelTable::PriorityItems(const Image& image) const {
    // The first item stores 0xFF (none) and shows the language's "none" text.
    std::vector<PriorityItem> items{{m_noneText, kNoChannel}};
    // The byte cannot name channel 256: 0xFF means none.
    for (int i = 0; i < kLargeChannelSlots - 1; ++i) {
        // Item text is the 1-based channel number and data is the 0-based index; channel 12 in use
        // gives {"12", 11}.
        if (IsChannelInUse(image, i + 1))
            items.push_back({std::to_string(i + 1), i});
    }
    return items;
}

int CChannelTable::PriorityIndex(const std::vector<PriorityItem>& items, const Image& image) {
    // The stored byte is compared with each item's data, so a byte naming a channel no longer in
    // use selects item 0, "none".
    const int stored = image[kPriorityChannelOffset];
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].data == stored)
            return static_cast<int>(i);
    }
    return 0;
}

bool CChannelTable::SetPriority(Image& image, int data, std::string* error) {
    // 0xFF is always allowed. Other values must be an index 0..254 whose channel (index + 1) is in
    // use, which keeps the byte clear of 0xFF's meaning.
    if (data != kNoChannel &&
        (data < 0 || data >= kLargeChannelSlots - 1 || !IsChannelInUse(image, data + 1))) {
        SetError(error, "The priority channel must be a channel in use.");
        return false;
    }
    image[kPriorityChannelOffset] = static_cast<std::uint8_t>(data);
    return true;
}

void CChannelTable::SaveColumnWidths(XmlDocument& language, const std::vector<int>& widths) {
    // Nothing is written unless the first item exists.
    if (widths.empty() || !FindKeyText(language, kSection, "item"))
        return;
    for (std::size_t c = 0; c < widths.size(); ++c) {
        // Items are walked the way Load reads them. Widths past the last item are dropped, and
        // items past the last width keep their old attribute.
        if (c > 0 && !language.FindChild("item"))
            return;
        language.SetChildAttribute("width", std::to_string(widths[c]));
    }
}

} // namespace torvak
