#pragma once
// The broadcast (FM) band limits that follow the band chosen in the image: the
// band element of the language file carries them as MHz attributes.

#include "radio/image.h"
#include "radio/model_limits.h"
#include "xml/xml_document.h"

namespace torvak {

/// Band index 0..3 stored in the image (bits 1..2 of 0x1901).
int StoredFmBand(const Image& image);

/// `limits` with the FM lower and upper limit taken from the attributes "lower" and "upper" of
/// `CHRADIO`/`band_<band>` (read in decimal, "76.1" is 7610000); a missing or unreadable attribute
/// keeps that limit as it was.
ModelLimits WithFmBandLimits(const ModelLimits& limits, XmlDocument& language, int band);

} // namespace torvak
