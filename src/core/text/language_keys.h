#pragma once
// The (section, key) pairs the program reads from a language file, in one list, so that the
// shipped language files can be checked against what the code expects of them.

#include <string>
#include <vector>

namespace torvak {

/// Radio families, as bits, for the keys that only one family reads.
enum LanguageFamily : unsigned {
    kFamily1K = 1u, ///< model index 0, 1, 2 (1 KB image)
    kFamily8K = 2u, ///< model index 3, 4 (8 KB image)
    kFamilyBoth = 3u,
};

/// One key the program reads.
///
/// A choice list filled by FillChoiceList(section, prefix, last) is listed as its keys
/// prefix_0 .. prefix_last. A sequence of like-named keys walked with LoadText and LoadNextText
/// ("item", "eng", "col", ...) is listed once: the file must hold at least one of them.
/// Control texts are "id_<control>"; for a drop-down list or edit whose label has no control id
/// of its own, that key carries the label's caption.
struct LanguageKey {
    const char* section;
    const char* key;
    unsigned families;   ///< LanguageFamily bits of the files that must hold the key
    bool hidden = false; ///< the key must carry display="hide" (the control or entry is hidden)
};

/// Every key of every family, in file order.
const std::vector<LanguageKey>& LanguageKeys();

/// The family bit of a model index (0..2 and any other: 1 KB; 3, 4: 8 KB).
LanguageFamily LanguageFamilyOfModel(int modelIndex);

/// The keys a language file of the given model index must hold.
std::vector<LanguageKey> LanguageKeysForModel(int modelIndex);

/// The frequency-range codes of the 8 KB family (byte 0x1881 AND 0x88 or 0xC8); every 8 KB
/// language file carries "chnum_<code>" for each of them.
const std::vector<int>& FrequencyRangeCodes8K();

} // namespace torvak
