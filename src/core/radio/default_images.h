#pragma once
// The per-model default image files the program starts new documents from, and
// the variant images of the 8 KB family's frequency ranges, built from a
// language file. The build runs this once for every shipped language file.

#include <string>
#include <vector>

#include "radio/image.h"
#include "radio/model_limits.h"
#include "radio/model_profile.h"
#include "util/file_io.h"
#include "xml/xml_document.h"

namespace torvak {

/// One "MODEL2" item of a language file: a frequency range of the 8 KB family.
struct RangeItem {
    std::string code;   ///< attribute `data`, two hex digits ("88", "48", ...)
    std::int64_t lower; ///< attribute `lower` in 10 Hz units
    std::int64_t upper; ///< attribute `upper` in 10 Hz units
    std::string file;   ///< attribute `file`: the variant image's name
};

/// The "MODEL2" items of the language document, in order.
std::vector<RangeItem> RangeItems(XmlDocument& language);

/// The default image: 0xFF, every profile part (1 KB: channel 1 inside the language file's range
/// that matches the identification digits), and the 8 KB model identification.
Image BuildDefaultImage(int modelIndex, XmlDocument& language);
/// The default image switched to a frequency range: range code in byte 0x1881 and a set of
/// channels inside the range.
Image BuildVariantImage(int modelIndex, XmlDocument& language, const RangeItem& range);
/// Header (magic, model byte) and image as the 8240 bytes of a data file.
Bytes DataFileFromImage(int modelIndex, const Image& image);

/// Writes `<appDir>/m<model>/default.dat` and, for the 8 KB family, one `<file>.dat` per range of
/// the language file. The names of the files written go to `written`. False with `error` set
/// when the language file cannot be read, names no model 0..4, or a file cannot be written.
bool WriteDefaultImages(const std::string& languagePath, const std::string& appDir,
                        std::vector<std::string>* written, std::string* error);

} // namespace torvak
