#pragma once
// The text form of a data file: a YAML document that names the model, the header, every
// radio-wide setting (as `torvak get` shows it), every channel with readable fields and the
// alignment values, and ends with every byte no named field owns, as hex by address. A field
// whose stored value does not read back exactly is written as its bytes ({raw: "ADDR=HH ..."})
// instead of a readable value, so a dump loads back to the same bytes for every image.
// docs/text-format.md describes the format.

#include <string>

#include "radio/image.h"
#include "radio/model_limits.h"
#include "radio/program_doc.h"
#include "xml/xml_document.h"

namespace torvak {

/// The version written under `format:` and the only one read.
inline constexpr int kImageTextFormat = 1;

/// The text form of header and image. `language` is the language document of the model (list
/// items, channel count), `limits` the document's model limits (the band of the image is taken
/// from the image itself).
std::string DumpImageText(const FileHeader& header, const Image& image, int modelIndex,
                          XmlDocument& language, const ModelLimits& limits);

/// The model index a text form names under `model:`, so that the caller can pick the language
/// document and the image to start from. False with `error` set ("line 3, column 8: ...") for a
/// text that is not YAML, or names no model 0..4.
bool ReadImageTextModel(const std::string& text, int& modelIndex, std::string& error);

/// Applies a text form over `header` and `image` (the model's default image or another base):
/// the unowned bytes and header fields it gives, then its channels, settings and alignment
/// values; whatever it does not name keeps its value. Header magic and model byte are set. False,
/// with `error` giving line and column and header and image untouched, for text that is not YAML,
/// an unknown key (named), a value out of range (with the values allowed), or another model.
bool LoadImageText(const std::string& text, int modelIndex, XmlDocument& language,
                   const ModelLimits& limits, FileHeader& header, Image& image, std::string& error);

} // namespace torvak
