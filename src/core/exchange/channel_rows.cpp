/*
 * Whole-channel operations of the channel table on an image: copying the chosen in-use channels as
 * generic CSV, pasting CSV rows moved to a target channel, emptying, inserting an empty channel
 * and moving a block by one place. Insert and move build an old→new number map and hand it to
 * Permute, which reads every affected slot before writing any, then lets the priority byte and, on
 * model 4, the "DW1" byte follow their channels. Paste, insert and move check their conditions
 * first and return before the image is written when one fails.
 */
#include "exchange/channel_rows.h"

#include <algorithm>
#include <array>
#include <climits>
#include <map>

#include "exchange/generic_csv.h"
#include "radio/band_range.h"
#include "radio/channel_records.h"

namespace torvak {

namespace {

/// Everything the image holds for one channel slot: the record and, on the 8 KB family, the
/// name bytes and the two bitmap bits.
struct ChannelSlot {
    // Only the record is filled on every model; on other models the name stays zero and both flags
    // false, and WriteSlot does not write them back.
    std::array<std::uint8_t, kChannelRecordSize> record{};
    std::array<std::uint8_t, kChannelNameStride> name{};
    bool inUse = false;
    bool scanAdd = false;
};

ChannelSlot ReadSlot(const Image& image, int modelIndex, int number) {
    ChannelSlot slot;
    const auto record = static_cast<std::size_t>(ChannelRecordOffset(modelIndex, number));
    std::copy_n(image.begin() + static_cast<std::ptrdiff_t>(record), kChannelRecordSize,
                slot.record.begin());
    if (IsLargeModel(modelIndex)) {
        const auto name = static_cast<std::ptrdiff_t>(ChannelNameOffset(number));
        std::copy_n(image.begin() + name, kChannelNameStride, slot.name.begin());
        slot.inUse = IsChannelInUse(image, number);
        slot.scanAdd = IsScanAdd(image, number);
    }
    return slot;
}

void WriteSlot(Image& image, int modelIndex, int number, const ChannelSlot& slot) {
    const auto record = static_cast<std::ptrdiff_t>(ChannelRecordOffset(modelIndex, number));
    std::copy(slot.record.begin(), slot.record.end(), image.begin() + record);
    if (IsLargeModel(modelIndex)) {
        const auto name = static_cast<std::ptrdiff_t>(ChannelNameOffset(number));
        std::copy(slot.name.begin(), slot.name.end(), image.begin() + name);
        SetChannelInUse(image, number, slot.inUse);
        SetScanAdd(image, number, slot.scanAdd);
    }
}

/// Priority and "DW1" bytes that name a moved channel follow it (`moved`: old → new number).
void FollowReferences(Image& image, int modelIndex, const std::map<int, int>& moved) {
    if (!IsLargeModel(modelIndex))
        return;
    std::vector<int> offsets{kPriorityChannelOffset};
    if (modelIndex == 4)
        offsets.push_back(kDualWatchChannelOffset);
    for (int offset : offsets) {
        // The stored byte counts channels from 0, while `moved` uses numbers from 1. Example: a
        // stored 4 names channel 5; with 5→6 in `moved` the byte becomes 5.
        const int stored = image[static_cast<std::size_t>(offset)];
        if (stored == kNoChannel)
            continue;
        const auto it = moved.find(stored + 1);
        if (it != moved.end())
            image[static_cast<std::size_t>(offset)] = static_cast<std::uint8_t>(it->second - 1);
    }
}

/// Puts the slots of `moved` (old → new number) in their new places, all read before any is
/// written.
void Permute(Image& image, int modelIndex, const std::map<int, int>& moved) {
    // Reading everything first matters because the moves overlap: when inserting, channel 3 goes
    // to 4 while 4 goes to 5, and writing 3 over 4 before 4 was read would lose it.
    std::vector<std::pair<int, ChannelSlot>> slots;
    for (const auto& [from, to] : moved)
        slots.emplace_back(to, ReadSlot(image, modelIndex, from));
    for (const auto& [to, slot] : slots)
        WriteSlot(image, modelIndex, to, slot);
    // Runs after the slots are written, with the same map, so a reference moves exactly when its
    // channel does.
    FollowReferences(image, modelIndex, moved);
}

void SetError(std::string* error, const std::string& text) {
    if (error != nullptr)
        *error = text;
}

} // namespace

std::string CopyChannelRows(const Image& image, int modelIndex, XmlDocument& language,
                            const std::vector<int>& numbers, int* copied) {
    std::vector<ExchangeChannel> rows;
    // ReadExchangeChannels gives only channels in use whose frequencies read back, so chosen
    // numbers that are empty produce no row and are not counted in `copied`.
    for (const ExchangeChannel& channel : ReadExchangeChannels(image, modelIndex, language)) {
        if (std::find(numbers.begin(), numbers.end(), channel.number) != numbers.end())
            rows.push_back(channel);
    }
    if (copied != nullptr)
        *copied = static_cast<int>(rows.size());
    return ExportGenericCsv(rows);
}

RowPasteOutcome PasteChannelRows(const std::string& text, Image& image, int modelIndex,
                                 const ModelLimits& limits, XmlDocument& language, int target) {
    RowPasteOutcome outcome;
    // The same band limits feed the reader's rules and ApplyExchangeChannels, so rows are applied
    // under the limits they were checked against.
    const ModelLimits band = WithImageBand(image, modelIndex, language, limits);
    CsvImportRules rules = ImportRulesFor(image, modelIndex, band, language);
    // The real count is kept before the rules are widened; only the shifted numbers below are held
    // to it.
    const int count = rules.channelCount;
    // Locations only place the rows relative to each other; where they land is checked below.
    rules.channelCount = INT_MAX;
    CsvImportResult result;
    // A paste is all or nothing: the first row that does not fit refuses it, naming the row.
    CsvImportOptions options;
    options.strict = true;
    if (!ImportGenericCsv(text, rules, result, outcome.error, options))
        return outcome;
    if (result.channels.empty()) {
        outcome.error = "The clipboard holds no channel rows.";
        return outcome;
    }
    // Every row is taken in strict mode, and the reader refuses a Location given twice, so the
    // numbers here are distinct and the shifted ones stay distinct.
    int lowest = INT_MAX;
    for (const ExchangeChannel& channel : result.channels)
        lowest = std::min(lowest, channel.number);
    for (std::size_t i = 0; i < result.channels.size(); ++i) {
        ExchangeChannel& channel = result.channels[i];
        // Worked in 64 bits because Location may be as large as INT_MAX after the widening above.
        // Example: Locations 10 and 12 with target 3 land on 3 and 5.
        const long long number = static_cast<long long>(channel.number) - lowest + target;
        if (number < 1 || number > count) {
            outcome.error = "Row " + std::to_string(i + 1) + " (Location " +
                            std::to_string(channel.number) + ") would land on channel " +
                            std::to_string(number) + "; this radio has channels 1.." +
                            std::to_string(count) + ".";
            return outcome;
        }
        channel.number = static_cast<int>(number);
    }
    outcome.ok = true;
    outcome.channels = static_cast<int>(result.channels.size());
    outcome.namesIgnored = result.namesIgnored;
    // The image is written only here, after every row has read and landed inside 1..count.
    outcome.summary = ApplyExchangeChannels(image, modelIndex, band, result.channels);
    return outcome;
}

void ClearChannelRows(Image& image, int modelIndex, const std::vector<int>& numbers) {
    for (int number : numbers) {
        // Empty channels are skipped, so their references are not touched.
        if (IsChannelEmpty(image, modelIndex, number))
            continue;
        ClearChannel(image, modelIndex, number);
        ReleaseChannelReferences(image, modelIndex, number);
    }
}

bool InsertEmptyChannel(Image& image, int modelIndex, int number, int count, std::string* error) {
    // Beside the number range, a negative record offset for `count` means the model has no such
    // channel.
    if (number < 1 || number > count || ChannelRecordOffset(modelIndex, count) < 0) {
        SetError(error, "No channel " + std::to_string(number) + " to insert at.");
        return false;
    }
    // Channel `count` is overwritten by `count` - 1 in the shift below, so its content would be
    // lost.
    if (!IsChannelEmpty(image, modelIndex, count)) {
        SetError(error, "The last channel (" + std::to_string(count) +
                            ") is in use; empty it first to make room.");
        return false;
    }
    // Example: number 3, count 5 gives 3→4 and 4→5. Slot 3 is not a target, so it still holds its
    // old content and is emptied after the shift; references to old channel 3 now point at 4.
    std::map<int, int> moved;
    for (int n = number; n < count; ++n)
        moved[n] = n + 1;
    Permute(image, modelIndex, moved);
    ClearChannel(image, modelIndex, number);
    return true;
}

bool MoveChannelRows(Image& image, int modelIndex, int first, int last, int delta, int count,
                     std::string* error) {
    if (first > last)
        std::swap(first, last);
    // `lo`..`hi` is the span the move touches, including the channel passed over. Example: first
    // 4, last 6, delta -1 gives 3..6; delta +1 gives 4..7.
    const int lo = std::min(first, first + delta);
    const int hi = std::max(last, last + delta);
    if ((delta != -1 && delta != 1) || lo < 1 || hi > count ||
        ChannelRecordOffset(modelIndex, hi) < 0) {
        SetError(error, "The channels cannot move further.");
        return false;
    }
    std::map<int, int> moved;
    for (int n = first; n <= last; ++n)
        moved[n] = n + delta;
    // The channel passed over takes the place the block leaves.
    if (delta < 0)
        moved[first - 1] = last;
    else
        moved[last + 1] = first;
    Permute(image, modelIndex, moved);
    return true;
}

} // namespace torvak
