#pragma once
// Whole channels as rows of the channel table: copied and pasted as generic CSV
// text, emptied, inserted and moved. Each operation works on an image (the
// window runs it on the document editor's copy, so it is one undo step) and
// either does all of its work or none of it.

#include <string>
#include <vector>

#include "exchange/channel_exchange.h"
#include "radio/image.h"
#include "radio/model_limits.h"
#include "xml/xml_document.h"

namespace torvak {

/// The channels `numbers` that are in use, as generic CSV text with their own numbers as
/// Location. `copied` (if given) counts the rows written.
std::string CopyChannelRows(const Image& image, int modelIndex, XmlDocument& language,
                            const std::vector<int>& numbers, int* copied = nullptr);

/// What PasteChannelRows did.
struct RowPasteOutcome {
    bool ok = false;
    std::string error;            ///< why nothing was pasted
    int channels = 0;             ///< rows pasted
    ExchangeApplySummary summary; ///< how they landed
    bool namesIgnored = false;    ///< the rows had names this model cannot store
};

/// Pastes generic CSV rows so that the lowest Location lands on channel `target` and the others
/// keep their distance to it. Every row is checked as an import checks it (band, tones, names)
/// and must land on a channel of the table; one refused row refuses the paste and the image is
/// untouched.
RowPasteOutcome PasteChannelRows(const std::string& text, Image& image, int modelIndex,
                                 const ModelLimits& limits, XmlDocument& language, int target);

/// Empties the channels (priority and "DW1" references to them released).
void ClearChannelRows(Image& image, int modelIndex, const std::vector<int>& numbers);

/// Moves channels `number`..`count` - 1 one down, so that `number` becomes empty. Refused when
/// channel `count` (the last) is in use, which would be lost.
bool InsertEmptyChannel(Image& image, int modelIndex, int number, int count, std::string* error);

/// Moves the block of channels `first`..`last` one place up (`delta` -1) or down (+1) within
/// 1..`count`; the channel it passes takes the freed place. Priority and "DW1" references follow
/// the channels. False (nothing moved) at either end.
bool MoveChannelRows(Image& image, int modelIndex, int first, int last, int delta, int count,
                     std::string* error);

} // namespace torvak
