// The YAML text form: the input is read as `torvak load` reads it (the model it names, then the
// text applied over that model's default image); a text that loads is dumped again and the dump
// loaded over the default image, as `dump` then `load` would.

#include <cstddef>
#include <cstdint>
#include <string>

#include "exchange/image_text.h"
#include "fuzz_support.h"
#include "radio/program_doc.h"

using namespace torvak;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    int model = 0;
    std::string error;
    if (!ReadImageTextModel(text, model, error) || model < 0 || model > 4)
        return 0;
    CProgramDoc& doc = fuzz::NewDocument(model);
    XmlDocument& language = fuzz::ModelLanguage(model);
    FileHeader header = doc.Header();
    Image image = doc.RadioImage();
    if (!LoadImageText(text, model, language, doc.Limits(), header, image, error))
        return 0;
    const std::string dump = DumpImageText(header, image, model, language, doc.Limits());
    FileHeader again = doc.Header();
    Image reloaded = doc.RadioImage();
    LoadImageText(dump, model, language, doc.Limits(), again, reloaded, error);
    return 0;
}
