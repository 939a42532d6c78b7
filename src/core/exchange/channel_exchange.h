#pragma once
// Between the channels of a radio image and exchange channels: what an export
// writes, what an import may accept for this radio, and how accepted rows
// replace channels (fields the format does not carry keep their values).

#include <string>
#include <vector>

#include "exchange/exchange_channel.h"
#include "exchange/generic_csv.h"
#include "radio/image.h"
#include "radio/model_limits.h"
#include "xml/xml_document.h"

namespace torvak {

/// The channels in use (1..channel count), every field set. Channels whose in-use mark has no
/// RX frequency behind it, or with an RX or TX frequency whose digits are not decimal, are left out
/// and counted in `skipped` (if given).
std::vector<ExchangeChannel> ReadExchangeChannels(const Image& image, int modelIndex,
                                                  XmlDocument& language, int* skipped = nullptr);

/// What the radio accepts: channel count, band limits, the tone lists the language file offers
/// (CTCSS inside the limits), names on the 8 KB family.
CsvImportRules ImportRulesFor(const Image& image, int modelIndex, const ModelLimits& limits,
                              XmlDocument& language);

/// What ApplyExchangeChannels did.
struct ExchangeApplySummary {
    int replaced = 0;              ///< channels that were in use before
    int added = 0;                 ///< channels that were empty before
    int rounded = 0;               ///< channels whose RX or TX frequency moved to the channel grid
    std::vector<int> addedNumbers; ///< the channels that were empty, in the order given
    std::vector<int> roundedNumbers; ///< the channels counted in `rounded`
};

/// Writes each channel over its number, through the same channel editing the dialogs use
/// (frequencies rounded to the channel grid, tones clamped to the limits). Fields the exchange
/// channel leaves unset keep the old channel's values, or a new channel's defaults when the
/// channel was empty.
ExchangeApplySummary ApplyExchangeChannels(Image& image, int modelIndex, const ModelLimits& limits,
                                           const std::vector<ExchangeChannel>& channels);

/// What ImportChannelsCsv did.
struct CsvImportOutcome {
    bool ok = false;              ///< rows were taken into the image
    std::string error;            ///< why nothing was taken ("line 7, column Frequency: ...")
    int channels = 0;             ///< rows taken
    int leftOut = 0;              ///< rows left out
    ExchangeApplySummary summary; ///< how the rows taken landed
    bool namesIgnored = false;    ///< the file had names this model cannot store
    /// Every data row in file order: the channel it went to and what changed, or why it was left
    /// out. Filled on failure too, as far as the file was read.
    std::vector<CsvRowReport> rows;
};

/// The whole import of a generic CSV text, as the command line and the windows do it.
///
/// Every row is checked against the image's band (the range the image is set up for), channel
/// count, tone lists, modes and name length. By default the rows that fit are written into
/// `image` and the others are left out, each with its reason in `rows`; a row is taken whole or
/// not at all. `options.strict` refuses the whole file at the first row that does not fit;
/// `options.startChannel` places the rows from that channel on in file order. When the file is
/// not a channel list or no row fits, `ok` is false and the image is untouched.
///
/// A caller that wants to show the report before changing anything (a dry run, or a dialog that
/// asks first) passes a copy of the image and takes the copy when the user agrees; the result is
/// then one edit. `limits` are the document's.
CsvImportOutcome ImportChannelsCsv(const std::string& text, Image& image, int modelIndex,
                                   const ModelLimits& limits, XmlDocument& language,
                                   const CsvImportOptions& options = {});

/// The channels in use as generic CSV text; `skipped` as for ReadExchangeChannels.
std::string ExportChannelsCsv(const Image& image, int modelIndex, XmlDocument& language,
                              int* exported = nullptr, int* skipped = nullptr);

/// Channel fields of the model that the generic CSV format cannot carry, in words.
std::vector<std::string> FieldsCsvCannotCarry(int modelIndex);

} // namespace torvak
