#pragma once
// What a document derives from its image and the language file after every change:
// the six limits (band of the image's frequency range, broadcast band, CTCSS range)
// and the number of channels. Every front end takes them from here.

#include "radio/image.h"
#include "radio/model_limits.h"
#include "xml/xml_document.h"

namespace torvak {

class CProgramDoc;

/// The limits and channel count an image stands for.
struct ImageLimits {
    ModelLimits limits;
    int channelCount = 0;
};

/// The model's default limits and CTCSS range, the band of the range the image is set up for
/// and, for the 8 KB family, the broadcast band stored in the image. A limit the language file
/// does not give (no matching range, a missing or unreadable attribute) keeps the model's default.
ImageLimits ComputeImageLimits(const Image& image, int modelIndex, XmlDocument& language);

/// Sets the document's limits from its image and language file.
void RefreshLimits(CProgramDoc& doc);

} // namespace torvak
