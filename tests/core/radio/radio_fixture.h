#pragma once
// Small helpers shared by the radio tests: a language document built from text
// and images filled with a pattern.

#include <gtest/gtest.h>
#include <string>

#include "radio/image.h"
#include "xml/xml_document.h"

namespace torvak::test {

/// Loads `xml` into `doc` with the cursor at the root element, as OpenAtRoot leaves it.
inline void LoadLanguage(XmlDocument& doc, const std::string& xml) {
    ASSERT_TRUE(doc.LoadFromString(xml));
    doc.RewindAll();
    ASSERT_TRUE(doc.FindElement());
    ASSERT_TRUE(doc.EnterElement());
}

/// An image of one repeated byte.
inline Image FilledImage(std::uint8_t value) {
    Image image;
    image.fill(value);
    return image;
}

/// An image where every byte differs from its neighbours (foreign bits everywhere).
inline Image PatternImage() {
    Image image;
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<std::uint8_t>((i * 37 + 11) & 0xFF);
    return image;
}

} // namespace torvak::test
