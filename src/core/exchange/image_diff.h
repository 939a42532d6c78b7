#pragma once
// Field-level differences between two images of one model: channel fields by number
// and column, settings by name and alignment values, as the user knows them. Used by
// `torvak diff` and by the window's Compare with Radio; the bytes behind each field
// stay with the module that owns them.

#include <string>
#include <vector>

#include "radio/image.h"

namespace torvak {

class XmlDocument;
struct FleetRadioState;

/// One field that differs: where it is and its text on either side.
struct FieldDifference {
    /// "channel 3 RX", "channel 5", "setting squelch", "alignment RX_SQL P2"
    std::string place;
    /// The text in the first image ("empty" for a channel only the other one holds).
    std::string before;
    /// The text in the second image.
    std::string after;
    /// "" or why two equal texts are listed ("shown alike, stored differently").
    std::string note;
    /// Settings: the form's caption in the language ("Squelch Level"); "" otherwise.
    std::string caption;
};

/// Every channel field, setting and alignment value of `modelIndex` that differs between
/// `before` and `after`, channels first (by number), then settings (in table order), then
/// alignment. Texts come as the language shows them, not escaped.
std::vector<FieldDifference> DiffImages(const Image& before, const Image& after, int modelIndex,
                                        XmlDocument& language);

/// "place: before -> after" with the note in brackets, control characters escaped.
std::string DifferenceLine(const FieldDifference& difference);

/// The field that owns image byte `offset` of the model ("channel 3 RX", "channel 7 Name",
/// "setting squelch", "programming date"), or "" when no named field holds it.
std::string ImageFieldAt(int modelIndex, int offset);

/// Why a radio's turn failed, one line; a failed verify also names the field that owns the
/// first differing byte.
std::string FleetFailureText(const FleetRadioState& state);

} // namespace torvak
