// The document's limits come from one place: the model's defaults, the band of the image's
// frequency range and (8 KB) the broadcast band stored in the image. A limit the language
// file does not give keeps the default, and MHz texts are read in decimal.

#include "settings/document_limits.h"

#include <gtest/gtest.h>

#include "radio/model_limits.h"
#include "xml/xml_document.h"

namespace torvak {
namespace {

XmlDocument Language(const std::string& rangeAttributes, const std::string& bandAttributes) {
    XmlDocument doc;
    doc.LoadFromString("<language><CONFIG><ctc lower=\"670\" upper=\"2541\"/></CONFIG>"
                       "<MODEL2><item data=\"88\" " +
                       rangeAttributes +
                       ">UHF</item></MODEL2>"
                       "<CHRADIO><band_0 " +
                       bandAttributes +
                       "/></CHRADIO><CHINFO><chnum_88>128</chnum_88></CHINFO>"
                       "</language>");
    doc.RewindAll(); // inside the root, as a language file is opened
    doc.FindElement();
    doc.EnterElement();
    return doc;
}

TEST(DocumentLimits, MissingOrUnreadableLimitsKeepTheDefaults) {
    const ModelLimits defaults;
    struct Case {
        const char* range;
        const char* band;
        std::int32_t bandLower, bandUpper, fmLower, fmUpper;
    } cases[] = {
        {"lower=\"400\" upper=\"470\"", "lower=\"76.1\" upper=\"108\"", 40000000, 47000000, 7610000,
         10800000},
        {"upper=\"470\"", "lower=\"87.5\"", defaults.bandLower, 47000000, 8750000,
         defaults.fmUpper},
        {"lower=\"abc\" upper=\"\"", "upper=\"-5\"", defaults.bandLower, defaults.bandUpper,
         defaults.fmLower, defaults.fmUpper},
        {"lower=\"446.00625\" upper=\"99999999\"", "", 44600625, defaults.bandUpper,
         defaults.fmLower, defaults.fmUpper},
    };
    for (const Case& c : cases) {
        XmlDocument language = Language(c.range, c.band);
        Image image{};
        image.fill(0xFF);
        image[0x1881] = 0x88; // the range code "88"
        image[0x1901] = 0x00; // broadcast band 0
        const ImageLimits result = ComputeImageLimits(image, 3, language);
        SCOPED_TRACE(std::string(c.range) + " / " + c.band);
        EXPECT_EQ(result.limits.bandLower, c.bandLower);
        EXPECT_EQ(result.limits.bandUpper, c.bandUpper);
        EXPECT_EQ(result.limits.fmLower, c.fmLower);
        EXPECT_EQ(result.limits.fmUpper, c.fmUpper);
        EXPECT_EQ(result.limits.ctcssLowest, 670);
        EXPECT_EQ(result.limits.ctcssHighest, 2541);
    }
}

} // namespace
} // namespace torvak
