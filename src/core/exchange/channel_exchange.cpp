/*
 * Moves channels between an image and the generic CSV form. Import replaces the band limits with
 * the image's band and builds the rules: channel count, band, tone lists and name support. It then
 * parses the text, writes the parsed channels into the image, and marks each report row as added
 * or replaced, noting frequencies the channel grid changed. Export reads each used channel, drops
 * those whose frequencies are not plain decimal, and formats the rest.
 */
#include "exchange/channel_exchange.h"

#include "radio/band_range.h"

#include <algorithm>

#include "radio/channel.h"
#include "radio/channel_records.h"
#include "radio/field_codecs.h"
#include "radio/tone_tables.h"
#include "text/text_catalogue.h"

namespace torvak {

namespace {

constexpr int kWideIndex = 1;      ///< "W/N" list index of wide
constexpr int kHighPowerIndex = 1; ///< "TX Power" list index of high

/// A frequency text made of decimal digits around one point. A record whose BCD nibbles hold
/// other values shows them as hex digits, which no number stands for.
bool IsDecimalFrequency(const std::string& text) {
    // "146.520" passes; "14A.5", "1.2.3" and "." (no digit) do not.
    bool point = false;
    bool digit = false;
    for (char c : text) {
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9') {
            digit = true;
        } else {
            return false;
        }
    }
    return digit;
}

ExchangeTone ToneOf(const std::string& text) {
    // A tone text that does not parse becomes no tone rather than failing the channel.
    return ExchangeToneFromText(text).value_or(ExchangeTone::None());
}

} // namespace

std::vector<ExchangeChannel> ReadExchangeChannels(const Image& image, int modelIndex,
                                                  XmlDocument& language, int* skipped) {
    std::vector<ExchangeChannel> channels;
    const int count = ChannelCount(image, modelIndex, language);
    if (skipped != nullptr)
        *skipped = 0;
    for (int number = 1; number <= count; ++number) {
        const CChannel channel = CChannel::Read(image, modelIndex, number);
        if (!channel.InUse())
            continue;
        const std::string rxText = channel.RxText();
        const std::string txText = channel.TxText();
        // An empty TX text is allowed and leaves tx unset; a non-decimal RX or TX skips the
        // channel and counts it.
        if (!IsDecimalFrequency(rxText) || (!txText.empty() && !IsDecimalFrequency(txText))) {
            if (skipped != nullptr)
                ++*skipped;
            continue;
        }
        ExchangeChannel ch;
        ch.number = number;
        ch.rx = FrequencyTextValue(rxText);
        if (!txText.empty())
            ch.tx = FrequencyTextValue(txText);
        ch.decode = ToneOf(channel.DecodeToneText());
        ch.encode = ToneOf(channel.EncodeToneText());
        // Any bandwidth or power index other than 1 reads as narrow or low.
        ch.wide = channel.Bandwidth() == kWideIndex;
        ch.scan = channel.ScanAdd();
        ch.highPower = channel.Power() == kHighPowerIndex;
        // Names are read only for large models.
        if (IsLargeModel(modelIndex))
            ch.name = channel.Name();
        channels.push_back(ch);
    }
    return channels;
}

CsvImportRules ImportRulesFor(const Image& image, int modelIndex, const ModelLimits& limits,
                              XmlDocument& language) {
    CsvImportRules rules;
    rules.channelCount = ChannelCount(image, modelIndex, language);
    rules.bandLower = limits.bandLower;
    rules.bandUpper = limits.bandUpper;
    rules.hasNames = IsLargeModel(modelIndex);
    rules.nameLength = kChannelNameLength;
    const std::vector<std::string> items = ToneListTexts(language);
    // Item 0 is the "none" entry.
    for (std::size_t i = 1; i < items.size(); ++i) {
        std::optional<ExchangeTone> tone = ExchangeToneFromText(items[i]);
        if (!tone)
            continue;
        if (tone->kind == ExchangeTone::Kind::Ctcss && tone->tenths >= limits.ctcssLowest &&
            tone->tenths <= limits.ctcssHighest)
            rules.ctcssTenths.push_back(tone->tenths);
        else if (tone->kind == ExchangeTone::Kind::Dcs && !tone->inverted)
            rules.dcsCodes.push_back(tone->code);
    }
    return rules;
}

ExchangeApplySummary ApplyExchangeChannels(Image& image, int modelIndex, const ModelLimits& limits,
                                           const std::vector<ExchangeChannel>& channels) {
    ExchangeApplySummary summary;
    for (const ExchangeChannel& ch : channels) {
        // A used channel is updated in place, keeping the fields the CSV does not carry; an unused
        // one starts from a default channel.
        CChannel channel = CChannel::Read(image, modelIndex, ch.number);
        if (channel.InUse()) {
            ++summary.replaced;
        } else {
            channel = CChannel{};
            ++summary.added;
            summary.addedNumbers.push_back(ch.number);
        }
        const std::string rxText = FrequencyValueText(ch.rx);
        const std::string txText = ch.tx ? FrequencyValueText(*ch.tx) : std::string();
        channel.SetRxText(rxText);
        channel.SetTxText(txText);
        // The set texts are read back: if the stored frequency differs from the requested value,
        // the grid moved it, and the channel is listed as rounded.
        if (FrequencyTextValue(channel.RxText()) != ch.rx ||
            (ch.tx && FrequencyTextValue(channel.TxText()) != *ch.tx)) {
            ++summary.rounded;
            summary.roundedNumbers.push_back(ch.number);
        }
        channel.SetDecodeToneText(ExchangeToneText(ch.decode), limits);
        channel.SetEncodeToneText(ExchangeToneText(ch.encode), limits);
        // Each optional field is written only when the CSV gave it; 1 - kWideIndex is the narrow
        // index 0.
        if (ch.wide)
            channel.SetBandwidth(*ch.wide ? kWideIndex : 1 - kWideIndex);
        if (ch.highPower)
            channel.SetPower(*ch.highPower ? kHighPowerIndex : 1 - kHighPowerIndex);
        if (ch.scan)
            channel.SetScanAdd(*ch.scan);
        // A name is dropped on models without names, even when the CSV holds one.
        if (ch.name && IsLargeModel(modelIndex))
            channel.SetName(*ch.name);
        channel.Write(image, modelIndex, ch.number);
    }
    return summary;
}

CsvImportOutcome ImportChannelsCsv(const std::string& text, Image& image, int modelIndex,
                                   const ModelLimits& limits, XmlDocument& language,
                                   const CsvImportOptions& options) {
    CsvImportOutcome outcome;
    // The image's band replaces the band limits used both for the import rules and for writing the
    // channels.
    const ModelLimits band = WithImageBand(image, modelIndex, language, limits);
    const CsvImportRules rules = ImportRulesFor(image, modelIndex, band, language);
    CsvImportResult result;
    const bool read = ImportGenericCsv(text, rules, result, outcome.error, options);
    outcome.rows = std::move(result.rows);
    // Left-out rows are counted even when the read fails.
    for (const CsvRowReport& row : outcome.rows)
        outcome.leftOut += row.action == CsvRowAction::LeftOut ? 1 : 0;
    // A failed read leaves the image untouched.
    if (!read)
        return outcome;
    outcome.ok = true;
    outcome.channels = static_cast<int>(result.channels.size());
    outcome.namesIgnored = result.namesIgnored;
    outcome.summary = ApplyExchangeChannels(image, modelIndex, band, result.channels);
    const auto has = [](const std::vector<int>& numbers, int number) {
        return std::find(numbers.begin(), numbers.end(), number) != numbers.end();
    };
    for (CsvRowReport& row : outcome.rows) {
        if (row.action == CsvRowAction::LeftOut)
            continue;
        // Each row takes its final action from the summary, found by its channel number.
        row.action = has(outcome.summary.addedNumbers, row.channel) ? CsvRowAction::Added
                                                                    : CsvRowAction::Replaced;
        if (has(outcome.summary.roundedNumbers, row.channel)) {
            // The stored channel is read back, so the note shows the frequencies actually kept.
            const CChannel stored = CChannel::Read(image, modelIndex, row.channel);
            std::string moved = "frequency moved to the channel grid: RX " + stored.RxText();
            if (!stored.TxText().empty())
                moved += ", TX " + stored.TxText();
            row.notes.push_back(moved);
        }
    }
    return outcome;
}

std::string ExportChannelsCsv(const Image& image, int modelIndex, XmlDocument& language,
                              int* exported, int* skipped) {
    const std::vector<ExchangeChannel> channels =
        ReadExchangeChannels(image, modelIndex, language, skipped);
    // exported is optional; skipped is reset and filled by ReadExchangeChannels when given.
    if (exported != nullptr)
        *exported = static_cast<int>(channels.size());
    return ExportGenericCsv(channels);
}

std::vector<std::string> FieldsCsvCannotCarry(int modelIndex) {
    // These are the fields the CSV form has no column for; larger models list more of them.
    if (IsLargeModel(modelIndex))
        return {"busy channel lockout", "compander", "scrambler",
                "scrambler number",     "PTT ID",    "revert"};
    return {"busy channel lockout", "compander"};
}

} // namespace torvak
