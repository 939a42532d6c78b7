// XML files (language files, setting.xml): read with encoding detection, every key the program
// reads looked up, the document used as a model's language file by the code that takes lists,
// channel counts, band ranges and the test-mode grid from it, and serialised again.

#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "radio/band_range.h"
#include "radio/channel_records.h"
#include "settings/setting_access.h"
#include "settings/settings_table.h"
#include "testmode/test_grid_layout.h"
#include "text/language_keys.h"
#include "text/text_catalogue.h"

using namespace torvak;

namespace {

std::size_t g_sink = 0;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    // The last byte also picks the model the document serves as language file of.
    const int model = data[size - 1] % 5;
    fuzz::CMemoryFile file(data, size);
    XmlDocument doc;
    if (!doc.OpenAtRoot(file.Path()))
        return 0;
    for (const LanguageKey& key : LanguageKeys()) {
        g_sink += LoadText(doc, key.section, key.key).size();
        g_sink += static_cast<std::size_t>(LoadInt(doc, key.section, key.key, 0) & 0xFF);
    }
    g_sink += LoadText(doc, "CONFIG", "item").size() + LoadNextText(doc, "item").size();
    g_sink += ChoiceListTexts(doc, "CHRADIO", "chnum", 3).size();
    g_sink += LoadIndexedText(doc, "VIEW_MODEL", "item", 2).size();
    g_sink += DialogCaption(doc, "DLGS", 312).size();
    g_sink += DialogControlText(doc, "DLGS", 1000).text.size();

    const Image& image = fuzz::DefaultImage(model);
    g_sink += static_cast<std::size_t>(ChannelCount(image, model, doc));
    if (std::optional<BandRange> range = ImageBandRange(image, model, doc))
        g_sink += range->label.size();
    for (const SettingInfo& info : ListSettings(model))
        g_sink += GetSettingText(image, doc, model, info).size();
    CTestGridLayout layout;
    layout.Load(doc);
    g_sink += static_cast<std::size_t>(layout.RowCount() + layout.ColumnCount());

    const std::string text = doc.ToString();
    XmlDocument again;
    again.LoadFromString(text);
    g_sink += again.ToString().size();
    return 0;
}
