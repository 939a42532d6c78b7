/*
 * Builds a document's limits in layers: the language file's profile limits, then the band of the
 * image's range, then, on large models only, the FM limits of the band stored in the image;
 * RefreshLimits keeps just the limits and drops the channel count.
 */
#include "settings/document_limits.h"

#include "radio/band_range.h"
#include "radio/channel_records.h"
#include "radio/model_profile.h"
#include "radio/program_doc.h"
#include "settings/fm_band_limits.h"

namespace torvak {

ImageLimits ComputeImageLimits(const Image& image, int modelIndex, XmlDocument& language) {
    ImageLimits result;
    result.limits = WithImageBand(image, modelIndex, language, ProfileLimits(language));
    if (IsLargeModel(modelIndex))
        result.limits = WithFmBandLimits(result.limits, language, StoredFmBand(image));
    result.channelCount = ChannelCount(image, modelIndex, language);
    return result;
}

void RefreshLimits(CProgramDoc& doc) {
    doc.Limits() = ComputeImageLimits(doc.RadioImage(), doc.ModelIndex(), doc.Language()).limits;
}

} // namespace torvak
