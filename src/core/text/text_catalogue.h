#pragma once
// The text catalogue: every user-visible text and many integers are fetched by
// (section, key) from a language or settings document.

#include <optional>
#include <string>
#include <vector>

#include "xml/xml_document.h"

namespace torvak {

/// Key text with backslash-n / backslash-t turned into line feed / tab; the default when absent.
std::string LoadText(XmlDocument& doc, const std::string& section, const std::string& key,
                     const std::string& defaultText = std::string());
/// Key text read as a decimal integer (leading blanks and sign, stops at a non-digit, none = 0).
int LoadInt(XmlDocument& doc, const std::string& section, const std::string& key, int defaultValue);
/// The key's text unescaped as in LoadText, or nothing when the section or key is missing.
std::optional<std::string> FindKeyText(XmlDocument& doc, const std::string& section,
                                       const std::string& key);
/// The next like-named key of the current section, without rewinding.
std::string LoadNextText(XmlDocument& doc, const std::string& key,
                         const std::string& defaultText = std::string());
/// LoadText(section, "<prefix>_<number>", "").
std::string LoadIndexedText(XmlDocument& doc, const std::string& section, const std::string& prefix,
                            int number);
/// LoadInt(section, "<prefix>_<number>", 99).
int LoadIndexedInt(XmlDocument& doc, const std::string& section, const std::string& prefix,
                   int number);
/// Replaces the key's text; a missing key (and section) is appended.
void SaveText(XmlDocument& doc, const std::string& section, const std::string& key,
              const std::string& text);
/// SaveText with the integer as decimal text.
void SaveInt(XmlDocument& doc, const std::string& section, const std::string& key, int value);
/// The items of a choice list: LoadIndexedText(section, prefix, i) for i = 0..lastNumber.
std::vector<std::string> ChoiceListTexts(XmlDocument& doc, const std::string& section,
                                         const std::string& prefix, int lastNumber);

/// The text with backslash-n and backslash-t replaced by line feed and tab.
std::string UnescapeText(const std::string& text);
/// Reads a decimal integer the way LoadInt does (blanks, sign, digits up to the first other
/// character; no digits = 0; clamped to the int range).
int DecimalTextToInt(const std::string& text);

/// What the language file says about one dialog control (the lookup side of ApplyDialogTexts).
struct ControlText {
    bool found = false; ///< the key "id_<control>" exists
    std::string text;   ///< taken literally (no backslash unescaping); empty = keep built-in text
    bool hide = false;  ///< attribute display="hide"
};

/// Caption of dialog `dialogId` from key "id_<dialogId>" (literal); empty when absent.
std::string DialogCaption(XmlDocument& doc, const std::string& section, int dialogId);
/// Text and visibility of control `controlId` in `section`.
ControlText DialogControlText(XmlDocument& doc, const std::string& section, int controlId);

} // namespace torvak
