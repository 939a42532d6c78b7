#pragma once
// The generic CSV channel format that channel lists are commonly shared in:
// columns Location, Name, Frequency, Duplex, Offset, Tone, rToneFreq, cToneFreq,
// DtcsCode, DtcsPolarity, RxDtcsCode, CrossMode, Mode, TStep, Skip, Power,
// Comment, URCALL, RPT1CALL, RPT2CALL, DVCODE.

#include <string>
#include <vector>

#include "exchange/exchange_channel.h"

namespace torvak {

/// The 21 columns, in the order export writes them.
const std::vector<std::string>& GenericCsvColumns();

/// What a radio accepts, against which every imported row is checked.
struct CsvImportRules {
    int channelCount = 0;         ///< locations 1..channelCount
    std::int64_t bandLower = 0;   ///< lowest RX/TX frequency, 10 Hz units
    std::int64_t bandUpper = 0;   ///< highest RX/TX frequency, 10 Hz units
    std::vector<int> ctcssTenths; ///< the CTCSS tones the radio offers
    std::vector<int> dcsCodes;    ///< the DCS codes the radio offers (octal digits as decimal)
    bool hasNames = false;        ///< the radio stores channel names
    int nameLength = 6;           ///< characters a name may have
    int highPowerTenthsWatt = 50; ///< "5.0W"
    int lowPowerTenthsWatt = 10;  ///< "1.0W"
};

/// Power levels as written by export.
struct CsvPowerLevels {
    int highTenthsWatt = 50;
    int lowTenthsWatt = 10;
};

/// The channels as CSV text: the header and one line per channel, in the given order. Unset
/// optional fields are written as wide, scanned, high power and no name.
std::string ExportGenericCsv(const std::vector<ExchangeChannel>& channels,
                             const CsvPowerLevels& power = {});

/// How an import reads a file.
struct CsvImportOptions {
    /// True: the first row that does not fit refuses the whole file (nothing is taken). False:
    /// every row that fits is taken and the others are left out, each with its reason.
    bool strict = false;
    /// 0: rows go to the channel their Location names. N > 0: the rows that fit go to channels
    /// N, N+1, ... in file order and the Location column is not read.
    int startChannel = 0;
};

/// What became of one data row.
enum class CsvRowAction {
    Added,    ///< written to a channel that was empty
    Replaced, ///< written over a channel in use
    LeftOut,  ///< not used; the note says why
};

/// One data row of an import, for the report shown before (or instead of) applying it.
struct CsvRowReport {
    int line = 0;    ///< line of the file the row starts on
    int channel = 0; ///< the channel it went to, or named by its Location; 0 for none
    CsvRowAction action = CsvRowAction::Added;
    /// Left out: the reason ("column Frequency: 52.525 MHz is outside the band ..."). Taken:
    /// what had to change to fit (name shortened, power level, grid, a column not kept).
    std::vector<std::string> notes;
};

/// What an import found.
struct CsvImportResult {
    std::vector<ExchangeChannel> channels; ///< one per row taken, in file order
    std::vector<CsvRowReport> rows;        ///< one per data row read, in file order
    bool namesIgnored = false;             ///< the file had names the radio cannot store
};

/// Reads every data row against the rules. False, with `error` set and `result.channels` empty,
/// when the file is not a channel list (no header, no Location or Frequency column, a quote left
/// open), when no row fits, or (strict) at the first row that does not fit ("line 7, column
/// Frequency: ..."); `result.rows` then still says what was read.
bool ImportGenericCsv(const std::string& text, const CsvImportRules& rules, CsvImportResult& result,
                      std::string& error, const CsvImportOptions& options = {});

/// One row of the report as a line: "line 19, channel 17: left out: column Location: ..." or
/// "line 12, channel 10: added; column Name: ...".
std::string CsvRowReportText(const CsvRowReport& row);

/// 10 Hz units as MHz with six decimals ("146.520000").
std::string CsvFrequencyText(std::int64_t value);

} // namespace torvak
