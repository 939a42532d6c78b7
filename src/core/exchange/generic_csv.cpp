/*
 * Reads and writes the generic CSV channel layout. Export writes one row per ExchangeChannel under
 * GenericCsvColumns, deriving Duplex and Offset from the RX–TX difference and the tone columns
 * from ToneColumnsOf, with placeholder values in tone columns a channel does not use. Import
 * splits the text with SplitCsvRecords, takes the first record as the header and passes each later
 * record to one CCsvRowReader. The reader maps column names to field positions without regard to
 * case and runs a fixed chain of column readers per row; the first refusal leaves the row out, and
 * its channel-to-line map and next-channel counter carry over from row to row. In strict mode the
 * first refused row ends the import.
 */
#include "exchange/generic_csv.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "exchange/csv_text.h"
#include "util/number_reader.h"

namespace torvak {

namespace {

/// Largest |TX - RX| written as a "+" or "-" shift; anything further is "split".
constexpr std::int64_t kMaxShift = 7000000; // 70 MHz in 10 Hz units
// Written into the rToneFreq/cToneFreq and DtcsCode/RxDtcsCode cells a channel does not use, so
// every row has a value there; placeholders are in the units of ExchangeTone (tenths of a hertz,
// code as decimal).
constexpr int kPlaceholderTone = 885;
constexpr int kPlaceholderDcs = 23;

// Header names as they are written; when reading, Field and HasColumn compare them in lower case,
// so "FREQUENCY" in a header matches.
const char* const kLocation = "Location";
const char* const kName = "Name";
const char* const kFrequency = "Frequency";
const char* const kDuplex = "Duplex";
const char* const kOffset = "Offset";
const char* const kTone = "Tone";
const char* const kRTone = "rToneFreq";
const char* const kCTone = "cToneFreq";
const char* const kDtcsCode = "DtcsCode";
const char* const kDtcsPolarity = "DtcsPolarity";
const char* const kRxDtcsCode = "RxDtcsCode";
const char* const kCrossMode = "CrossMode";
const char* const kMode = "Mode";
const char* const kSkip = "Skip";
const char* const kPower = "Power";
const char* const kComment = "Comment";
const char* const kUrCall = "URCALL";
const char* const kRpt1Call = "RPT1CALL";
const char* const kRpt2Call = "RPT2CALL";
const char* const kDvCode = "DVCODE";

// Removes spaces, tabs and CR at both ends; a text of nothing else gives "".
std::string Trim(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return "";
    const std::size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

/// Values far beyond any frequency, tone or power are refused while reading, before they can
/// reach a narrower type.
constexpr std::int64_t kLargestValue = 1000000000000LL;

// `scale` is the count of decimal places the result counts in: 5 for MHz read into 10 Hz units, 1
// for watts into tenths, 0 for channel numbers.
std::optional<std::int64_t> ParseScaled(const std::string& text, int scale) {
    return ReadScaledDecimal(text, scale, kLargestValue);
}

/// A field as a message shows it: in quotes, control characters escaped so that the message stays
/// one readable line, and cut short when it is long.
std::string Quoted(const std::string& text) {
    // Example: a 50-character field is shown as its first 40 characters, then "...", inside the
    // quotes.
    constexpr std::size_t kMaxShown = 40;
    std::string shown = "\"";
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i == kMaxShown) {
            shown += "...";
            break;
        }
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            shown += "\\n";
        } else if (c < 0x20 || c == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            shown += escaped;
        } else {
            shown += static_cast<char>(c);
        }
    }
    return shown + "\"";
}

std::string ScaledText(std::int64_t value, int scale) {
    std::int64_t divisor = 1;
    for (int i = 0; i < scale; ++i)
        divisor *= 10;
    char text[48];
    // The fraction is zero-padded to `scale` digits: 14652000 at scale 5 gives "146.52000", 50 at
    // scale 1 gives "5.0".
    std::snprintf(text, sizeof text, "%lld.%0*lld", static_cast<long long>(value / divisor), scale,
                  static_cast<long long>(value % divisor));
    return text;
}

// Power levels are held in tenths of a watt, so 50 gives "5.0W".
std::string PowerText(int tenthsWatt) {
    return ScaledText(tenthsWatt, 1) + "W";
}

/// The tone columns of one channel.
struct ToneColumns {
    std::string tone;
    int rTone = kPlaceholderTone;
    int cTone = kPlaceholderTone;
    int dtcs = kPlaceholderDcs;
    std::string polarity = "NN";
    int rxDtcs = kPlaceholderDcs;
    std::string cross = "Tone->Tone";
};

// Chooses the Tone word and fills only the columns it uses. Both polarity letters are set first,
// for every case: the first for encode, the second for decode. Example: encode CTCSS 885 alone
// gives "Tone" with rToneFreq 88.5; equal CTCSS both ways gives "TSQL"; the same DCS code both
// ways gives "DTCS" even when polarities differ, since DtcsPolarity carries them. Every other pair
// is "Cross": encode none and decode DCS 23 gives CrossMode "->DTCS" and RxDtcsCode 023. Encode
// goes in rToneFreq/DtcsCode and decode in cToneFreq/RxDtcsCode, the columns ReadTones reads them
// back from.
ToneColumns ToneColumnsOf(const ExchangeTone& encode, const ExchangeTone& decode) {
    using Kind = ExchangeTone::Kind;
    ToneColumns c;
    const Kind t = encode.kind;
    const Kind r = decode.kind;
    c.polarity[0] = t == Kind::Dcs && encode.inverted ? 'R' : 'N';
    c.polarity[1] = r == Kind::Dcs && decode.inverted ? 'R' : 'N';
    if (t == Kind::None && r == Kind::None)
        return c;
    if (t == Kind::Ctcss && r == Kind::None) {
        c.tone = "Tone";
        c.rTone = encode.tenths;
        return c;
    }
    if (t == Kind::Ctcss && r == Kind::Ctcss && encode.tenths == decode.tenths) {
        c.tone = "TSQL";
        c.rTone = c.cTone = encode.tenths;
        return c;
    }
    if (t == Kind::Dcs && r == Kind::Dcs && encode.code == decode.code) {
        c.tone = "DTCS";
        c.dtcs = c.rxDtcs = encode.code;
        return c;
    }
    c.tone = "Cross";
    std::string from;
    std::string to;
    if (t == Kind::Ctcss) {
        from = "Tone";
        c.rTone = encode.tenths;
    } else if (t == Kind::Dcs) {
        from = "DTCS";
        c.dtcs = encode.code;
    }
    if (r == Kind::Ctcss) {
        to = "Tone";
        c.cTone = decode.tenths;
    } else if (r == Kind::Dcs) {
        to = "DTCS";
        c.rxDtcs = decode.code;
    }
    c.cross = from + "->" + to;
    return c;
}

/// Reads the data rows of one file against the rules. A row is either taken whole (with notes on
/// what had to change to fit) or left out whole (with the reason).
class CCsvRowReader {
public:
    // Header names are trimmed and lowered; blank names are skipped and, for a name given twice,
    // the first column wins. `m_nextChannel` starts at the start channel; with 0 it is never used.
    CCsvRowReader(const CsvImportRules& rules, const CsvImportOptions& options,
                  const std::vector<std::string>& header)
        : m_rules(rules), m_options(options), m_nextChannel(options.startChannel) {
        for (std::size_t i = 0; i < header.size(); ++i) {
            const std::string name = Lower(Trim(header[i]));
            if (!name.empty() && m_columns.count(name) == 0)
                m_columns[name] = i;
        }
    }

    bool HasColumn(const char* column) const { return m_columns.count(Lower(column)) != 0; }

    /// Reads one row into `channel` and `report`. False when the row is left out; the reason is
    /// then the report's only note ("column Frequency: ...").
    bool ReadRow(const CsvRecord& record, ExchangeChannel& channel, CsvRowReport& report,
                 bool& nameIgnored) {
        // The pointer is valid only while this row is read; Field and TakeChannel read through it.
        m_record = &record;
        m_notes.clear();
        report = CsvRowReport{};
        report.line = record.line;
        // The chain stops at the first refusal, which has set `m_reason`. TakeChannel comes last,
        // so only a row that fits uses up a start-channel number or counts for the duplicate
        // check.
        const bool read = ReadLocation(channel) && ReadFrequencies(channel) && ReadTones(channel) &&
                          ReadMode(channel) && ReadSkip(channel) && ReadPower(channel) &&
                          ReadName(channel, nameIgnored) && TakeChannel(channel);
        // A refused row still names the Location it read when Locations come from the file; with a
        // start channel it gets none, shown as 0, which CsvRowReportText leaves out.
        report.channel = read || m_options.startChannel == 0 ? channel.number : 0;
        if (!read) {
            report.action = CsvRowAction::LeftOut;
            report.notes = {m_reason};
            return false;
        }
        // Notes about columns this radio drops are made only for rows that are taken.
        NoteColumnsNotCarried();
        report.notes = m_notes;
        return true;
    }

private:
    // Three outcomes: no such column gives nothing, a row shorter than the header gives "",
    // otherwise the trimmed field. ReadSkip and ReadName treat a missing column (keep the image's
    // value) differently from an empty cell.
    std::optional<std::string> Field(const char* column) const {
        auto it = m_columns.find(Lower(column));
        if (it == m_columns.end())
            return std::nullopt;
        if (it->second >= m_record->fields.size())
            return std::string();
        return Trim(m_record->fields[it->second]);
    }

    // Always false, so a reader can end with `return Refuse(...)`.
    bool Refuse(const char* column, const std::string& message) {
        m_reason = std::string("column ") + column + ": " + message;
        return false;
    }

    void Note(const char* column, const std::string& message) {
        m_notes.push_back(std::string("column ") + column + ": " + message);
    }

    // Example with 128 channels: "0", "129" and "abc" are refused. A number seen before is refused
    // only when an earlier taken row gave it, since `m_lines` holds taken rows only.
    bool ReadLocation(ExchangeChannel& channel) {
        if (m_options.startChannel > 0) {
            // Placed in file order; the channel is given once the row is known to fit.
            channel.number = 0;
            return true;
        }
        const std::string text = Field(kLocation).value_or("");
        std::optional<std::int64_t> number = ParseScaled(text, 0);
        if (!number || *number < 1 || *number > m_rules.channelCount)
            return Refuse(kLocation, Quoted(text) + " is not a channel number 1.." +
                                         std::to_string(m_rules.channelCount));
        channel.number = static_cast<int>(*number);
        auto seen = m_lines.find(channel.number);
        if (seen != m_lines.end())
            return Refuse(kLocation, "channel " + text + " is already given on line " +
                                         std::to_string(seen->second));
        return true;
    }

    /// The last step of a row that fits: its channel is taken.
    bool TakeChannel(ExchangeChannel& channel) {
        if (m_options.startChannel > 0) {
            if (m_nextChannel > m_rules.channelCount)
                return Refuse(kLocation, "no channel is left after channel " +
                                             std::to_string(m_rules.channelCount));
            channel.number = m_nextChannel++;
        }
        m_lines[channel.number] = m_record->line;
        return true;
    }

    bool InBand(std::int64_t value) const {
        return value >= m_rules.bandLower && value <= m_rules.bandUpper;
    }

    std::string BandText() const {
        return ScaledText(m_rules.bandLower, 5) + ".." + ScaledText(m_rules.bandUpper, 5) + " MHz";
    }

    // RX must lie inside the band. Duplex, in any case: empty gives TX = RX, "off" gives no TX
    // (receive only), "+" and "-" add or subtract Offset, "split" takes Offset as the TX frequency
    // itself. Example: 146.52 with "+" and 0.6 gives TX 14712000 (147.12 MHz). The TX frequency
    // must lie inside the band too.
    bool ReadFrequencies(ExchangeChannel& channel) {
        const std::string rxText = Field(kFrequency).value_or("");
        std::optional<std::int64_t> rx = ParseScaled(rxText, 5);
        if (!rx)
            return Refuse(kFrequency, Quoted(rxText) + " is not a frequency in MHz with at most "
                                                       "five significant decimals");
        if (!InBand(*rx))
            return Refuse(kFrequency, rxText + " MHz is outside the band " + BandText());
        channel.rx = *rx;

        const std::string duplex = Lower(Field(kDuplex).value_or(""));
        if (duplex.empty()) {
            channel.tx = *rx;
            return true;
        }
        if (duplex == "off") {
            channel.tx.reset();
            return true;
        }
        if (duplex != "+" && duplex != "-" && duplex != "split")
            return Refuse(kDuplex, Quoted(duplex) + " is not one of \"\", +, -, split, off");
        const std::string offsetText = Field(kOffset).value_or("");
        std::optional<std::int64_t> offset = ParseScaled(offsetText, 5);
        if (!offset)
            return Refuse(kOffset, Quoted(offsetText) + " is not a frequency in MHz with at "
                                                        "most five significant decimals");
        std::int64_t tx = *offset;
        if (duplex == "+")
            tx = *rx + *offset;
        else if (duplex == "-")
            tx = *rx - *offset;
        // Only "-" can make TX negative; the message names the offset as the cause.
        if (tx < 0)
            return Refuse(kOffset, "the offset " + offsetText +
                                       " MHz is more than the RX frequency " + rxText + " MHz");
        if (!InBand(tx))
            return Refuse(kOffset, "the TX frequency " + ScaledText(tx, 5) +
                                       " MHz is outside the band " + BandText());
        channel.tx = tx;
        return true;
    }

    // The text must read as hertz with one decimal and be on the radio's CTCSS list, so "88.50" or
    // a tone the radio lacks is refused.
    bool ReadCtcss(const char* column, ExchangeTone& tone) {
        const std::string text = Field(column).value_or("");
        // No tone of any radio lies above 999.9 Hz; larger texts are refused while reading.
        std::optional<std::int64_t> tenths = ReadScaledDecimal(text, 1, 9999);
        if (!tenths || std::find(m_rules.ctcssTenths.begin(), m_rules.ctcssTenths.end(),
                                 static_cast<int>(*tenths)) == m_rules.ctcssTenths.end())
            return Refuse(column, Quoted(text) + " is not a CTCSS tone of this radio");
        tone = ExchangeTone::Ctcss(static_cast<int>(*tenths));
        return true;
    }

    // `polarityIndex` picks the DtcsPolarity letter for this direction: 0 for encode, 1 for
    // decode. The octal test runs first, so "089" is refused rather than read as 89. An empty
    // polarity cell counts as "NN".
    bool ReadDcs(const char* column, int polarityIndex, ExchangeTone& tone) {
        const std::string text = Field(column).value_or("");
        // Three octal digits, kept as the decimal number they spell (754 for D754).
        const bool octal = text.find_first_not_of("01234567") == std::string::npos;
        std::optional<std::uint64_t> code = octal ? ReadUnsigned(text, 10, 777) : std::nullopt;
        if (!code || std::find(m_rules.dcsCodes.begin(), m_rules.dcsCodes.end(),
                               static_cast<int>(*code)) == m_rules.dcsCodes.end())
            return Refuse(column, Quoted(text) + " is not a DCS code of this radio");
        std::string polarity = Field(kDtcsPolarity).value_or("");
        std::transform(polarity.begin(), polarity.end(), polarity.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        if (polarity.empty())
            polarity = "NN";
        if (polarity.size() != 2 || (polarity[0] != 'N' && polarity[0] != 'R') ||
            (polarity[1] != 'N' && polarity[1] != 'R'))
            return Refuse(kDtcsPolarity, Quoted(polarity) + " is not two letters N or R");
        tone = ExchangeTone::Dcs(static_cast<int>(*code), polarity[polarityIndex] == 'R');
        return true;
    }

    // Both tones are reset first: unlike the optional fields, a row with no Tone gives a channel
    // with no tone either way, not the image's old tones.
    bool ReadTones(ExchangeChannel& channel) {
        channel.encode = ExchangeTone::None();
        channel.decode = ExchangeTone::None();
        // Words are taken without regard to case, as Duplex and Power are.
        const std::string tone = Field(kTone).value_or("");
        const std::string toneWord = Lower(tone);
        if (tone.empty())
            return true;
        if (toneWord == "tone")
            return ReadCtcss(kRTone, channel.encode);
        if (toneWord == "tsql") {
            if (!ReadCtcss(kCTone, channel.encode))
                return false;
            channel.decode = channel.encode;
            return true;
        }
        // DTCS takes one code from DtcsCode for both directions, each with its own polarity
        // letter.
        if (toneWord == "dtcs")
            return ReadDcs(kDtcsCode, 0, channel.encode) && ReadDcs(kDtcsCode, 1, channel.decode);
        if (toneWord != "cross")
            return Refuse(kTone, Quoted(tone) + " is not one of \"\", Tone, TSQL, DTCS, Cross");
        // Files from before the CrossMode column knew only a CTCSS tone each way.
        const std::string cross = Field(kCrossMode).value_or("Tone->Tone");
        const std::size_t arrow = cross.find("->");
        const std::string from = arrow == std::string::npos ? "?" : Lower(cross.substr(0, arrow));
        const std::string to = arrow == std::string::npos ? "?" : Lower(cross.substr(arrow + 2));
        // One side of the arrow may be empty, not both: "DTCS->" gives an encode code and no
        // decode tone, "->" is refused.
        const bool known = (from.empty() || from == "tone" || from == "dtcs") &&
                           (to.empty() || to == "tone" || to == "dtcs") &&
                           !(from.empty() && to.empty());
        if (!known)
            return Refuse(kCrossMode, Quoted(cross) + " is not one of Tone->Tone, Tone->DTCS, "
                                                      "DTCS->Tone, ->Tone, ->DTCS, DTCS->, "
                                                      "DTCS->DTCS");
        if (from == "tone" && !ReadCtcss(kRTone, channel.encode))
            return false;
        if (from == "dtcs" && !ReadDcs(kDtcsCode, 0, channel.encode))
            return false;
        if (to == "tone" && !ReadCtcss(kCTone, channel.decode))
            return false;
        // Without an RxDtcsCode column one code served both directions.
        const char* rxDcsColumn = HasColumn(kRxDtcsCode) ? kRxDtcsCode : kDtcsCode;
        if (to == "dtcs" && !ReadDcs(rxDcsColumn, 1, channel.decode))
            return false;
        return true;
    }

    // An empty Mode leaves bandwidth unset, so the channel keeps it; FM means wide, NFM narrow, in
    // any case.
    bool ReadMode(ExchangeChannel& channel) {
        const std::string mode = Field(kMode).value_or("");
        if (mode.empty())
            return true;
        if (Lower(mode) == "fm")
            channel.wide = true;
        else if (Lower(mode) == "nfm")
            channel.wide = false;
        else
            return Refuse(kMode, Quoted(mode) + " is not FM or NFM");
        return true;
    }

    // Without a Skip column scan is left unset; an empty cell or "P" puts the channel in the scan
    // list and "S" takes it out.
    bool ReadSkip(ExchangeChannel& channel) {
        std::optional<std::string> skip = Field(kSkip);
        if (!skip)
            return true;
        if (skip->empty() || Lower(*skip) == "p")
            channel.scan = true;
        else if (Lower(*skip) == "s")
            channel.scan = false;
        else
            return Refuse(kSkip, Quoted(*skip) + " is not empty or S");
        return true;
    }

    bool ReadPower(ExchangeChannel& channel) {
        const std::string power = Field(kPower).value_or("");
        if (power.empty())
            return true;
        const std::string lower = Lower(power);
        if (lower == "high") {
            channel.highPower = true;
            return true;
        }
        if (lower == "low") {
            channel.highPower = false;
            return true;
        }
        // A number may end in W and may have spaces before it: "4.5 W" reads as 45 tenths.
        std::string number = lower;
        if (!number.empty() && number.back() == 'w')
            number.pop_back();
        std::optional<std::int64_t> tenths = ParseScaled(Trim(number), 1);
        if (!tenths)
            return Refuse(kPower, Quoted(power) + " is not High, Low or a power in watts");
        // Nearest level; halfway goes to the lower power.
        const std::int64_t toHigh = std::abs(*tenths - m_rules.highPowerTenthsWatt);
        const std::int64_t toLow = std::abs(*tenths - m_rules.lowPowerTenthsWatt);
        channel.highPower = toHigh < toLow;
        const int level =
            *channel.highPower ? m_rules.highPowerTenthsWatt : m_rules.lowPowerTenthsWatt;
        if (*tenths != level)
            Note(kPower, power + " taken as " + (*channel.highPower ? "High (" : "Low (") +
                             PowerText(level) + ")");
        return true;
    }

    // A missing Name column leaves the name unset. On a radio without names a non-empty name only
    // adds a note and sets `nameIgnored`, which ImportGenericCsv keeps for the whole file.
    bool ReadName(ExchangeChannel& channel, bool& nameIgnored) {
        std::optional<std::string> name = Field(kName);
        if (!name)
            return true;
        if (!m_rules.hasNames) {
            if (!name->empty()) {
                nameIgnored = true;
                Note(kName, Quoted(*name) + " left out: this radio has no channel names");
            }
            return true;
        }
        std::string upper;
        bool dropped = false;
        for (char c : *name) {
            const unsigned char u = static_cast<unsigned char>(c);
            // Bytes outside printable ASCII, including every byte of a multi-byte UTF-8 character,
            // are refused in strict mode and dropped otherwise.
            if (u < 0x20 || u > 0x7E) {
                if (m_options.strict)
                    return Refuse(kName, Quoted(*name) + " holds a character a channel name "
                                                         "cannot hold (letters, digits, "
                                                         "punctuation only)");
                dropped = true;
                continue;
            }
            upper += static_cast<char>(std::toupper(u));
        }
        // A character the radio cannot show is taken out rather than guessed at; what is left
        // is cut to the radio's length.
        std::string stored = Trim(upper);
        const bool tooLong = static_cast<int>(stored.size()) > m_rules.nameLength;
        if (tooLong && m_options.strict)
            return Refuse(kName, Quoted(*name) + " is longer than " +
                                     std::to_string(m_rules.nameLength) + " characters");
        // Example with a length of 6: "Repeater 1" becomes "REPEATER 1", then "REPEAT". Trimming
        // after the cut keeps a space at the cut from ending the name.
        if (tooLong)
            stored = Trim(stored.substr(0, static_cast<std::size_t>(m_rules.nameLength)));
        if (dropped || tooLong)
            Note(kName, Quoted(*name) + " stored as " + Quoted(stored) +
                            (tooLong ? " (names have at most " +
                                           std::to_string(m_rules.nameLength) + " characters)"
                                     : " (letters, digits and punctuation only)"));
        // An empty cell gives an empty name, not the old one.
        channel.name = stored;
        return true;
    }

    /// Columns with something in them that no field of this radio keeps.
    void NoteColumnsNotCarried() {
        // TStep is not in this list, so a TStep value is dropped without a note.
        for (const char* column : {kComment, kUrCall, kRpt1Call, kRpt2Call, kDvCode}) {
            const std::string text = Field(column).value_or("");
            if (!text.empty())
                Note(column, Quoted(text) + " left out: this radio has no place for it");
        }
    }

    // Held by reference: the rules and options must outlive the reader, as they do in
    // ImportGenericCsv.
    const CsvImportRules& m_rules;
    const CsvImportOptions& m_options;
    std::map<std::string, std::size_t> m_columns; ///< lower-case column name -> field index
    std::map<int, int> m_lines;                   ///< channel number -> line that gave it
    int m_nextChannel = 0;                        ///< with a start channel: the next one free
    const CsvRecord* m_record = nullptr;
    std::string m_reason;             ///< why the current row is left out
    std::vector<std::string> m_notes; ///< what the current row changed to fit
};

} // namespace

// Built once on first use; ExportGenericCsv writes its fields in this order.
const std::vector<std::string>& GenericCsvColumns() {
    static const std::vector<std::string> columns = {
        "Location",  "Name",     "Frequency",    "Duplex",     "Offset",    "Tone",     "rToneFreq",
        "cToneFreq", "DtcsCode", "DtcsPolarity", "RxDtcsCode", "CrossMode", "Mode",     "TStep",
        "Skip",      "Power",    "Comment",      "URCALL",     "RPT1CALL",  "RPT2CALL", "DVCODE"};
    return columns;
}

std::string CsvRowReportText(const CsvRowReport& row) {
    std::string text = "line " + std::to_string(row.line);
    if (row.channel > 0)
        text += ", channel " + std::to_string(row.channel);
    switch (row.action) {
    case CsvRowAction::Added:
        text += ": added";
        break;
    case CsvRowAction::Replaced:
        text += ": replaced";
        break;
    case CsvRowAction::LeftOut:
        text += ": left out";
        break;
    }
    for (std::size_t i = 0; i < row.notes.size(); ++i)
        text += (i == 0 && row.action == CsvRowAction::LeftOut ? ": " : "; ") + row.notes[i];
    return text;
}

// The extra "0" gives six decimals: 14652000 is written "146.520000".
std::string CsvFrequencyText(std::int64_t value) {
    return ScaledText(value, 5) + "0";
}

std::string ExportGenericCsv(const std::vector<ExchangeChannel>& channels,
                             const CsvPowerLevels& power) {
    std::string text = JoinCsvRecord(GenericCsvColumns()) + "\n";
    for (const ExchangeChannel& ch : channels) {
        std::string duplex;
        std::int64_t offset = 0;
        // No TX writes "off" with offset 0. A shift up to 70 MHz is written as "+" or "-" with its
        // size; a larger one as "split" with TX itself as Offset, which ReadFrequencies reads back
        // the same way.
        if (!ch.tx) {
            duplex = "off";
        } else if (*ch.tx != ch.rx) {
            const std::int64_t shift = *ch.tx - ch.rx;
            if (shift > 0 && shift <= kMaxShift) {
                duplex = "+";
                offset = shift;
            } else if (shift < 0 && -shift <= kMaxShift) {
                duplex = "-";
                offset = -shift;
            } else {
                duplex = "split";
                offset = *ch.tx;
            }
        }
        const ToneColumns tones = ToneColumnsOf(ch.encode, ch.decode);
        char dtcs[8];
        char rxDtcs[8];
        std::snprintf(dtcs, sizeof dtcs, "%03d", tones.dtcs);
        std::snprintf(rxDtcs, sizeof rxDtcs, "%03d", tones.rxDtcs);
        // Unset optional fields are written as wide (FM), in the scan list and high power; TStep
        // is always "5.00" and the last five columns empty.
        const std::vector<std::string> fields = {
            std::to_string(ch.number),
            ch.name.value_or(""),
            CsvFrequencyText(ch.rx),
            duplex,
            CsvFrequencyText(offset),
            tones.tone,
            ScaledText(tones.rTone, 1),
            ScaledText(tones.cTone, 1),
            dtcs,
            tones.polarity,
            rxDtcs,
            tones.cross,
            ch.wide.value_or(true) ? "FM" : "NFM",
            "5.00",
            ch.scan.value_or(true) ? "" : "S",
            PowerText(ch.highPower.value_or(true) ? power.highTenthsWatt : power.lowTenthsWatt),
            "",
            "",
            "",
            "",
            ""};
        text += JoinCsvRecord(fields) + "\n";
    }
    return text;
}

// `result` is cleared first, so on any failure it holds at most the reports of the rows read. Only
// Frequency is required, plus Location when no start channel is given.
bool ImportGenericCsv(const std::string& text, const CsvImportRules& rules, CsvImportResult& result,
                      std::string& error, const CsvImportOptions& options) {
    result = CsvImportResult{};
    std::vector<CsvRecord> records;
    if (!SplitCsvRecords(text, records, error))
        return false;
    if (records.empty()) {
        error = "the file has no header line";
        return false;
    }
    CCsvRowReader reader(rules, options, records.front().fields);
    std::vector<const char*> required = {kFrequency};
    if (options.startChannel <= 0)
        required.insert(required.begin(), kLocation);
    for (const char* column : required) {
        if (!reader.HasColumn(column)) {
            error = "line " + std::to_string(records.front().line) + ": the header has no " +
                    column + " column";
            return false;
        }
    }
    if (options.startChannel > rules.channelCount) {
        error = "the start channel " + std::to_string(options.startChannel) +
                " is not a channel of this radio (1.." + std::to_string(rules.channelCount) + ")";
        return false;
    }
    // Rows gather in `read`, so `result` gets channels only once the whole file has been read
    // without a strict refusal.
    CsvImportResult read;
    for (std::size_t i = 1; i < records.size(); ++i) {
        ExchangeChannel channel;
        CsvRowReport report;
        const bool taken = reader.ReadRow(records[i], channel, report, read.namesIgnored);
        // Strict mode stops at the first refused row: the message is its line and reason, no
        // channel is returned, and the reports go up to and including that row.
        if (!taken && options.strict) {
            error = "line " + std::to_string(report.line) + ", " + report.notes.front();
            read.channels.clear();
            read.rows.push_back(report);
            result.rows = std::move(read.rows);
            return false;
        }
        if (taken)
            read.channels.push_back(channel);
        read.rows.push_back(report);
    }
    // A file with only a header and a file whose every row was refused get different messages;
    // both return the reports.
    if (read.channels.empty()) {
        error = records.size() == 1 ? "the file has no rows after its header"
                                    : "no row of the file fits this radio";
        result.rows = std::move(read.rows);
        return false;
    }
    result = std::move(read);
    return true;
}

} // namespace torvak
