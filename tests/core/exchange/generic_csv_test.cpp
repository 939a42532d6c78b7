// The generic CSV format: tone and duplex columns both ways, tolerant reading,
// and every refusal naming its line and column.

#include <gtest/gtest.h>

#include "exchange/csv_text.h"
#include "exchange/generic_csv.h"

namespace torvak {
namespace {

const std::string kHeader = "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,"
                            "DtcsCode,DtcsPolarity,RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,"
                            "Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\n";

// Rules of a 16-channel radio with a band of 400 to 470 MHz in 10 Hz units, five CTCSS tones in
// tenths of a hertz (67.0 to 250.3 Hz), three DCS codes and names. The refusal cases rely on these
// lists: 71.9 Hz and code 024 are not in them, and location 17 lies beyond the last channel.
CsvImportRules UhfRules() {
    CsvImportRules rules;
    rules.channelCount = 16;
    rules.bandLower = 40000000;
    rules.bandUpper = 47000000;
    rules.ctcssTenths = {670, 885, 1000, 1318, 2503};
    rules.dcsCodes = {23, 25, 754};
    rules.hasNames = true;
    return rules;
}

ExchangeChannel Channel(int number, std::int64_t rx, std::optional<std::int64_t> tx) {
    ExchangeChannel ch;
    ch.number = number;
    ch.rx = rx;
    ch.tx = tx;
    // wide, scan and highPower are set rather than left empty, so the export writes a value in
    // each column and the imported channel can compare equal.
    ch.wide = true;
    ch.scan = true;
    ch.highPower = true;
    ch.name = "";
    return ch;
}

/// The fields of the export's first data line.
std::vector<std::string> ExportedRow(const ExchangeChannel& ch) {
    std::vector<CsvRecord> records;
    std::string error;
    // Record 0 is the header and record 1 is the one data row.
    EXPECT_TRUE(SplitCsvRecords(ExportGenericCsv({ch}), records, error)) << error;
    EXPECT_EQ(records.size(), 2u);
    // On a wrong count, an empty vector makes the callers' size assertions fail instead of
    // indexing past the end.
    return records.size() == 2 ? records[1].fields : std::vector<std::string>{};
}

ExchangeChannel ImportOne(const std::string& text) {
    CsvImportResult result;
    std::string error;
    EXPECT_TRUE(ImportGenericCsv(text, UhfRules(), result, error)) << error;
    EXPECT_EQ(result.channels.size(), 1u);
    // On failure, a default channel keeps the caller's checks running without indexing an empty
    // vector.
    return result.channels.empty() ? ExchangeChannel{} : result.channels[0];
}

// ---- tones ---------------------------------------------------------------------

struct ToneCase {
    ExchangeTone encode;
    ExchangeTone decode;
    // Tone, rToneFreq, cToneFreq, DtcsCode, DtcsPolarity, RxDtcsCode, CrossMode
    std::vector<std::string> columns;
};

void PrintTo(const ToneCase& c, std::ostream* os) {
    *os << ExchangeToneText(c.encode) << "/" << ExchangeToneText(c.decode);
}

class CsvTones : public testing::TestWithParam<ToneCase> {};

// Each combination is exported and its tone columns are compared. The export is then imported back
// and must give the same channel.
TEST_P(CsvTones, ExportWritesTheColumnsAndImportReadsThemBack) {
    const ToneCase& c = GetParam();
    ExchangeChannel ch = Channel(3, 44600625, 44600625);
    ch.encode = c.encode;
    ch.decode = c.decode;
    const std::vector<std::string> row = ExportedRow(ch);
    ASSERT_EQ(row.size(), 21u);
    // Fields 5 to 11 are the seven tone columns, Tone through CrossMode. Unused ones carry the
    // filler 88.5, 023, NN and Tone->Tone seen in the None/None case.
    EXPECT_EQ(std::vector<std::string>(row.begin() + 5, row.begin() + 12), c.columns);
    EXPECT_EQ(ImportOne(ExportGenericCsv({ch})), ch);
}

using T = ExchangeTone;
// The Tone column follows the pair. A CTCSS encode alone is Tone, one CTCSS tone both ways is
// TSQL, and one DCS code both ways is DTCS. Any other pair is Cross, with CrossMode naming the
// encode and decode kinds and leaving a side empty for none. DCS codes have three digits with
// leading zeros (25 is 025). DtcsPolarity has one letter per direction, N or R, as in NR for 754
// normal then inverted.
INSTANTIATE_TEST_SUITE_P(
    EveryCombination, CsvTones,
    testing::Values(
        ToneCase{T::None(), T::None(), {"", "88.5", "88.5", "023", "NN", "023", "Tone->Tone"}},
        ToneCase{
            T::Ctcss(1000), T::None(), {"Tone", "100.0", "88.5", "023", "NN", "023", "Tone->Tone"}},
        ToneCase{T::Ctcss(670),
                 T::Ctcss(670),
                 {"TSQL", "67.0", "67.0", "023", "NN", "023", "Tone->Tone"}},
        ToneCase{T::Dcs(754, false),
                 T::Dcs(754, true),
                 {"DTCS", "88.5", "88.5", "754", "NR", "754", "Tone->Tone"}},
        ToneCase{T::Ctcss(670),
                 T::Ctcss(2503),
                 {"Cross", "67.0", "250.3", "023", "NN", "023", "Tone->Tone"}},
        ToneCase{T::Ctcss(1318),
                 T::Dcs(25, true),
                 {"Cross", "131.8", "88.5", "023", "NR", "025", "Tone->DTCS"}},
        ToneCase{T::Dcs(25, true),
                 T::Ctcss(1318),
                 {"Cross", "88.5", "131.8", "025", "RN", "023", "DTCS->Tone"}},
        ToneCase{
            T::None(), T::Ctcss(1000), {"Cross", "88.5", "100.0", "023", "NN", "023", "->Tone"}},
        ToneCase{
            T::None(), T::Dcs(754, false), {"Cross", "88.5", "88.5", "023", "NN", "754", "->DTCS"}},
        ToneCase{
            T::Dcs(23, true), T::None(), {"Cross", "88.5", "88.5", "023", "RN", "023", "DTCS->"}},
        ToneCase{T::Dcs(23, false),
                 T::Dcs(754, true),
                 {"Cross", "88.5", "88.5", "023", "NR", "754", "DTCS->DTCS"}}));

// ---- duplex --------------------------------------------------------------------

struct DuplexCase {
    // An empty tx means the channel does not transmit; it is exported as duplex off.
    std::optional<std::int64_t> tx;
    std::string duplex;
    std::string offset;
};

void PrintTo(const DuplexCase& c, std::ostream* os) {
    *os << c.duplex << " " << c.offset;
}

class CsvDuplex : public testing::TestWithParam<DuplexCase> {};

TEST_P(CsvDuplex, ExportWritesTheShiftAndImportReadsItBack) {
    const DuplexCase& c = GetParam();
    ExchangeChannel ch = Channel(1, 40000000, c.tx); // RX 400 MHz at the band edge
    const std::vector<std::string> row = ExportedRow(ch);
    ASSERT_EQ(row.size(), 21u);
    // Frequencies are written with six decimals, although the values hold 10 Hz steps.
    EXPECT_EQ(row[2], "400.000000");
    EXPECT_EQ(row[3], c.duplex);
    EXPECT_EQ(row[4], c.offset);
    CsvImportRules wide = UhfRules();
    // A band of 0 to 999.99999 MHz lets the import accept TX values such as 146.52 MHz that
    // UhfRules would refuse.
    wide.bandLower = 0;
    wide.bandUpper = 99999999;
    CsvImportResult result;
    std::string error;
    ASSERT_TRUE(ImportGenericCsv(ExportGenericCsv({ch}), wide, result, error)) << error;
    EXPECT_EQ(result.channels.at(0).tx, c.tx);
}

// With RX at 400 MHz, a TX up to 70 MHz above it is a + shift: 405 MHz exports as +5.000000 and
// 470 MHz as +70.000000. 470.00001 MHz is 70.00001 MHz above, beyond that shift, so it is written
// as split with the TX frequency itself in Offset. A TX 253.48 MHz below RX is written as split
// the same way.
INSTANTIATE_TEST_SUITE_P(
    EveryForm, CsvDuplex,
    testing::Values(DuplexCase{40000000, "", "0.000000"}, DuplexCase{40500000, "+", "5.000000"},
                    DuplexCase{47000000, "+", "70.000000"},      // the largest shift
                    DuplexCase{47000001, "split", "470.000010"}, // one step beyond it
                    DuplexCase{14652000, "split", "146.520000"}, // below RX, far away
                    DuplexCase{std::nullopt, "off", "0.000000"}));

// A minus shift subtracts the offset: 446.00625 MHz minus 5 MHz gives 441.00625 MHz, which is
// 44100625 in 10 Hz steps.
TEST(CsvDuplex, MinusShiftReadsBelowTheReceiveFrequency) {
    const ExchangeChannel ch = ImportOne(kHeader + "2,,446.006250,-,5.000000,,,,,,,,FM\n");
    EXPECT_EQ(ch.rx, 44600625);
    EXPECT_EQ(ch.tx, 44100625);
}

// ---- tolerant reading ----------------------------------------------------------

TEST(CsvImport, FindsColumnsByNameInAnyOrderAndFillsOnlyWhatIsThere) {
    // Columns reordered, an unknown one, Mode/Skip/Power missing, a trailing empty field.
    const ExchangeChannel ch = ImportOne("Frequency,Extra,Location,Tone,rToneFreq,Name\r\n"
                                         "433.500000,x,7,Tone,88.5,rpt-1,\r\n");
    // Location is found by name even though it is the third column.
    EXPECT_EQ(ch.number, 7);
    EXPECT_EQ(ch.rx, 43350000);
    // Without Duplex and Offset columns, TX equals RX.
    EXPECT_EQ(ch.tx, 43350000);
    EXPECT_EQ(ch.encode, ExchangeTone::Ctcss(885));
    // Tone with only rToneFreq sets the encode tone; decode stays none.
    EXPECT_EQ(ch.decode, ExchangeTone::None());
    // Names are upper-cased on import.
    EXPECT_EQ(ch.name, "RPT-1");
    // Missing Mode, Skip and Power columns leave these optionals empty rather than given a
    // default.
    EXPECT_FALSE(ch.wide.has_value());
    EXPECT_FALSE(ch.scan.has_value());
    EXPECT_FALSE(ch.highPower.has_value());
}

// Power accepts High and Low in any case, and watt values with or without a W unit, each mapped to
// a level. 3.0W reads as Low, the same as 2.5W, while 4W and 8 read as High.
TEST(CsvImport, PowerTakesLevelsWordsAndNearestWatts) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"5.0W", true}, {"1.0W", false}, {"High", true},  {"low", false},
        {"4W", true},   {"2.5W", false}, {"3.0W", false}, {"8", true}};
    for (const auto& [power, high] : cases) {
        const ExchangeChannel ch =
            ImportOne("Location,Frequency,Power\n1,446.0,\"" + power + "\"\n");
        EXPECT_EQ(ch.highPower, high) << power;
    }
}

TEST(CsvImport, ModeAndSkip) {
    // NFM reads as narrow, and Skip S leaves scanning off. FM with an empty Skip gives wide and
    // scanning on.
    const ExchangeChannel narrow = ImportOne("Location,Frequency,Mode,Skip\n1,446.0,NFM,S\n");
    EXPECT_EQ(narrow.wide, false);
    EXPECT_EQ(narrow.scan, false);
    const ExchangeChannel wide = ImportOne("Location,Frequency,Mode,Skip\n1,446.0,FM,\n");
    EXPECT_EQ(wide.wide, true);
    EXPECT_EQ(wide.scan, true);
}

// Values such as cross, nr, tone->dtcs, nfm and s match in any letter case. The column names here
// keep their usual case.
TEST(CsvImport, WordsAreTakenWithoutRegardToCase) {
    const ExchangeChannel cross =
        ImportOne("Location,Frequency,Tone,rToneFreq,RxDtcsCode,DtcsPolarity,CrossMode,Mode,Skip\n"
                  "1,446.0,cross,67.0,025,nr,tone->dtcs,nfm,s\n");
    EXPECT_EQ(cross.encode, ExchangeTone::Ctcss(670));
    EXPECT_EQ(cross.decode, ExchangeTone::Dcs(25, true));
    EXPECT_EQ(cross.wide, false);
    EXPECT_EQ(cross.scan, false);
    const ExchangeChannel tsql =
        ImportOne("Location,Frequency,Tone,cToneFreq,Mode\n1,446.0,Tsql,100.0,Fm\n");
    EXPECT_EQ(tsql.decode, ExchangeTone::Ctcss(1000));
    EXPECT_EQ(tsql.wide, true);
}

// A name on a radio without names is dropped and flagged in namesIgnored; the import still
// succeeds.
TEST(CsvImport, NamesOnARadioWithoutThemAreReportedNotRefused) {
    CsvImportRules rules = UhfRules();
    rules.hasNames = false;
    CsvImportResult result;
    std::string error;
    ASSERT_TRUE(ImportGenericCsv("Location,Name,Frequency\n1,HOME,446.0\n", rules, result, error));
    EXPECT_TRUE(result.namesIgnored);
    EXPECT_FALSE(result.channels.at(0).name.has_value());
}

// ---- refusals --------------------------------------------------------------------

struct RefusalCase {
    std::string row;      ///< the data line after the full header (line 2), or a whole text
    std::string expected; ///< the start of the error
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.row;
}

class CsvRefusal : public testing::TestWithParam<RefusalCase> {};

// Each case is imported twice. The strict import must fail with the expected message and keep no
// channels. The tolerant import must keep the good first row and report the bad one.
TEST_P(CsvRefusal, StrictRefusesTheWholeImportOtherwiseTheRowIsLeftOut) {
    const RefusalCase& c = GetParam();
    // rfind at position 0 tests for a prefix: a case that starts with Location is a whole file,
    // not a row.
    const bool wholeText = c.row.rfind("Location", 0) == 0;
    // A good first row, so that a refusal on the second one shows nothing is kept.
    const std::string text =
        wholeText ? c.row : kHeader + "1,,446.000000,,0.0,,,,,,,,FM\n" + c.row + "\n";
    CsvImportResult result;
    std::string error;
    CsvImportOptions strict;
    strict.strict = true;
    EXPECT_FALSE(ImportGenericCsv(text, UhfRules(), result, error, strict));
    EXPECT_EQ(error.substr(0, c.expected.size()), c.expected) << error;
    EXPECT_TRUE(result.channels.empty());

    // Without --strict the good row is taken and the bad one left out with the same reason.
    const bool takesWhatFits = ImportGenericCsv(text, UhfRules(), result, error);
    // A message without a column is about the file itself, such as an unclosed quote or a header
    // that lacks Frequency, so the tolerant import fails too.
    if (wholeText || c.expected.find("column") == std::string::npos) {
        EXPECT_FALSE(takesWhatFits); // not a channel list at all
        return;
    }
    if (c.expected.find("column Name") != std::string::npos)
        return; // names are shortened instead; see NamesAreCutToWhatTheRadioHolds
    ASSERT_TRUE(takesWhatFits) << error;
    ASSERT_EQ(result.channels.size(), 1u);
    EXPECT_EQ(result.channels[0].number, 1);
    ASSERT_EQ(result.rows.size(), 2u);
    EXPECT_EQ(result.rows[1].action, CsvRowAction::LeftOut);
    const std::string line = CsvRowReportText(result.rows[1]);
    EXPECT_EQ(line.rfind("line 3", 0), 0u) << line;
    // "line 3, column X: ..." in the error is "... left out: column X: ..." in the report.
    EXPECT_NE(line.find("left out: " + c.expected.substr(8)), std::string::npos) << line;
}

// Rows use locations from 2 up because the good row holds location 1; the duplicate-location case
// is the exception. 0 and 17 fall outside 1..16, 399.99999 and 470.00001 lie just outside the
// band, and 446.0000001 carries a seventh decimal. Offset 25.0 above 446 MHz and a split TX of
// 146.52 MHz leave the band. 024 and 089 are not among the rule's DCS codes, and 71.9 and 50.0 are
// not among its tones. The Name cases are too long or hold a character that names do not take.
INSTANTIATE_TEST_SUITE_P(
    EveryCheck, CsvRefusal,
    testing::Values(
        RefusalCase{"0,,446.0", "line 3, column Location"},
        RefusalCase{"17,,446.0", "line 3, column Location"},
        RefusalCase{"x,,446.0", "line 3, column Location"},
        RefusalCase{"1,,440.0", "line 3, column Location: channel 1 is already given on line 2"},
        RefusalCase{"2,,399.99999", "line 3, column Frequency"},
        RefusalCase{"2,,470.00001", "line 3, column Frequency"},
        RefusalCase{"2,,abc", "line 3, column Frequency"},
        RefusalCase{"2,,446.0000001", "line 3, column Frequency"},
        RefusalCase{"2,,,", "line 3, column Frequency"},
        RefusalCase{"2,,446.0,x,5.0", "line 3, column Duplex"},
        RefusalCase{"2,,446.0,+,25.0", "line 3, column Offset"},
        RefusalCase{"2,,446.0,split,146.52", "line 3, column Offset"},
        RefusalCase{"2,,446.0,+,", "line 3, column Offset"},
        RefusalCase{"2,,446.0,,,DCS", "line 3, column Tone"},
        RefusalCase{"2,,446.0,,,Tone,71.9", "line 3, column rToneFreq"},
        RefusalCase{"2,,446.0,,,TSQL,88.5,50.0", "line 3, column cToneFreq"},
        RefusalCase{"2,,446.0,,,DTCS,,,024,NN", "line 3, column DtcsCode"},
        RefusalCase{"2,,446.0,,,DTCS,,,089,NN", "line 3, column DtcsCode"},
        RefusalCase{"2,,446.0,,,DTCS,,,023,NX", "line 3, column DtcsPolarity"},
        // Digits beyond a field's width are refused, never multiplied or wrapped.
        RefusalCase{"2,,446.0,,,DTCS,,,99999999999,NN", "line 3, column DtcsCode"},
        RefusalCase{"2,,446.0,,,Tone,429496818.1",
                    "line 3, column rToneFreq: \"429496818.1\" is not a CTCSS tone of this radio"},
        RefusalCase{"2,,446.0,,,Tone,88.5000000000000000001", "line 3, column rToneFreq"},
        RefusalCase{"2,,446.0,,,Cross,,,,,,Tone-DTCS", "line 3, column CrossMode"},
        RefusalCase{"2,,446.0,,,Cross,,,,,,->", "line 3, column CrossMode"},
        RefusalCase{"2,,446.0,,,Cross,88.5,,,NN,026,Tone->DTCS", "line 3, column RxDtcsCode"},
        RefusalCase{"2,,446.0,,,,,,,,,,AM", "line 3, column Mode"},
        RefusalCase{"2,,446.0,,,,,,,,,,FM,5.00,X", "line 3, column Skip"},
        RefusalCase{"2,,446.0,,,,,,,,,,FM,5.00,,lots", "line 3, column Power"},
        RefusalCase{"2,SEVENCH,446.0", "line 3, column Name"},
        RefusalCase{"2,CAF\xC3\x89,446.0", "line 3, column Name"},
        RefusalCase{"2,\"open,446.0", "line 3: a quoted field is not closed"},
        // What a message quotes stays on one line and short, whatever the field holds.
        RefusalCase{"2,\"A\nB\",446.0", "line 3, column Name: \"A\\nB\" holds a character"},
        RefusalCase{std::string("2,,446\0\x01", 8) + ",+",
                    "line 3, column Frequency: \"446\\x00\\x01\" is not a frequency"},
        RefusalCase{"2,," + std::string(100, '4'),
                    "line 3, column Frequency: \"" + std::string(40, '4') + "...\" is not"},
        RefusalCase{"2,,446.0,-,446.1",
                    "line 3, column Offset: the offset 446.1 MHz is more than the RX frequency "
                    "446.0 MHz"},
        RefusalCase{"Location,Name\n1,A\n", "line 1: the header has no Frequency column"}));

// Blank lines alone are not a header.
TEST(CsvImport, AnEmptyFileHasNoHeader) {
    CsvImportResult result;
    std::string error;
    EXPECT_FALSE(ImportGenericCsv("\n\n", UhfRules(), result, error));
    EXPECT_EQ(error, "the file has no header line");
}

// ---- taking what fits ------------------------------------------------------------

/// The report as lines, one per row that changed or was left out.
std::vector<std::string> ReportLines(const CsvImportResult& result) {
    // Rows with no notes were taken unchanged and add no line.
    std::vector<std::string> lines;
    for (const CsvRowReport& row : result.rows) {
        if (!row.notes.empty())
            lines.push_back(CsvRowReportText(row));
    }
    return lines;
}

struct FitCase {
    std::string name;
    std::string text;                     ///< the whole file
    CsvImportOptions options;             ///< strict off
    std::vector<int> taken;               ///< channel numbers of the rows taken, in file order
    std::vector<std::string> reportLines; ///< rows that changed or were left out
};

void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.name;
}

class CsvTakesWhatFits : public testing::TestWithParam<FitCase> {};

// Each file is imported tolerantly, checking which channels were taken and which report lines
// appear. It is then imported strictly, which must refuse the same text and keep nothing.
TEST_P(CsvTakesWhatFits, RowsThatFitAreTakenAndTheOthersReported) {
    const FitCase& c = GetParam();
    CsvImportResult result;
    std::string error;
    ASSERT_TRUE(ImportGenericCsv(c.text, UhfRules(), result, error, c.options)) << error;
    std::vector<int> taken;
    for (const ExchangeChannel& ch : result.channels)
        taken.push_back(ch.number);
    EXPECT_EQ(taken, c.taken);
    EXPECT_EQ(ReportLines(result), c.reportLines);

    // --strict refuses the same file at its first row that does not fit.
    CsvImportOptions strict = c.options;
    strict.strict = true;
    EXPECT_FALSE(ImportGenericCsv(c.text, UhfRules(), result, error, strict));
    EXPECT_TRUE(result.channels.empty());
}

/// `count` rows of a PMR-like list on locations 1..count.
std::string NumberedList(int count) {
    std::string text = "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,Mode\n";
    for (int n = 1; n <= count; ++n)
        text += std::to_string(n) + ",P" + std::to_string(n) + ",446.0" + std::to_string(n % 10) +
                "625,,0,,88.5,NFM\n";
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    IssueCases, CsvTakesWhatFits,
    testing::Values(
        FitCase{"NameLongerThanTheRadioHolds",
                "Location,Name,Frequency\n1,GMRS 1,462.5625\n2,GMRS 10,462.65\n",
                {},
                {1, 2},
                {"line 3, channel 2: added; column Name: \"GMRS 10\" stored as \"GMRS 1\" (names "
                 "have at most 6 characters)"}},
        FitCase{"RowsBeyondTheLastChannel",
                NumberedList(18),
                {},
                {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
                {"line 18: left out: column Location: \"17\" is not a channel number 1..16",
                 "line 19: left out: column Location: \"18\" is not a channel number 1..16"}},
        FitCase{"FirstRowOutsideTheBand",
                "Location,Name,Frequency,Tone,rToneFreq\n1,6M,52.525,,\n2,70CM,446.0,Tone,100.0\n",
                {},
                {2},
                {"line 2, channel 1: left out: column Frequency: 52.525 MHz is outside the band "
                 "400.00000..470.00000 MHz"}},
        FitCase{"ToneModeAndPowerTheRadioLacks",
                "Location,Frequency,Tone,rToneFreq,Mode,Power,Comment\n"
                "1,446.0,Tone,71.9,FM,,\n2,446.1,,,AM,,\n3,446.2,,,FM,2.5W,base\n",
                {},
                {3},
                {"line 2, channel 1: left out: column rToneFreq: \"71.9\" is not a CTCSS tone of "
                 "this radio",
                 "line 3, channel 2: left out: column Mode: \"AM\" is not FM or NFM",
                 "line 4, channel 3: added; column Power: 2.5W taken as Low (1.0W); column "
                 "Comment: \"base\" left out: this radio has no place for it"}},
        FitCase{"StartPlacesTheRowsThatFitInFileOrder",
                "Location,Frequency\n9,446.0\n9,52.0\n1,446.1\n5,446.2\n",
                {false, 15},
                {15, 16},
                {"line 3: left out: column Frequency: 52.0 MHz is outside the band "
                 "400.00000..470.00000 MHz",
                 "line 5: left out: column Location: no channel is left after channel 16"}},
        FitCase{"ALocationGivenTwiceKeepsTheFirst",
                "Location,Frequency\n4,446.0\n4,446.1\n",
                {},
                {4},
                {"line 3, channel 4: left out: column Location: channel 4 is already given on "
                 "line 2"}}));

// The name is upper-cased, the two-byte é is dropped, and CAF BAR is cut to six characters, giving
// CAF BA. One report line notes the change.
TEST(CsvImport, NamesAreCutToWhatTheRadioHolds) {
    CsvImportResult result;
    std::string error;
    ASSERT_TRUE(ImportGenericCsv("Location,Name,Frequency\n1,caf\xC3\xA9 bar,446.0\n", UhfRules(),
                                 result, error))
        << error;
    EXPECT_EQ(result.channels.at(0).name, "CAF BA");
    EXPECT_EQ(ReportLines(result).size(), 1u);
}

// When rows exist but none fits, the import fails yet still fills rows with one report per row.
TEST(CsvImport, NoRowThatFitsIsARefusalWithTheReport) {
    CsvImportResult result;
    std::string error;
    EXPECT_FALSE(
        ImportGenericCsv("Location,Frequency\n1,52.0\n2,145.0\n", UhfRules(), result, error));
    EXPECT_EQ(error, "no row of the file fits this radio");
    EXPECT_TRUE(result.channels.empty());
    EXPECT_EQ(result.rows.size(), 2u);
    // A header with no rows gives its own message.
    EXPECT_FALSE(ImportGenericCsv("Location,Frequency\n", UhfRules(), result, error));
    EXPECT_EQ(error, "the file has no rows after its header");
    // Not CSV at all: no header with the columns a channel list has.
    EXPECT_FALSE(ImportGenericCsv(std::string("\x7F"
                                              "ELF\x02\x01\x01\0\0\0",
                                              10),
                                  UhfRules(), result, error));
}

// The older forms of the format lack the columns added later; what they lack is read as the
// older files meant it (one DCS code both ways, cross tones as CTCSS both ways, no power).
TEST(CsvImport, OlderColumnVariantsRead) {
    // The 14-column form has no RxDtcsCode or CrossMode columns. DTCS with code 754 and polarity
    // NR reads as 754 normal on encode and inverted on decode. 446.1 MHz minus 5.0 MHz gives 441.1
    // MHz, which is 44110000.
    const std::string row14 = "1,RPT,446.1,-,5.0,DTCS,88.5,88.5,754,NR,NFM,5.00,S,note\n";
    // The 17- and 18-column forms append three and four empty fields for their extra columns.
    const std::vector<std::pair<std::string, std::string>> variants = {
        {"14", "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,"
               "DtcsPolarity,Mode,TStep,Skip,Comment\n" +
                   row14},
        {"17", "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,"
               "DtcsPolarity,Mode,TStep,Skip,Comment,URCALL,RPT1CALL,RPT2CALL\n" +
                   row14.substr(0, row14.size() - 1) + ",,,\n"},
        {"18", "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,"
               "DtcsPolarity,Mode,TStep,Skip,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\n" +
                   row14.substr(0, row14.size() - 1) + ",,,,\n"}};
    for (const auto& [columns, text] : variants) {
        const ExchangeChannel ch = ImportOne(text);
        EXPECT_EQ(ch.rx, 44610000) << columns;
        EXPECT_EQ(ch.tx, 44110000) << columns;
        EXPECT_EQ(ch.encode, ExchangeTone::Dcs(754, false)) << columns;
        EXPECT_EQ(ch.decode, ExchangeTone::Dcs(754, true)) << columns;
        EXPECT_EQ(ch.wide, false) << columns;
        EXPECT_EQ(ch.scan, false) << columns;
        EXPECT_FALSE(ch.highPower.has_value()) << columns;
    }
    // Cross without a CrossMode column reads rToneFreq as the encode tone and cToneFreq as the
    // decode tone.
    const ExchangeChannel cross =
        ImportOne("Location,Frequency,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,Mode\n"
                  "1,446.0,Cross,67.0,100.0,023,NN,FM\n");
    EXPECT_EQ(cross.encode, ExchangeTone::Ctcss(670));
    EXPECT_EQ(cross.decode, ExchangeTone::Ctcss(1000));
}

// ---- CSV records ---------------------------------------------------------------

TEST(CsvText, QuotedFieldsSurviveJoinAndSplit) {
    // The fields hold a comma, quotes, a line break and an empty value, and all must survive
    // JoinCsvRecord and SplitCsvRecords unchanged.
    const std::vector<std::string> fields = {"a,b", "say \"hi\"", "two\nlines", "", "plain"};
    std::vector<CsvRecord> records;
    std::string error;
    // The bytes before the record do not become part of its first field. The trailing line of
    // blank and tab cells is dropped.
    ASSERT_TRUE(SplitCsvRecords("\xEF\xBB\xBF" + JoinCsvRecord(fields) + "\r\n\r\nx,y\n, ,\t,\r\n",
                                records, error));
    ASSERT_EQ(records.size(), 2u); // a row of empty cells is no record either
    EXPECT_EQ(records[0].fields, fields);
    EXPECT_EQ(records[0].line, 1);
    EXPECT_EQ(records[1].line, 4); // the quoted line end and the blank line count
    EXPECT_EQ(records[1].fields, (std::vector<std::string>{"x", "y"}));
}

} // namespace
} // namespace torvak
