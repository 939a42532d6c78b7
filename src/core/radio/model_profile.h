#pragma once
// The defaults that belong to a model index: limits, identification digits,
// default settings bytes, key defaults, the empty channels and the first channel.

#include <string>

#include "radio/image.h"
#include "radio/image_map.h"
#include "radio/model_limits.h"
#include "xml/xml_document.h"

namespace torvak {

/// Parts of a model profile; combine with | and pass to ApplyModelProfile. They run in this order.
enum ProfilePart : int {
    kProfileLimits = 1,       ///< model limits (CTCSS range from `CONFIG`/`ctc`), identification
    kProfileSettings = 2,     ///< default settings bytes and key defaults
    kProfileChannels = 4,     ///< every channel emptied (and the 8 KB broadcast presets)
    kProfileFirstChannel = 8, ///< 1 KB: channel 1 set 20 MHz above the band lower limit
    kProfileAll = 15,
};

/// The 8 KB model identification (radio/image_map.h) is compared by a radio before a transfer;
/// the profile leaves it alone, the transfer stamps it before a write.
/// "VR-3179" for model index 3, "VR-317K" for 4, empty for the 1 KB family.
std::string ModelIdentText(int modelIndex);
/// Writes the 8 KB model identification (nothing for the 1 KB family).
void WriteModelIdent(Image& image, int modelIndex);

/// The limits every model starts from, with the CTCSS range of the language document's
/// `CONFIG`/`ctc` attributes `lower` and `upper`.
ModelLimits ProfileLimits(XmlDocument& language);

/// Writes the parts of `parts` for `modelIndex` into the image and the limits; `language` is
/// the language document (its `CONFIG`/`ctc` attributes `lower` and `upper`).
void ApplyModelProfile(int parts, int modelIndex, Image& image, ModelLimits& limits,
                       XmlDocument& language);

} // namespace torvak
