/*
 * Tests WriteDefaultImages, which reads a language XML and writes data files into an m<model>
 * folder under the output path. It writes default.dat, plus one file per MODEL2 item, named by the
 * item's file attribute. Each file is a kHeaderSize header, whose text starts the file and whose
 * byte 31 holds the model, followed by the memory image. The tests read the images back with the
 * channel helpers and reopen them through CProgramDoc.
 */
#include "radio/default_images.h"

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>

#include "radio/channel.h"
#include "radio/channel_records.h"
#include "radio/field_codecs.h"
#include "radio/program_doc.h"
#include "radio_fixture.h"
#include "temp_dir.h"

namespace torvak {
namespace {

using test::CTempDir;

// Each MODEL2 item gives a range code in hex, band limits in MHz and a file name; the last name
// points outside the folder and must not be written.
const char* const kLargeLanguage =
    "<?xml version=\"1.0\"?><root><CONFIG><disp>Q7PLUS</disp><lang>en</lang><model>4</model>"
    "</CONFIG><CHINFO><chnum_0>16</chnum_0><chnum_8>77</chnum_8><chnum_72>256</chnum_72>"
    "</CHINFO><MODEL2>"
    "<item data=\"00\" lower=\"446\" upper=\"446.2\" file=\"pmr\">PMR</item>"
    "<item data=\"08\" lower=\"433\" upper=\"446.1\" file=\"lpd\">LPD</item>"
    "<item data=\"48\" lower=\"136\" upper=\"174\" file=\"vhf\">VHF</item>"
    "<item data=\"88\" lower=\"400\" upper=\"470\" file=\"../escape\">bad</item>"
    "</MODEL2></root>";

// Model 2 has no MODEL2 section, so only default.dat is expected.
const char* const kSmallLanguage =
    "<?xml version=\"1.0\"?><root><CONFIG><model>2</model></CONFIG><FREQRANGE>"
    "<item data=\"323501FF9001E001\" lower=\"136\" upper=\"174\">VHF</item>"
    "<item data=\"003503FF9001E001\" lower=\"400\" upper=\"470\">UHF</item>"
    "</FREQRANGE></root>";

// Skips the header and copies the image, so the caller must pass a whole data file.
Image ImageOf(const std::string& file) {
    Image image{};
    std::memcpy(image.data(), file.data() + kHeaderSize, kImageSize);
    return image;
}

// Collects the receive frequencies of the used channels 1 to 256 in channel order, so counts and
// first and last values can be checked.
std::vector<std::string> InUseFrequencies(const Image& image, int model) {
    std::vector<std::string> texts;
    for (int n = 1; n <= 256; ++n) {
        if (!IsChannelEmpty(image, model, n))
            texts.push_back(CChannel::Read(image, model, n).RxText());
    }
    return texts;
}

TEST(DefaultImages, LargeModelDefaultAndRangeVariants) {
    CTempDir dir;
    dir.Write("lang_x.xml", kLargeLanguage);
    std::vector<std::string> written;
    std::string error;
    ASSERT_TRUE(WriteDefaultImages(dir.File("lang_x.xml"), dir.File("app"), &written, &error))
        << error;
    const std::string folder = dir.File("app/m4/");
    // Files are listed in writing order, default first and then the MODEL2 items; the ../escape
    // item is dropped.
    EXPECT_EQ(written, (std::vector<std::string>{folder + "default.dat", folder + "pmr.dat",
                                                 folder + "lpd.dat", folder + "vhf.dat"}));
    EXPECT_FALSE(std::filesystem::exists(dir.File("app/escape.dat")));

    const std::string file = dir.Read("app/m4/default.dat");
    ASSERT_EQ(file.size(), kDataFileSize);
    EXPECT_EQ(file.substr(0, 26), "TORVAK Radio Program data\n");
    EXPECT_EQ(file[31], 4);
    const Image image = ImageOf(file);
    EXPECT_EQ(std::string(image.begin() + 0x1860, image.begin() + 0x1867), "VR-317K");
    EXPECT_EQ(image[0x1867], 0xFF);
    EXPECT_EQ(image[0x188A], 0x87); // profile defaults are in
    // The default image carries the profile but no channels.
    EXPECT_TRUE(InUseFrequencies(image, 4).empty());

    const Image pmr = ImageOf(dir.Read("app/m4/pmr.dat"));
    EXPECT_EQ(RangeCode(pmr), 0x00);
    const auto pmrChannels = InUseFrequencies(pmr, 4);
    ASSERT_EQ(pmrChannels.size(), 16u);
    // PMR channels step by 12.5 kHz: 446.00625 + 15 * 0.0125 = 446.19375 for the 16th.
    EXPECT_EQ(pmrChannels.front(), "446.00625");
    EXPECT_EQ(pmrChannels.back(), "446.19375");

    const Image lpd = ImageOf(dir.Read("app/m4/lpd.dat"));
    EXPECT_EQ(RangeCode(lpd), 0x08);
    const auto lpdChannels = InUseFrequencies(lpd, 4);
    // 77 matches chnum_8: 8 PMR channels, then 69 from 433.075 in 25 kHz steps, so CH-L69 is
    // 433.075 + 68 * 0.025 = 434.775.
    ASSERT_EQ(lpdChannels.size(), 77u);
    EXPECT_EQ(lpdChannels[7], "446.09375");  // CH-P08
    EXPECT_EQ(lpdChannels[8], "433.07500");  // CH-L01
    EXPECT_EQ(lpdChannels[76], "434.77500"); // CH-L69

    const Image vhf = ImageOf(dir.Read("app/m4/vhf.dat"));
    EXPECT_EQ(RangeCode(vhf), 0x48);
    // Only the bits under mask 0xC8 may differ from the profile's 0xD9.
    EXPECT_EQ(vhf[0x1881] & ~0xC8, 0xD9 & ~0xC8); // the other bits of the byte are the profile's
    const auto vhfChannels = InUseFrequencies(vhf, 4);
    ASSERT_EQ(vhfChannels.size(), 16u);
    // Limits are given in 10 Hz units, 136 MHz as 13600000; CheckFrequencyRange returns 0 inside
    // them.
    ModelLimits band;
    band.bandLower = 13600000;
    band.bandUpper = 17400000;
    for (const auto& text : vhfChannels)
        EXPECT_EQ(CheckFrequencyRange(text, band), 0) << text;
}

TEST(DefaultImages, SmallModelFirstChannelInsideTheMatchingRange) {
    CTempDir dir;
    dir.Write("lang_x.xml", kSmallLanguage);
    std::string error;
    // nullptr is accepted for the list of written files.
    ASSERT_TRUE(WriteDefaultImages(dir.File("lang_x.xml"), dir.Path(), nullptr, &error)) << error;
    const Image image = ImageOf(dir.Read("m2/default.dat"));
    EXPECT_EQ(image[0x3D0], 0x32);
    EXPECT_EQ(image[0x3C8], 0xF5);
    const CChannel first = CChannel::Read(image, 2, 1);
    // 420 MHz falls inside the 400 to 470 item, not the VHF one.
    EXPECT_EQ(first.RxText(), "420.00000"); // matched without the model byte
    EXPECT_EQ(first.TxText(), "420.00000");
    EXPECT_TRUE(IsChannelEmpty(image, 2, 2));
    // Without MODEL2 items, no range files are written.
    EXPECT_FALSE(std::filesystem::exists(dir.File("m2/pmr.dat")));
}

TEST(DefaultImages, ShippedLanguageFilesGiveImagesTheDocumentOpens) {
    for (const char* name : {"lang_Q5_en.xml", "lang_Q5PLUS_en.xml", "lang_Q7PRO_en.xml"}) {
        SCOPED_TRACE(name);
        const std::string path = std::string(TORVAK_SOURCE_DIR) + "/data/" + name;
        // Language files missing from the source tree are skipped.
        if (!std::filesystem::exists(path))
            continue;
        CTempDir dir;
        std::vector<std::string> written;
        std::string error;
        ASSERT_TRUE(WriteDefaultImages(path, dir.Path(), &written, &error)) << error;
        XmlDocument language;
        ASSERT_TRUE(language.OpenAtRoot(path));
        for (const std::string& file : written) {
            // The model comes from header byte 31; the path is made relative because dir.Read
            // takes names under dir.
            const int model =
                static_cast<unsigned char>(dir.Read(file.substr(dir.Path().size() + 1))[31]);
            CProgramDoc doc(dir.Path(), model, language);
            EXPECT_TRUE(doc.OpenDataFile(file).ok) << file;
        }
    }
}

TEST(DefaultImages, RefusesUnusableLanguageFiles) {
    CTempDir dir;
    dir.Write("bad_model.xml", "<root><CONFIG><model>7</model></CONFIG></root>");
    std::string error;
    EXPECT_FALSE(WriteDefaultImages(dir.File("bad_model.xml"), dir.Path(), nullptr, &error));
    EXPECT_NE(error.find("model index 7"), std::string::npos);
    EXPECT_FALSE(WriteDefaultImages(dir.File("missing.xml"), dir.Path(), nullptr, &error));
    EXPECT_NE(error.find("cannot read"), std::string::npos);
    dir.Write("lang.xml", "<root><CONFIG><model>1</model></CONFIG></root>");
    // A plain file named m1 blocks the model folder, so writing must fail with a message.
    dir.Write("m1", "a file where the folder should be");
    EXPECT_FALSE(WriteDefaultImages(dir.File("lang.xml"), dir.Path(), nullptr, &error));
    EXPECT_FALSE(error.empty());
}

} // namespace
} // namespace torvak
