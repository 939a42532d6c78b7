#pragma once
// Small fixtures for the settings tests: a short language document and images
// filled with one byte value plus a few chosen bytes.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "radio/image.h"
#include "xml/xml_document.h"

namespace torvak::test {

using ByteList = std::vector<std::pair<int, std::uint8_t>>;

/// A language document with the lists the settings read; `extra` is added inside the root.
inline XmlDocument SettingsLanguage(const std::string& extra = std::string(),
                                    const std::string& chinfo = "<chnum>16</chnum>"
                                                                "<chnum_0>16</chnum_0>") {
    XmlDocument doc;
    doc.LoadFromString(
        "<language>"
        "<DLGS><s_none>None</s_none><on_0>Off</on_0><on_1>On</on_1>"
        "<pttid_0>Off</pttid_0><pttid_1>BOT</pttid_1><pttid_2>EOT</pttid_2><pttid_3>Both</pttid_3>"
        "<ptttype_0>Text</ptttype_0><ptttype_1>Hex</ptttype_1></DLGS>"
        "<VIEW_COMM><voice_0>Off</voice_0><voice_1>English</voice_1><voice_2>Chinese</voice_2>"
        "<ste_0>Off</ste_0><ste_1>120</ste_1><ste_2>180</ste_2><ste_3>240</ste_3>"
        "<scnm_0>TO</scnm_0><scnm_1>CO</scnm_1><scnm_2>SE</scnm_2>"
        "<bk_0>Off</bk_0><bk_1>Auto</bk_1><bk_2>Always</bk_2>"
        "<msg_0>Logo</msg_0><msg_1>Volt</msg_1><msg_2>Message</msg_2></VIEW_COMM>"
        "<KEY1><item data=\"0\">Alarm</item><item data=\"1\">Light</item></KEY1>"
        "<KEYP><item data=\"0\">Off</item><item data=\"7\">Monitor</item>"
        "<item data=\"a\">Scan</item><item data=\"\">Broken</item></KEYP>"
        "<KEYH><item data=\"0\">Off</item><item data=\"7\">Monitor</item></KEYH>"
        "<CHINFO>" +
        chinfo +
        "</CHINFO>"
        "<CHRADIO><band_0 lower=\"87.5\" upper=\"108\">Wide</band_0>"
        "<band_1 lower=\"76\" upper=\"108\">Japan</band_1>"
        "<band_2 lower=\"76.1\">Odd</band_2><band_3>Bare</band_3></CHRADIO>" +
        extra + "</language>");
    doc.RewindAll();
    doc.FindElement();
    doc.EnterElement();
    return doc;
}

/// An image of `fill` bytes with the listed bytes set.
inline Image MakeImage(std::uint8_t fill, const ByteList& bytes = {}) {
    Image image;
    image.fill(fill);
    for (const auto& [offset, value] : bytes)
        image[static_cast<std::size_t>(offset)] = value;
    return image;
}

} // namespace torvak::test
