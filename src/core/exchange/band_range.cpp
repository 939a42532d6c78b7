/*
 * Looks up the language file's frequency range for an image and copies its limits into the model
 * limits. The image yields a key: the range code for large models, the identification digits
 * otherwise. FindRange then walks the section's items and returns the first whose data attribute
 * matches that key.
 */
#include "exchange/band_range.h"

#include "radio/channel_records.h"
#include "radio/field_codecs.h"
#include "radio/model_profile.h"
#include "text/text_catalogue.h"

namespace torvak {

namespace {

/// The item of `section` whose "data" attribute `matches`, read into a range.
template <typename Match>
std::optional<BandRange> FindRange(XmlDocument& language, const char* section, Match matches) {
    if (!FindKeyText(language, section, "item"))
        return std::nullopt;
    do {
        // Items are tried in document order, so a later item with the same data is never reached.
        if (matches(language.ChildAttribute("data"))) {
            BandRange range;
            range.label = language.ChildText();
            range.lower = FrequencyTextValue(language.ChildAttribute("lower"));
            range.upper = FrequencyTextValue(language.ChildAttribute("upper"));
            return range;
        }
    } while (language.FindChild("item"));
    return std::nullopt;
}

} // namespace

std::optional<BandRange> ImageBandRange(const Image& image, int modelIndex, XmlDocument& language) {
    if (IsLargeModel(modelIndex)) {
        const std::string code = RangeCodeText(RangeCode(image));
        return FindRange(language, "MODEL2",
                         [&code](const std::string& data) { return data == code; });
    }
    // The first digit pair is the model byte, which a write stamps; the rest names the range.
    const std::string digits = FormatDigits(image, kIdentificationOffset, 0, kIdentificationDigits);
    return FindRange(language, "FREQRANGE", [&digits](const std::string& data) {
        // A match needs the same length and equal text from the third character on: data "05123"
        // matches digits "07123".
        return data.size() == digits.size() && data.substr(2) == digits.substr(2);
    });
}

ModelLimits WithImageBand(const Image& image, int modelIndex, XmlDocument& language,
                          ModelLimits limits) {
    if (std::optional<BandRange> range = ImageBandRange(image, modelIndex, language)) {
        // The 64-bit range values are narrowed to the 32-bit limit fields.
        limits.bandLower = static_cast<std::int32_t>(range->lower);
        limits.bandUpper = static_cast<std::int32_t>(range->upper);
    }
    return limits;
}

} // namespace torvak
