// Generic CSV import: the first byte picks the model, the rest is the CSV text, imported into the
// model's default image with its limits as torvak import does, then exported again.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "exchange/channel_exchange.h"
#include "fuzz_support.h"
#include "radio/program_doc.h"

using namespace torvak;

namespace {

std::size_t g_sink = 0;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const int model = data[0] % 5;
    CProgramDoc& doc = fuzz::NewDocument(model);
    Image image = doc.RadioImage();
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const CsvImportOutcome outcome =
        ImportChannelsCsv(text, image, model, doc.Limits(), fuzz::ModelLanguage(model));
    g_sink += outcome.error.size() + static_cast<std::size_t>(outcome.channels);
    if (outcome.ok)
        g_sink += ExportChannelsCsv(image, model, fuzz::ModelLanguage(model)).size();
    return 0;
}
