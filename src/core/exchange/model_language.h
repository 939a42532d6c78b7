#pragma once
// Finding the language file of a given model index, for tools that open a data
// file of any radio family rather than the one setting.xml selects.

#include <string>

namespace torvak {

/// The language file in `programDir` whose CONFIG/model is `modelIndex`: preferably one of
/// `displayModel` in `languageCode`, else one in `languageCode`, else the first listed. "" when
/// no file names that model.
std::string FindLanguageFileForModel(const std::string& programDir, int modelIndex,
                                     const std::string& displayModel,
                                     const std::string& languageCode);

} // namespace torvak
