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

/// What an import found.
struct CsvImportResult {
    std::vector<ExchangeChannel> channels; ///< one per data row, in file order
    bool namesIgnored = false;             ///< the file had names the radio cannot store
};

/// Reads and checks every row. False, with `error` naming the line and column ("line 7,
/// column Frequency: ..."), when any row is refused; `result` is then empty.
bool ImportGenericCsv(const std::string& text, const CsvImportRules& rules, CsvImportResult& result,
                      std::string& error);

/// 10 Hz units as MHz with six decimals ("146.520000").
std::string CsvFrequencyText(std::int64_t value);

} // namespace torvak
