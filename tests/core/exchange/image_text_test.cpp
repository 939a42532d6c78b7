// The YAML text form of a data file: dump then load gives the same bytes for every image
// (made ones and random ones), a hand edit changes only what it names, and bad text is
// refused with its place and nothing changed.

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "exchange/image_text.h"
#include "radio/channel.h"
#include "radio/program_doc.h"
#include "settings/setting_access.h"
#include "settings/settings_table.h"

namespace torvak {
namespace {

// Indexed by model number 0..4, in the same order as the parameters of ImageText below.
const char* const kLanguageFiles[] = {"lang_Q5_en.xml", "lang_Q5PLUS_en.xml", "lang_Q5PRO_en.xml",
                                      "lang_Q7PLUS_en.xml", "lang_Q7PRO_en.xml"};

/// A new document of the model, as `torvak new` makes it, with its language file.
class CModelDoc {
public:
    // EXPECT rather than ASSERT, because ASSERT_* needs a function returning void and cannot be
    // used in a constructor; if the file fails to open, the document is still built and later
    // checks fail instead.
    explicit CModelDoc(int model) {
        EXPECT_TRUE(m_language.OpenAtRoot(std::string(TORVAK_SOURCE_DIR) + "/data/" +
                                          kLanguageFiles[model]));
        // m_language is declared before m_doc, so it is constructed first and destroyed last,
        // outliving the document that was built with it.
        m_doc = std::make_unique<CProgramDoc>(TORVAK_APP_DIR, model, m_language);
        m_doc->InitNewImage({});
    }
    CProgramDoc& Doc() { return *m_doc; }
    XmlDocument& Language() { return m_language; }
    int Model() const { return m_doc->ModelIndex(); }

    std::string Dump(const FileHeader& header, const Image& image) {
        // Dump and Load both pass the document's Limits, so text written by one is read back under
        // the same limits by the other.
        return DumpImageText(header, image, Model(), m_language, m_doc->Limits());
    }
    /// Loads over the given base; the error is empty on success.
    std::string Load(const std::string& text, FileHeader& header, Image& image) {
        std::string error;
        // LoadImageText reports failure through its return value; a failure that left the error
        // text empty becomes "(no message)", so it can never pass as the empty success result.
        if (LoadImageText(text, Model(), m_language, m_doc->Limits(), header, image, error))
            return "";
        return error.empty() ? "(no message)" : error;
    }

private:
    XmlDocument m_language;
    std::unique_ptr<CProgramDoc> m_doc;
};

/// Dumps, then loads over two bases (the model's default image and all zeros) and expects the
/// same header and image back.
void ExpectRoundTrip(CModelDoc& m, const FileHeader& header, const Image& image,
                     const std::string& what) {
    const std::string text = m.Dump(header, image);
    FileHeader expectedHeader = header;
    // The expected header is the input with the data file magic and the model byte written over
    // it; every other header byte must come back exactly as given.
    std::memcpy(expectedHeader.data(), kDataFileMagic, kDataFileMagicLength);
    expectedHeader[kHeaderModelOffset] = static_cast<std::uint8_t>(m.Model());
    // Base 0 loads over the document's own header and image, base 1 over all zeros; getting the
    // same bytes both ways shows the text carries every byte and nothing is taken from the base.
    for (int base = 0; base < 2; ++base) {
        FileHeader loadedHeader = base == 0 ? m.Doc().Header() : FileHeader{};
        Image loaded = m.Doc().RadioImage();
        if (base == 1)
            loaded.fill(0);
        ASSERT_EQ(m.Load(text, loadedHeader, loaded), "") << what;
        EXPECT_EQ(loadedHeader, expectedHeader) << what;
        // Only the first differing byte is reported, together with the full text, and the function
        // returns, so one bad field cannot produce thousands of failures.
        for (std::size_t i = 0; i < kImageSize; ++i) {
            if (loaded[i] != image[i]) {
                ADD_FAILURE() << what << ": byte " << std::hex << i << " is " << int(loaded[i])
                              << ", dumped " << int(image[i]) << "\n"
                              << text;
                return;
            }
        }
    }
}

class ImageText : public testing::TestWithParam<int> {};

TEST_P(ImageText, AMadeImageRoundTripsAndReadsAsValues) {
    CModelDoc m(GetParam());
    Image image = m.Doc().RadioImage();
    CChannel channel;
    channel.SetRxText("446.00625");
    channel.SetTxText("441.00625");
    channel.SetEncodeToneText("88.5", m.Doc().Limits());
    channel.SetDecodeToneText("D754I", m.Doc().Limits());
    channel.SetName("HOME");
    channel.SetPower(0);
    // The built channel is stored as channel 2 of the image before the round trip and the text
    // checks.
    ASSERT_TRUE(channel.Rebuild(image, GetParam(), 2));
    std::string error;
    const std::optional<SettingInfo> squelch = FindSetting(GetParam(), "squelch");
    ASSERT_TRUE(squelch);
    ASSERT_TRUE(SetSettingText(image, m.Language(), GetParam(), *squelch, "2", &error)) << error;
    ExpectRoundTrip(m, m.Doc().Header(), image, "made image");

    const std::string text = m.Dump(m.Doc().Header(), image);
    // Settings are dumped with a two-space indent and the value quoted, even when it is a number.
    EXPECT_NE(text.find("  squelch: \"2\"\n"), std::string::npos) << text;
    // Channels are dumped as one flow map per line with the keys in a fixed order; SetPower(0)
    // shows as "low".
    EXPECT_NE(text.find("  - {number: 2, rx: \"446.00625\", tx: \"441.00625\", decode: "
                        "\"D754I\", encode: \"88.5\", power: \"low\""),
              std::string::npos)
        << text;
}

TEST_P(ImageText, RandomImagesRoundTripByteForByte) {
    CModelDoc m(GetParam());
    // The seed depends on the model, so each model gets its own byte sequence and any failure
    // repeats on the next run.
    std::mt19937 random(20261212u + static_cast<unsigned>(GetParam()));
    std::uniform_int_distribution<int> byte(0, 255);
    // Random bytes over the whole image, then over one region at a time of an otherwise valid
    // image, so that fields that decode sit beside ones that do not.
    const std::vector<std::pair<int, int>> regions = {
        {0x0000, 0x2000}, {0x0000, 0x0400}, {0x0000, 0x1000}, {0x1000, 0x1800}, {0x1800, 0x1880},
        {0x1880, 0x1900}, {0x1900, 0x1930}, {0x1FC0, 0x2000}, {0x0300, 0x0400}};
    for (const auto& [first, end] : regions) {
        // Three rounds per region, each starting again from the document's default image and
        // header.
        for (int round = 0; round < 3; ++round) {
            Image image = m.Doc().RadioImage();
            FileHeader header = m.Doc().Header();
            for (int i = first; i < end; ++i)
                image[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(byte(random));
            // Header bytes from 26 on are randomized; the earlier bytes keep the document's
            // values, and ExpectRoundTrip writes the magic and the model byte into the header it
            // expects.
            for (std::size_t i = 26; i < kHeaderSize; ++i)
                header[i] = static_cast<std::uint8_t>(byte(random));
            char what[64];
            std::snprintf(what, sizeof what, "random 0x%04X..0x%04X round %d", first, end, round);
            ExpectRoundTrip(m, header, image, what);
            // Stops at the first image that fails, so one layout problem does not repeat for every
            // later region and round.
            if (HasFailure())
                return;
        }
    }
}

TEST_P(ImageText, AHandEditOfOneSettingChangesOnlyThatSetting) {
    CModelDoc m(GetParam());
    FileHeader header = m.Doc().Header();
    Image image = m.Doc().RadioImage();
    const Image before = image;
    // The text names only the model and one setting and is loaded over the default image; every
    // byte it does not name must keep the value it had in the base.
    ASSERT_EQ(m.Load("model: " + std::to_string(GetParam()) + "\nsettings:\n  squelch: 7\n", header,
                     image),
              "");
    const SettingInfo squelch = *FindSetting(GetParam(), "squelch");
    EXPECT_EQ(GetSettingText(image, m.Language(), GetParam(), squelch), "7");
    for (std::size_t i = 0; i < kImageSize; ++i) {
        // Builds the mask of bits squelch owns in byte i; outside that mask the byte must be
        // unchanged, so bits of other settings that share the byte are checked as well.
        std::uint8_t mask = 0;
        for (const OwnedBits& bits : squelch.owned)
            mask |= bits.offset == static_cast<int>(i) ? bits.mask : 0;
        EXPECT_EQ(image[i] & ~mask, before[i] & ~mask) << "byte " << i;
    }

    // The same edit in a full dump.
    std::string text = m.Dump(header, before);
    const std::string line =
        "  squelch: \"" + GetSettingText(before, m.Language(), GetParam(), squelch) + "\"\n";
    ASSERT_NE(text.find(line), std::string::npos);
    text.replace(text.find(line), line.size(), "  squelch: \"7\"\n");
    Image fromDump = before;
    // Loading over zeros can equal the partial load only if the dump carries every other byte as
    // it was.
    fromDump.fill(0);
    ASSERT_EQ(m.Load(text, header, fromDump), "");
    EXPECT_EQ(fromDump, image);
}

INSTANTIATE_TEST_SUITE_P(EveryModel, ImageText, testing::Values(0, 1, 2, 3, 4));

struct BadTextCase {
    std::string text;     ///< after "model: 3\n"
    std::string expected; ///< the start of the error
};

// gtest prints a parameter through PrintTo; showing only the text keeps the names of failing cases
// readable.
void PrintTo(const BadTextCase& c, std::ostream* os) {
    *os << c.text;
}

class ImageTextRefusal : public testing::TestWithParam<BadTextCase> {};

TEST_P(ImageTextRefusal, NamesThePlaceAndChangesNothing) {
    CModelDoc m(3);
    FileHeader header = m.Doc().Header();
    Image image = m.Doc().RadioImage();
    const std::string text = "model: 3\n" + GetParam().text;
    const std::string error = m.Load(text, header, image);
    // Only the start of the error is fixed, so the explanation that follows the place may be
    // reworded.
    EXPECT_EQ(error.substr(0, GetParam().expected.size()), GetParam().expected) << error;
    // No control character may reach the error text; the power_on_message case puts an ESC byte in
    // the input, and it must come back escaped.
    for (char c : error)
        EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20) << "a control character in " << error;
    // A refused load must leave both the image and the header exactly as the new document made
    // them.
    EXPECT_EQ(image, m.Doc().RadioImage());
    EXPECT_EQ(header, m.Doc().Header());
}

// Errors for a channel point at the opening brace of its flow map, column 5 after "  - ", while
// errors for a single value point at the value itself, e.g. column 14 for the 300 in "  - {number:
// 300".
INSTANTIATE_TEST_SUITE_P(
    EveryCheck, ImageTextRefusal,
    testing::Values(
        BadTextCase{"settings: [squelch: 3", "line 2, column 1: "}, // not YAML
        BadTextCase{"settings:\n  squelch: \"open\n", "line "},
        BadTextCase{"colour: blue\n", "line 2, column 1: unknown key \"colour\""},
        BadTextCase{"settings:\n  squelsh: 3\n", "line 3, column 3: unknown setting \"squelsh\""},
        BadTextCase{"settings:\n  squelch: 12\n", "line 3, column 12: "},
        BadTextCase{"settings:\n  tot: 99999999999999999999\n", "line 3, column 8: "},
        BadTextCase{"channels:\n  - {number: 300, rx: 446.0}\n",
                    "line 3, column 14: channel number: \"300\" is not a number 1..256"},
        BadTextCase{"channels:\n  - {number: 1, rx: 520.0}\n",
                    "line 3, column 5: channel 1, rx: \"520.0\" is not inside the band "
                    "400.00000..470.00000 MHz"},
        BadTextCase{"channels:\n  - {number: 1, rx: 446.0, encode: 300.0}\n",
                    "line 3, column 5: channel 1, encode: \"300.0\" is not a tone"},
        BadTextCase{"channels:\n  - {number: 1, rx: 446.0, colour: red}\n",
                    "line 3, column 5: channel 1, colour: unknown channel field"},
        BadTextCase{"channels:\n  - {number: 1, name: TOOLONGNAME, rx: 446.0}\n",
                    "line 3, column 5: channel 1, name: \"TOOLONGNAME\" is not a name"},
        BadTextCase{"channels:\n  - {number: 1, power: medium}\n",
                    "line 3, column 5: channel 1, power: \"medium\" is not one of high, low"},
        BadTextCase{"channels:\n  - {number: 1, raw: \"0000=44\"}\n",
                    "line 3, column 22: channel 1, raw: bytes missing"},
        BadTextCase{"alignment:\n  freq_adj: 70000\n",
                    "line 3, column 13: freq_adj: \"70000\" is not a number 0..65535"},
        BadTextCase{"alignment:\n  tx_pwr_hi: [1, 2]\n",
                    "line 3, column 14: tx_pwr_hi: expected a list of 16 numbers"},
        BadTextCase{"unowned:\n  \"0x1FFF\": \"00 00\"\n",
                    "line 3, column 13: unowned: the bytes run past the end"},
        BadTextCase{"unowned:\n  \"0x0010\": \"GG\"\n", "line 3, column 13: unowned: \"GG\""},
        BadTextCase{"header:\n  bytes_26_30: \"00\"\n",
                    "line 3, column 16: bytes_26_30: 5 hex bytes expected, 1 given"},
        BadTextCase{"format: 2\n", "line 2, column 9: format 2 is not known"},
        BadTextCase{"settings:\n  power_on_message: \"A\\x1B[2J\"\n",
                    "line 3, column 21: "}, // quoted back escaped
        BadTextCase{"empty_channels: \"5-3\"\n", "line 2, column 17: empty_channels: \"5-3\""}));

TEST(ImageTextModel, TheModelIsReadFirst) {
    int model = -1;
    std::string error;
    // The model can be read before any document exists; comment lines before it are skipped.
    EXPECT_TRUE(ReadImageTextModel("# comment\nmodel: 4\n", model, error)) << error;
    EXPECT_EQ(model, 4);
    EXPECT_FALSE(ReadImageTextModel("format: 1\n", model, error));
    EXPECT_EQ(error, "line 1, column 1: the text names no model (model: 0..4)");
    EXPECT_FALSE(ReadImageTextModel("model: 7\n", model, error));
    EXPECT_EQ(error, "line 1, column 8: model: \"7\" is not a number 0..4");
    // Control bytes followed by an unclosed flow sequence cannot be parsed, and an error must be
    // given.
    EXPECT_FALSE(ReadImageTextModel("\x01\x02 not yaml: [", model, error));
    EXPECT_FALSE(error.empty());
    CModelDoc m(3);
    FileHeader header = m.Doc().Header();
    Image image = m.Doc().RadioImage();
    // A document of model 3 refuses text written for model 1; only the first 50 characters of the
    // error are compared.
    EXPECT_EQ(m.Load("model: 1\n", header, image).substr(0, 50),
              "line 1, column 8: the text is for model 1, not mod");
}

} // namespace
} // namespace torvak
