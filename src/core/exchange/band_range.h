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

/// One frequency range of a language file.
struct BandRange {
    std::string label;      ///< the item text ("UHF 400-470 MHz")
    std::int64_t lower = 0; ///< 10 Hz units
    std::int64_t upper = 0; ///< 10 Hz units
};

/// The language file's range that matches the image; nothing when none does.
std::optional<BandRange> ImageBandRange(const Image& image, int modelIndex, XmlDocument& language);

/// `limits` with the band limits of the image's range (unchanged when none matches).
ModelLimits WithImageBand(const Image& image, int modelIndex, XmlDocument& language,
                          ModelLimits limits);

} // namespace torvak
