#pragma once
// The frequency range an image is set up for, as the radio information view
// shows it: the 1 KB family by its identification digits (FREQRANGE items),
// the 8 KB family by the range code in byte 0x1881 (MODEL2 items).

#include <cstdint>
#include <optional>
#include <string>

#include "radio/image.h"
#include "radio/model_limits.h"
#include "xml/xml_document.h"

namespace torvak {

/// A limit attribute in MHz ("400", "76.1") as 10 Hz units, read in decimal so "76.1" is exactly
/// 7610000; nothing for a text that is not a frequency a limit can hold.
std::optional<std::int64_t> MegahertzLimitValue(const std::string& text);

/// One frequency range of a language file.
struct BandRange {
    std::string label;                 ///< the item text ("UHF 400-470 MHz")
    std::optional<std::int64_t> lower; ///< 10 Hz units; nothing when the attribute is missing
    std::optional<std::int64_t> upper; ///< or not a frequency
};

/// The language file's range that matches the image; nothing when none does.
std::optional<BandRange> ImageBandRange(const Image& image, int modelIndex, XmlDocument& language);

/// `limits` with the band limits of the image's range. A limit the range does not give (no
/// match, a missing or unreadable attribute) keeps its value in `limits`.
ModelLimits WithImageBand(const Image& image, int modelIndex, XmlDocument& language,
                          ModelLimits limits);

} // namespace torvak
