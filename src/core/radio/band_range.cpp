/*
 * Finds the frequency range an image is set up for in a language file and turns its MHz limits
 * into 10 Hz units. ImageBandRange builds a match key from the image: the range code text on 8 KB
 * models, the identification digits otherwise. It hands a matcher to FindRange, which walks the
 * items of one section. WithImageBand folds the limits found into a ModelLimits.
 */
#include "radio/band_range.h"

#include <limits>

#include "radio/channel_records.h"
#include "radio/field_codecs.h"
#include "radio/model_profile.h"
#include "text/text_catalogue.h"

namespace torvak {

namespace {

/// The item of `section` whose "data" attribute `matches`, read into a range.
template <typename Match>
std::optional<BandRange> FindRange(XmlDocument& language, const char* section, Match matches) {
    // FindKeyText places the document on the section's first item and FindChild moves it to the
    // next; the first item whose data matches is taken.
    if (!FindKeyText(language, section, "item"))
        return std::nullopt;
    do {
        if (matches(language.ChildAttribute("data"))) {
            BandRange range;
            range.label = language.ChildText();
            range.lower = MegahertzLimitValue(language.ChildAttribute("lower"));
            range.upper = MegahertzLimitValue(language.ChildAttribute("upper"));
            return range;
        }
    } while (language.FindChild("item"));
    return std::nullopt;
}

} // namespace

std::optional<std::int64_t> MegahertzLimitValue(const std::string& text) {
    constexpr std::size_t kMaxWholeDigits = 5; // 99999 MHz still fits 10 Hz units in 32 bits
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::nullopt;
    std::size_t end = first;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9')
        ++end;
    // A value needs one to five whole digits right after any leading blanks: "76.1" passes with
    // two, while "-5", ".5" and "123456" fail here.
    if (end == first || end - first > kMaxWholeDigits)
        return std::nullopt;
    const std::int64_t value = FrequencyTextValue(text.substr(first));
    // A negative result or one above the 32-bit signed range counts as no limit, which lets
    // WithImageBand narrow the value without loss.
    if (value < 0 || value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return value;
}

std::optional<BandRange> ImageBandRange(const Image& image, int modelIndex, XmlDocument& language) {
    if (IsLargeModel(modelIndex)) {
        const std::string code = RangeCodeText(RangeCode(image));
        return FindRange(language, "MODEL2",
                         [&code](const std::string& data) { return data == code; });
    }
    // The first digit pair is the model byte, which a write stamps; the rest names the range.
    const std::string digits = FormatDigits(image, kSmallIdentOffset, 0, kSmallIdentDigits);
    return FindRange(language, "FREQRANGE", [&digits](const std::string& data) {
        // Only texts of the same length match, and their first two characters are ignored, so a
        // stamped model byte does not change the range found.
        return data.size() == digits.size() && data.substr(2) == digits.substr(2);
    });
}

ModelLimits WithImageBand(const Image& image, int modelIndex, XmlDocument& language,
                          ModelLimits limits) {
    if (std::optional<BandRange> range = ImageBandRange(image, modelIndex, language)) {
        if (range->lower)
            limits.bandLower = static_cast<std::int32_t>(*range->lower);
        if (range->upper)
            limits.bandUpper = static_cast<std::int32_t>(*range->upper);
    }
    return limits;
}

} // namespace torvak
