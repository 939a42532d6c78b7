// Build-time generator of the default image files: for every English language
// file given, writes m<model>/default.dat (and the 8 KB family's range variants)
// into the application folder.

#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "radio/default_images.h"
#include "text/text_catalogue.h"
#include "xml/xml_document.h"

namespace {

constexpr const char* kImageLanguage = "en";

// Nothing when the file cannot be read.
std::optional<bool> IsImageLanguage(const std::string& path) {
    torvak::XmlDocument language;
    if (!language.OpenAtRoot(path))
        return std::nullopt;
    return torvak::LoadText(language, "CONFIG", "lang", "") == kImageLanguage;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: torvak_mkimages APP_DIR LANGUAGE_FILE...\n";
        return 2;
    }
    const std::string appDir = argv[1];
    int failures = 0;
    for (int i = 2; i < argc; ++i) {
        const std::string path = argv[i];
        const auto wanted = IsImageLanguage(path);
        if (!wanted) {
            std::cerr << "torvak_mkimages: cannot read " << path << "\n";
            ++failures;
            continue;
        }
        if (!*wanted)
            continue;
        std::vector<std::string> written;
        std::string error;
        if (!torvak::WriteDefaultImages(path, appDir, &written, &error)) {
            std::cerr << "torvak_mkimages: " << error << "\n";
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
