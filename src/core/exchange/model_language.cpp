/*
 * Picks the language file for a model index by reading the CONFIG block of every listed file and
 * ranking the files that match.
 */
#include "exchange/model_language.h"

#include "text/language_discovery.h"
#include "text/text_catalogue.h"
#include "xml/xml_document.h"

namespace torvak {

std::string FindLanguageFileForModel(const std::string& programDir, int modelIndex,
                                     const std::string& displayModel,
                                     const std::string& languageCode) {
    std::string sameLanguage;
    std::string any;
    for (const std::string& path : ListLanguageFiles(programDir)) {
        XmlDocument doc;
        // Files that fail to open are skipped, as are files whose CONFIG/model differs. A missing
        // model reads as -1.
        if (!doc.OpenAtRoot(path) || LoadInt(doc, "CONFIG", "model", -1) != modelIndex)
            continue;
        const bool languageMatches = LoadText(doc, "CONFIG", "lang", "") == languageCode;
        // A file matching both language and display model returns at once. Otherwise the first
        // same-language file and the first file overall are remembered in list order.
        if (languageMatches && LoadText(doc, "CONFIG", "disp", "") == displayModel)
            return path;
        if (languageMatches && sameLanguage.empty())
            sameLanguage = path;
        if (any.empty())
            any = path;
    }
    return sameLanguage.empty() ? any : sameLanguage;
}

} // namespace torvak
