/*
 * Reads the two-bit broadcast band index from the image and lays the lower and upper FM limits of
 * the matching language-file band element over a copy of the given limits.
 */
#include "settings/fm_band_limits.h"

#include <string>

#include "radio/band_range.h"
#include "radio/bit_field.h"
#include "settings/settings_layout.h"
#include "text/text_catalogue.h"

namespace torvak {

int StoredFmBand(const Image& image) {
    return GetBits(image, settings_layout::kLargeFmSetup, settings_layout::kLargeFmBandShift, 2);
}

ModelLimits WithFmBandLimits(const ModelLimits& limits, XmlDocument& language, int band) {
    ModelLimits result = limits;
    // Band 2 looks up the key "band_2"; when no such key exists the limits come back unchanged.
    const std::string key = "band_" + std::to_string(band);
    if (!FindKeyText(language, "CHRADIO", key))
        return result;
    // FindKeyText leaves the cursor on the band element.
    if (auto lower = MegahertzLimitValue(language.ChildAttribute("lower")))
        result.fmLower = static_cast<std::int32_t>(*lower);
    if (auto upper = MegahertzLimitValue(language.ChildAttribute("upper")))
        result.fmUpper = static_cast<std::int32_t>(*upper);
    return result;
}

} // namespace torvak
