/*
 * Picks language files by what their CONFIG section says. ListLanguageFiles finds the regular
 * lang_*.xml files in the program folder and sorts them by name. Each public function lists the
 * folder again and opens every candidate to compare its disp, lang or model keys, so the first
 * file in name order wins most ties. LanguageName instead searches the already open language
 * document for a code's display name.
 */
#include "text/language_discovery.h"

#include <algorithm>
#include <dirent.h>
#include <fnmatch.h>
#include <optional>
#include <sys/stat.h>

#include "text/text_catalogue.h"

namespace torvak {

namespace {

const char* const kPattern = "lang_*.xml";

// A field stays unset when FindKeyText gives no value, which callers treat differently from a
// present key.
struct FileConfig {
    std::optional<std::string> disp;
    std::optional<std::string> lang;
};

FileConfig ReadConfig(const std::string& path) {
    XmlDocument doc;
    doc.OpenAtRoot(path);
    return {FindKeyText(doc, "CONFIG", "disp"), FindKeyText(doc, "CONFIG", "lang")};
}

} // namespace

std::vector<std::string> ListLanguageFiles(const std::string& programDir) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(programDir.c_str());
    if (dir == nullptr)
        return names;
    // fnmatch filters by name; stat then drops directories and other non-regular entries that
    // happen to match.
    while (const dirent* entry = ::readdir(dir)) {
        if (::fnmatch(kPattern, entry->d_name, 0) != 0)
            continue;
        struct stat st {};
        std::string path = programDir + "/" + entry->d_name;
        if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            names.push_back(entry->d_name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end()); // std::string compares bytes as unsigned char
    std::vector<std::string> paths;
    paths.reserve(names.size());
    for (const auto& name : names)
        paths.push_back(programDir + "/" + name);
    return paths;
}

std::string DiscoverLanguageFile(const std::string& programDir, const std::string& displayModel,
                                 const std::string& languageCode, const std::string& currentPath) {
    // chosen moves to each file in turn, so with no exact match the last listed file is returned;
    // an empty folder leaves currentPath.
    std::string chosen = currentPath;
    for (const auto& path : ListLanguageFiles(programDir)) {
        chosen = path;
        FileConfig config = ReadConfig(path);
        if (config.disp && *config.disp == displayModel && config.lang &&
            *config.lang == languageCode)
            break;
    }
    return chosen;
}

std::string LanguageCodeForModel(const std::string& programDir, const std::string& displayModel,
                                 const std::string& preferredCode) {
    std::string first;
    for (const auto& path : ListLanguageFiles(programDir)) {
        FileConfig config = ReadConfig(path);
        if (!config.disp || *config.disp != displayModel || !config.lang)
            continue;
        if (*config.lang == preferredCode)
            return preferredCode;
        // An empty code is never kept, so a later file of the model can still supply the first
        // code.
        if (first.empty())
            first = *config.lang;
    }
    return first;
}

std::string DisplayModelOfIndex(const std::string& programDir, int modelIndex) {
    for (const auto& path : ListLanguageFiles(programDir)) {
        XmlDocument doc;
        doc.OpenAtRoot(path);
        const std::string disp = LoadText(doc, "CONFIG", "disp", "");
        // A missing model key reads as -1, so such a file matches no index of 0 or more.
        if (!disp.empty() && LoadInt(doc, "CONFIG", "model", -1) == modelIndex)
            return disp;
    }
    return std::string();
}

std::string LanguageName(XmlDocument& languageDoc, const std::string& code) {
    std::string eng = LoadText(languageDoc, "LANG", "eng", "");
    // Walks the eng keys in document order. An empty or missing eng key ends the walk, and the
    // code itself is returned. Example: code "de" with eng keys "en", "de" stops at the second,
    // and the local key after it is read.
    while (!eng.empty() && eng != code)
        eng = LoadNextText(languageDoc, "eng", "");
    if (eng.empty())
        return code;
    // The local key that follows the matching eng key; an empty or missing one lists an empty
    // name (the code list beside it still holds the code).
    return LoadNextText(languageDoc, "local", "");
}

LanguageList BuildLanguageList(const std::string& programDir, const std::string& displayModel,
                               XmlDocument& languageDoc, const std::string& currentCode) {
    LanguageList list;
    for (const auto& path : ListLanguageFiles(programDir)) {
        FileConfig config = ReadConfig(path);
        if (!config.disp || *config.disp != displayModel)
            continue;
        std::string code = config.lang.value_or(std::string());
        list.items.push_back({LanguageName(languageDoc, code), code});
        // Only the first file with the current code is selected. A file without a lang key is
        // listed with an empty code.
        if (list.selected < 0 && code == currentCode)
            list.selected = static_cast<int>(list.items.size()) - 1;
    }
    return list;
}

} // namespace torvak
