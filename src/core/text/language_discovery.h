#pragma once
// Choosing the language file: every lang_*.xml in the program directory names
// the display model (radio family) and the language code it is written for.

#include <string>
#include <vector>

#include "xml/xml_document.h"

namespace torvak {

/// Paths of the regular files "lang_*.xml" in the folder, sorted by file name in byte order.
std::vector<std::string> ListLanguageFiles(const std::string& programDir);

/// The first listed file whose CONFIG/disp and CONFIG/lang equal the given texts exactly; when
/// none does, the last listed file; when there is none at all, `currentPath` unchanged.
std::string DiscoverLanguageFile(const std::string& programDir, const std::string& displayModel,
                                 const std::string& languageCode, const std::string& currentPath);

/// The language code to run `displayModel` in: `preferredCode` when a file of that model is
/// written in it, else the code of the model's first listed file; empty when no file names the
/// model.
std::string LanguageCodeForModel(const std::string& programDir, const std::string& displayModel,
                                 const std::string& preferredCode);

/// The display model name of the first listed language file for `modelIndex`; empty when no
/// file is for that model.
std::string DisplayModelOfIndex(const std::string& programDir, int modelIndex);

/// One entry of the language dialog's list.
struct LanguageChoice {
    std::string name; ///< as the current language file calls it (LANG eng/local), else the code
    std::string code; ///< CONFIG/lang of the file
};

/// The language dialog's content: files of the display model in listing order.
struct LanguageList {
    std::vector<LanguageChoice> items;
    int selected = -1; ///< index of the first item with the current language code, or -1
};

/// Builds the language dialog's list; `languageDoc` (at its root) supplies the names.
LanguageList BuildLanguageList(const std::string& programDir, const std::string& displayModel,
                               XmlDocument& languageDoc, const std::string& currentCode);

/// The name `languageDoc` gives to a language code: the `local` key after the `eng` key
/// holding the code in section LANG (empty when that key is empty or missing); the code itself
/// when no `eng` key holds it.
std::string LanguageName(XmlDocument& languageDoc, const std::string& code);

} // namespace torvak
