/*
 * Builds the images that a model's new documents start from, using a language XML document, and
 * saves them as data files. BuildDefaultImage fills an image with 0xFF and applies the profile's
 * limits, settings and channels. It then sets the large-model identification, or for small models
 * the band limits from FREQRANGE, and applies the first-channel part last. BuildVariantImage
 * starts from that image and adds a MODEL2 item's range code and channels. WriteDefaultImages
 * saves default.dat and, for large models, one file for each usable MODEL2 item.
 */
#include "radio/default_images.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "radio/channel.h"
#include "radio/channel_records.h"
#include "radio/field_codecs.h"
#include "radio/model_profile.h"
#include "radio/program_doc.h"
#include "text/text_catalogue.h"

namespace torvak {

namespace {

// Channel plans of the licence-free bands the short channel lists are labelled after.
constexpr std::int64_t kPmrFirst = 44600625; // 446.00625 MHz, 12.5 kHz apart
constexpr std::int64_t kPmrStep = 1250;
constexpr std::int64_t kLpdFirst = 43307500; // 433.07500 MHz, 25 kHz apart
constexpr std::int64_t kLpdStep = 2500;
// Wide ranges get a handful of channels spread over the range on the 25 kHz raster.
constexpr int kSpreadChannels = 16;
constexpr std::int64_t kRaster = 2500;
constexpr int kRangeCodeBits = 0xC8;

std::int64_t MhzAttribute(XmlDocument& doc, const std::string& name) {
    return FrequencyTextValue(doc.ChildAttribute(name));
}

void SetChannelFrequency(Image& image, int modelIndex, int number, std::int64_t frequency) {
    // Both directions get the same text, and the channel is written back only when both setters
    // accept it; otherwise the stored channel stays as it was.
    CChannel channel = CChannel::Read(image, modelIndex, number);
    const std::string text = FrequencyValueText(frequency);
    if (channel.SetRxText(text) && channel.SetTxText(text))
        channel.Write(image, modelIndex, number);
}

// 1 KB: the band of the "FREQRANGE" item whose digits (after the model byte) match the image.
void ApplyMatchingRange(const Image& image, XmlDocument& language, ModelLimits& limits) {
    const std::string current = FormatDigits(image, kSmallIdentOffset, 0, kSmallIdentDigits);
    if (!FindKeyText(language, "FREQRANGE", "item"))
        return;
    do {
        const std::string data = language.ChildAttribute("data");
        // The size check keeps substr(2) from throwing, and the first two characters are skipped.
        // The first matching item wins; with no match, the profile's band limits stay.
        if (data.size() >= 2 && data.substr(2) == current.substr(2)) {
            limits.bandLower = static_cast<std::int32_t>(MhzAttribute(language, "lower"));
            limits.bandUpper = static_cast<std::int32_t>(MhzAttribute(language, "upper"));
            return;
        }
    } while (language.FindChild("item"));
}

void FillLabelledChannels(Image& image, int modelIndex, int count, const RangeItem& range) {
    for (int row = 1; row <= count; ++row) {
        const std::string label = ChannelRowLabel(modelIndex, count, row);
        // The text after the first four characters is a 1-based channel number. A CH-P row
        // numbered 3 gives k = 2 and 44600625 + 2 * 1250 = 44603125; other labels use the LPD
        // plan. Rows outside the range keep their default values.
        const int k = std::stoi(label.substr(4)) - 1;
        const std::int64_t f =
            label.compare(0, 4, "CH-P") == 0 ? kPmrFirst + k * kPmrStep : kLpdFirst + k * kLpdStep;
        if (f >= range.lower && f <= range.upper)
            SetChannelFrequency(image, modelIndex, row, f);
    }
}

void FillSpreadChannels(Image& image, int modelIndex, int count, const RangeItem& range) {
    const int channels = std::min(count, kSpreadChannels);
    // Example: 43000000..44000000 with 16 channels gives 1000000 / 17 = 58823, rounded down to
    // 57500. The loop starts at n = 1, so the channels run from 43057500 to 43920000. A range
    // narrower than (channels + 1) * 2500 falls back to one raster step.
    std::int64_t step = (range.upper - range.lower) / (channels + 1) / kRaster * kRaster;
    if (step <= 0)
        step = kRaster;
    const std::int64_t first = (range.lower + kRaster - 1) / kRaster * kRaster;
    for (int n = 1; n <= channels; ++n) {
        const std::int64_t f = first + n * step;
        if (f > range.upper)
            break;
        SetChannelFrequency(image, modelIndex, n, f);
    }
}

bool ValidFileName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name != "." && name != "..";
}

} // namespace

std::vector<RangeItem> RangeItems(XmlDocument& language) {
    std::vector<RangeItem> items;
    if (!FindKeyText(language, "MODEL2", "item"))
        return items;
    do {
        RangeItem item;
        item.code = language.ChildAttribute("data");
        item.lower = MhzAttribute(language, "lower");
        item.upper = MhzAttribute(language, "upper");
        item.file = language.ChildAttribute("file");
        items.push_back(item);
    } while (language.FindChild("item"));
    return items;
}

Image BuildDefaultImage(int modelIndex, XmlDocument& language) {
    Image image;
    // 0xFF is the empty value of frequency and tone fields and the end mark of text fields, so
    // bytes that no profile part sets read as empty.
    image.fill(0xFF);
    ModelLimits limits;
    ApplyModelProfile(kProfileLimits | kProfileSettings | kProfileChannels, modelIndex, image,
                      limits, language);
    if (IsLargeModel(modelIndex)) {
        WriteModelIdent(image, modelIndex);
    } else {
        ApplyMatchingRange(image, language, limits);
    }
    // Applied last so that it receives the band limits set by the range step.
    ApplyModelProfile(kProfileFirstChannel, modelIndex, image, limits, language);
    return image;
}

Image BuildVariantImage(int modelIndex, XmlDocument& language, const RangeItem& range) {
    Image image = BuildDefaultImage(modelIndex, language);
    // strtol gives 0 for unreadable text. "48" gives 0x48, which the mask keeps whole before it is
    // merged into the byte.
    const int code =
        static_cast<int>(std::strtol(range.code.c_str(), nullptr, 16)) & kRangeCodeBits;
    image[kRangeCodeOffset] =
        static_cast<std::uint8_t>((image[kRangeCodeOffset] & ~kRangeCodeBits) | code);
    const int count = ChannelCount(image, modelIndex, language);
    if (IsLargeModel(modelIndex) && count <= 100)
        FillLabelledChannels(image, modelIndex, count, range);
    else
        FillSpreadChannels(image, modelIndex, count, range);
    return image;
}

Bytes DataFileFromImage(int modelIndex, const Image& image) {
    Bytes bytes(kDataFileSize, 0);
    std::memcpy(bytes.data(), kDataFileMagic, kDataFileMagicLength);
    bytes[kHeaderModelOffset] = static_cast<std::uint8_t>(modelIndex & 0xFF);
    std::copy(image.begin(), image.end(), bytes.begin() + kHeaderSize);
    return bytes;
}

bool WriteDefaultImages(const std::string& languagePath, const std::string& appDir,
                        std::vector<std::string>* written, std::string* error) {
    auto fail = [error](const std::string& message) {
        if (error)
            *error = message;
        return false;
    };
    XmlDocument language;
    if (!language.OpenAtRoot(languagePath))
        return fail("cannot read " + languagePath);
    const int modelIndex = LoadInt(language, "CONFIG", "model", 0);
    if (modelIndex < 0 || modelIndex > 4)
        return fail(languagePath + ": model index " + std::to_string(modelIndex) + " out of range");
    const std::string folder = appDir + "/m" + std::to_string(modelIndex);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec)
        return fail("cannot create " + folder + ": " + ec.message());

    // A path is recorded only after a successful write. A repeated file name overwrites the
    // earlier image, and its path is listed twice.
    auto save = [&](const std::string& name, const Image& image) {
        const std::string path = folder + "/" + name + ".dat";
        std::string why;
        if (!WriteFileAtomic(path, DataFileFromImage(modelIndex, image), &why))
            return fail("cannot write " + path + ": " + why);
        if (written)
            written->push_back(path);
        return true;
    };
    if (!save("default", BuildDefaultImage(modelIndex, language)))
        return false;
    if (!IsLargeModel(modelIndex))
        return true;
    for (const RangeItem& range : RangeItems(language)) {
        if (!ValidFileName(range.file))
            continue;
        // The first failed write ends the run, and files already saved stay both on disk and in
        // `written`.
        if (!save(range.file, BuildVariantImage(modelIndex, language, range)))
            return false;
    }
    return true;
}

} // namespace torvak
