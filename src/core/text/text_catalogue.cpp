/*
 * Reads and writes texts and integers held in an XmlDocument under (section, key). Most lookups go
 * through PositionAt, which rewinds and leaves the document positioned on the key, so ChildText
 * and ChildAttribute then read that key. LoadNextText is the exception: it searches on from
 * wherever the previous call left the document. Text loads unescape backslash-n and backslash-t.
 * Dialog captions and control texts are returned literally. Integer reads go through
 * DecimalTextToInt, which clamps to the int range.
 */
#include "text/text_catalogue.h"

#include <climits>

namespace torvak {

namespace {

std::string IndexedKey(const std::string& prefix, int number) {
    return prefix + "_" + std::to_string(number);
}

std::string IdKey(int id) {
    return "id_" + std::to_string(id);
}

// Rewinding first makes each lookup independent of earlier ones. The result is false when either
// the section or the key inside it is missing.
bool PositionAt(XmlDocument& doc, const std::string& section, const std::string& key) {
    doc.Rewind();
    return doc.FindElement(section) && doc.FindChild(key);
}

} // namespace

std::string UnescapeText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a backslash directly followed by n or t is replaced. A trailing backslash, or a
        // backslash before any other character, is copied unchanged, and there is no escape for
        // the backslash itself.
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'n' || text[i + 1] == 't')) {
            out += text[i + 1] == 'n' ? '\n' : '\t';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

int DecimalTextToInt(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' ||
                               text[i] == '\r' || text[i] == '\v' || text[i] == '\f'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // The cap keeps long digit runs from overflowing long long. It uses INT_MAX + 1 so that
        // "-2147483648" still negates to exactly INT_MIN, while "-99999999999" also ends at
        // INT_MIN.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1; // keep going, but no overflow
    }
    if (negative)
        value = -value;
    // "99999999999" reaches the cap 2147483648 above and is clamped here to INT_MAX.
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

std::optional<std::string> FindKeyText(XmlDocument& doc, const std::string& section,
                                       const std::string& key) {
    if (!PositionAt(doc, section, key))
        return std::nullopt;
    return UnescapeText(doc.ChildText());
}

std::string LoadText(XmlDocument& doc, const std::string& section, const std::string& key,
                     const std::string& defaultText) {
    return FindKeyText(doc, section, key).value_or(defaultText);
}

int LoadInt(XmlDocument& doc, const std::string& section, const std::string& key,
            int defaultValue) {
    if (!PositionAt(doc, section, key))
        return defaultValue;
    return DecimalTextToInt(doc.ChildText());
}

// Does not rewind, so it depends on the position left by the previous call on the same document,
// such as a LoadText in the same section.
std::string LoadNextText(XmlDocument& doc, const std::string& key, const std::string& defaultText) {
    if (!doc.FindChild(key))
        return defaultText;
    return UnescapeText(doc.ChildText());
}

std::string LoadIndexedText(XmlDocument& doc, const std::string& section, const std::string& prefix,
                            int number) {
    return LoadText(doc, section, IndexedKey(prefix, number), std::string());
}

int LoadIndexedInt(XmlDocument& doc, const std::string& section, const std::string& prefix,
                   int number) {
    // The 99 applies only when the key is missing; a present key with no digits reads as 0.
    return LoadInt(doc, section, IndexedKey(prefix, number), 99);
}

void SaveText(XmlDocument& doc, const std::string& section, const std::string& key,
              const std::string& text) {
    // Rewinding is needed so FindElement searches from the top. FindChild then leaves the document
    // on the key for SetChildText.
    doc.Rewind();
    if (!doc.FindElement(section)) {
        doc.AddElement(section);
        doc.AddChild(key, text);
    } else if (!doc.FindChild(key)) {
        doc.AddChild(key, text);
    } else {
        doc.SetChildText(text);
    }
}

void SaveInt(XmlDocument& doc, const std::string& section, const std::string& key, int value) {
    SaveText(doc, section, key, std::to_string(value));
}

std::vector<std::string> ChoiceListTexts(XmlDocument& doc, const std::string& section,
                                         const std::string& prefix, int lastNumber) {
    std::vector<std::string> items;
    // A negative lastNumber gives an empty list. Otherwise the list holds exactly lastNumber + 1
    // items, with an empty string for each missing key.
    for (int i = 0; i <= lastNumber; ++i)
        items.push_back(LoadIndexedText(doc, section, prefix, i));
    return items;
}

std::string DialogCaption(XmlDocument& doc, const std::string& section, int dialogId) {
    if (!PositionAt(doc, section, IdKey(dialogId)))
        return std::string();
    // Unlike LoadText, the caption is not unescaped.
    return doc.ChildText();
}

ControlText DialogControlText(XmlDocument& doc, const std::string& section, int controlId) {
    ControlText result;
    if (!PositionAt(doc, section, IdKey(controlId)))
        return result;
    result.found = true;
    result.text = doc.ChildText();
    // Any other value of the display attribute, or no attribute at all, leaves the control shown.
    result.hide = doc.ChildAttribute("display") == "hide";
    return result;
}

} // namespace torvak
