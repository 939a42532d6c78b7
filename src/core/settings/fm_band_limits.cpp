#include "settings/fm_band_limits.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "radio/bit_field.h"
#include "settings/settings_layout.h"
#include "text/text_catalogue.h"

namespace torvak {

namespace {

constexpr double kTenHertzPerMegahertz = 100000.0;

/// The leading decimal number of a MHz text in 10 Hz units, truncated toward zero; nothing for a
/// text without a number or a value outside the range a limit holds.
std::optional<std::int32_t> MegahertzAttribute(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::nullopt;
    double mhz = 0.0;
    const char* begin = text.data() + first;
    auto [ptr, ec] = std::from_chars(begin, text.data() + text.size(), mhz);
    if (ec != std::errc() || ptr == begin || !std::isfinite(mhz))
        return std::nullopt;
    const double units = std::trunc(mhz * kTenHertzPerMegahertz);
    if (units < 0.0 || units > 2147483647.0)
        return std::nullopt;
    return static_cast<std::int32_t>(units);
}

} // namespace

int StoredFmBand(const Image& image) {
    return GetBits(image, settings_layout::kLargeFmSetup, settings_layout::kLargeFmBandShift, 2);
}

ModelLimits WithFmBandLimits(const ModelLimits& limits, XmlDocument& language, int band) {
    ModelLimits result = limits;
    const std::string key = "band_" + std::to_string(band);
    if (!FindKeyText(language, "CHRADIO", key))
        return result;
    // FindKeyText leaves the cursor on the band element.
    if (auto lower = MegahertzAttribute(language.ChildAttribute("lower")))
        result.fmLower = *lower;
    if (auto upper = MegahertzAttribute(language.ChildAttribute("upper")))
        result.fmUpper = *upper;
    return result;
}

} // namespace torvak
