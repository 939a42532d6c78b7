// Data files: opened as torvak opens them (the model byte picks the language file), then every
// read-only command's core calls on the image: info, channels, get, diff, align show, export,
// each text escaped for the terminal.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "exchange/channel_exchange.h"
#include "exchange/channel_fields.h"
#include "fuzz_support.h"
#include "link/image_compare.h"
#include "radio/band_range.h"
#include "radio/channel.h"
#include "radio/channel_records.h"
#include "radio/field_codecs.h"
#include "radio/image_map.h"
#include "radio/model_profile.h"
#include "radio/program_doc.h"
#include "settings/document_limits.h"
#include "settings/setting_access.h"
#include "settings/settings_table.h"
#include "testmode/alignment_map.h"
#include "testmode/alignment_rows.h"
#include "testmode/test_grid_layout.h"
#include "util/display_text.h"
#include "util/file_io.h"

using namespace torvak;

namespace {

/// Keeps the results alive so that nothing is optimised away.
std::size_t g_sink = 0;

// Feeds both the escaped form and the display length of each text into the sink, so every shown
// string goes through both terminal routines.
void Show(const std::string& text) {
    g_sink += EscapeForDisplay(text).size() + DisplayLength(text);
}

// Follows the info command: large models show a text identification and a range code, small models
// a digit identification.
void Info(CProgramDoc& doc, int model, XmlDocument& language) {
    const Image& image = doc.RadioImage();
    Show(FormatDate(image, ProgrammingDateOffset(model)));
    if (IsLargeModel(model)) {
        Show(FormatTextField(image, kLargeIdentOffset, kIdentBlockLength - 1));
        Show(RangeCodeText(RangeCode(image)));
    } else {
        Show(FormatDigits(image, kSmallIdentOffset, 0, kSmallIdentDigits));
    }
    // The band range is optional; its label is shown only when one is found for this image.
    if (std::optional<BandRange> range = ImageBandRange(image, model, language))
        Show(range->label);
    const ImageLimits derived = ComputeImageLimits(image, model, language);
    Show(FormatBandLimit(0, derived.limits) + FormatBandLimit(1, derived.limits));
    // Channels are numbered from 1 to the count, and each is tested for being empty.
    const int count = ChannelCount(image, model, language);
    for (int n = 1; n <= count; ++n)
        g_sink += IsChannelEmpty(image, model, n) ? 1 : 0;
}

// Follows the channels command: the field names as a header, then for each channel its row label
// and every field's text.
void Channels(const Image& image, int model, XmlDocument& language) {
    const int count = ChannelCount(image, model, language);
    for (const std::string& name : ChannelFieldNames(model))
        Show(name);
    for (int n = 1; n <= count; ++n) {
        Show(ChannelRowLabel(model, count, n));
        const CChannel channel = CChannel::Read(image, model, n);
        for (const ChannelFieldText& field : ChannelFieldTexts(channel, model, language))
            Show(field.text);
    }
}

// Follows the get command for each listed setting; the comparison with the other image also covers
// what diff does for settings.
void Settings(const Image& image, const Image& other, int model, XmlDocument& language) {
    for (const SettingInfo& info : ListSettings(model)) {
        Show(GetSettingText(image, language, model, info));
        g_sink += SettingStoredEqual(image, other, info) ? 1 : 0;
        g_sink += SettingEnabled(image, model, info) ? 1 : 0;
    }
}

// Follows align show: the grid layout comes from the language file, and the test-mode blocks of
// both images are compared.
void Alignment(const Image& image, const Image& other, int model, XmlDocument& language) {
    CTestGridLayout layout;
    layout.Load(language);
    const TestModeBlock block = ImageToBlock(image, model);
    g_sink += block == ImageToBlock(other, model) ? 1 : 0;
    Show(SerialNumberText(image, model));
    // Points run from 1 to ColumnCount() - 1; a cell with no text is shown as an empty string.
    for (const TestGridRow& row : layout.Rows()) {
        for (int point = 1; point < layout.ColumnCount(); ++point)
            Show(RowCellText(block, row.type, point).value_or(""));
    }
}

} // namespace

// The input bytes become a temporary file; the model comes from its header, so files too short to
// hold the model byte are dropped.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::CMemoryFile file(data, size);
    const std::optional<Bytes> head = ReadFilePrefix(file.Path(), kHeaderSize);
    if (!head || head->size() <= kHeaderModelOffset)
        return 0;
    const int model = (*head)[kHeaderModelOffset];
    // Only model bytes 0 to 4 go on, since each one selects a language file.
    if (model > 4)
        return 0;
    XmlDocument& language = fuzz::ModelLanguage(model);
    CProgramDoc doc(fuzz::AppDir(), model, language);
    if (!doc.OpenDataFile(file.Path()).ok)
        return 0;
    const Image& image = doc.RadioImage();
    // The model's default image stands in as the second image for every comparison below.
    const Image& defaults = fuzz::DefaultImage(model);
    Info(doc, model, language);
    Channels(image, model, language);
    Settings(image, defaults, model, language);
    Alignment(image, defaults, model, language);
    // Whole-image comparison follows diff, and the CSV export follows export.
    g_sink += CompareImages(image, defaults, WholeImage()).size();
    g_sink += ExportChannelsCsv(image, model, language).size();
    return 0;
}
