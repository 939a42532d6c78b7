/*
 * Tests CProgramDoc, which holds a 48-byte file header and the radio image and reads and writes
 * them as one data file. The files sit in a temporary program folder, and the messages come from a
 * small language document. A data file starts with the magic text, has the model byte at header
 * offset 31, then more header bytes and the image. IsModified compares the image with a snapshot.
 * Opening, creating anew and loading a variant leave the document unmodified. Refusals keep the
 * image, snapshot, title and path and report message and caption texts.
 */
#include "radio/program_doc.h"

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>

#include "radio/channel_records.h"
#include "radio/model_profile.h"
#include "radio_fixture.h"
#include "temp_dir.h"

namespace torvak {
namespace {

using test::CTempDir;
using test::LoadLanguage;

// The CONFIG display name becomes every message caption, and the ctc attributes set the CTCSS
// limits. The VIEW_MODEL texts serve as the new-document question and the two open refusals.
const char* const kLanguage =
    "<?xml version=\"1.0\"?><root><CONFIG><disp>Q5PLUS</disp><model>1</model>"
    "<ctc lower=\"885\" upper=\"1318\">50</ctc></CONFIG>"
    "<VIEW_MODEL><filenew>Start anew?</filenew><fileerr>Not a data file.</fileerr>"
    "<modelerr>Other model.</modelerr></VIEW_MODEL></root>";

// The magic is 26 bytes and its last one, at index 25, is the line feed that the refusal cases
// replace.
const std::string kMagic = "TORVAK Radio Program data\n";

// A data file of `size` bytes: magic, model byte, foreign header bytes, a patterned image.
std::string DataFile(int model, std::size_t size = kDataFileSize) {
    // The whole kDataFileSize is built before truncating, so a short file's bytes match the prefix
    // of the full one. The pattern (i * 7 + 3) & 0xFF gives the header bytes after the magic
    // values that a reset would not produce.
    std::string bytes(kDataFileSize, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((i * 7 + 3) & 0xFF);
    std::memcpy(bytes.data(), kMagic.data(), kMagic.size());
    bytes[31] = static_cast<char>(model);
    // Resizing truncates a short file or pads a long one with 0x5A past the normal size.
    bytes.resize(size, '\x5A');
    return bytes;
}

// Each test gets a fresh temporary folder used as the program folder, and a language document
// loaded with its cursor at the root.
class ProgramDocTest : public testing::Test {
protected:
    void SetUp() override { LoadLanguage(m_language, kLanguage); }

    CProgramDoc MakeDoc(int model = 1) { return CProgramDoc(m_dir.Path(), model, m_language); }

    CTempDir m_dir;
    XmlDocument m_language;
};

// With no m1/default.dat, the new image is built from reset bytes (0xFF at 0 and 0x1000) plus
// model 1's profile. The header is zeros apart from the magic and model byte, all 32 channels are
// empty, and the CTCSS limits come from the language file.
TEST_F(ProgramDocTest, FreshNewDocumentWithoutDefaultImage) {
    CProgramDoc doc = MakeDoc();
    int questions = 0;
    auto ask = [&](const std::string&, const std::string&) {
        ++questions;
        return true;
    };
    // The document holds nothing yet, so InitNewImage must not call the question callback.
    EXPECT_EQ(doc.InitNewImage(ask), NewImageResult::Created);
    EXPECT_EQ(questions, 0); // the first document asks nothing
    EXPECT_EQ(doc.Title(), "default1");
    EXPECT_TRUE(doc.Path().empty());
    EXPECT_FALSE(doc.IsModified());

    FileHeader header{};
    std::memcpy(header.data(), kMagic.data(), kMagic.size());
    header[31] = 1;
    EXPECT_EQ(doc.Header(), header);
    const Image& image = doc.RadioImage();
    const std::uint8_t ident[] = {0x31, 0x35, 0x03, 0xFF, 0x90, 0x01, 0xE0, 0x01};
    EXPECT_EQ(std::memcmp(image.data() + 0x3D0, ident, 8), 0);
    EXPECT_EQ(image[0x3C0], 0x8D);
    EXPECT_EQ(image[0x3C8], 0x75);
    EXPECT_EQ(image[0], 0xFF);
    EXPECT_EQ(image[0x1000], 0xFF);
    for (int n = 1; n <= 32; ++n)
        EXPECT_TRUE(IsChannelEmpty(image, 1, n));
    EXPECT_EQ(doc.Limits().ctcssLowest, 885);
    EXPECT_EQ(doc.Limits().ctcssHighest, 1318);
}

// A default image file under "m" + model number is copied byte for byte, even with a bad magic and
// model byte 3.
TEST_F(ProgramDocTest, NewTakesTheDefaultImageAsItIs) {
    std::filesystem::create_directory(m_dir.File("m1"));
    std::string file = DataFile(3); // not even checked: the default image is the program's own
    file[0] = 'X';
    m_dir.Write("m1/default.dat", file);
    CProgramDoc doc = MakeDoc();
    EXPECT_EQ(doc.DefaultImagePath(), m_dir.Path() + "/m1/default.dat");
    EXPECT_EQ(doc.VariantImagePath("uhf"), m_dir.Path() + "/m1/uhf.dat");
    // A null callback is passed; this document has nothing loaded yet.
    doc.InitNewImage(nullptr);
    EXPECT_EQ(std::string(doc.Header().begin(), doc.Header().end()), file.substr(0, 48));
    EXPECT_EQ(std::string(doc.RadioImage().begin(), doc.RadioImage().end()), file.substr(48));
    EXPECT_FALSE(doc.IsModified());

    // Saved, the file carries the magic and this model's byte, so it opens again; the other
    // header bytes and the image are as they were.
    ASSERT_TRUE(doc.WriteDataFile(m_dir.File("saved.dat")).ok);
    // Saving rewrites the magic and model byte in both the file and the in-memory header, and
    // keeps everything else as loaded.
    std::string expected = file;
    expected.replace(0, kMagic.size(), kMagic);
    expected[31] = 1;
    EXPECT_EQ(m_dir.Read("saved.dat"), expected);
    EXPECT_EQ(std::string(doc.Header().begin(), doc.Header().end()), expected.substr(0, 48));
    CProgramDoc reopened = MakeDoc();
    EXPECT_TRUE(reopened.OpenDataFile(m_dir.File("saved.dat")).ok);
}

// Once the document holds data, InitNewImage asks first, using the filenew text and the display
// name as caption. Declining returns Declined and changes nothing, not even the modified state.
// Accepting resets the title to default1, clears the path and leaves it unmodified.
TEST_F(ProgramDocTest, LaterNewAsksAndCancelKeepsEverything) {
    CProgramDoc doc = MakeDoc();
    m_dir.Write("a.dat", DataFile(1));
    ASSERT_TRUE(doc.OpenDataFile(m_dir.File("a.dat")).ok);
    // Flipping a byte makes the document modified, so the decline can be seen to keep the change.
    doc.RadioImage()[0x100] ^= 0xFF;
    const Image image = doc.RadioImage();
    std::string askedText, askedCaption;
    auto decline = [&](const std::string& text, const std::string& caption) {
        askedText = text;
        askedCaption = caption;
        return false;
    };
    EXPECT_EQ(doc.InitNewImage(decline), NewImageResult::Declined);
    EXPECT_EQ(askedText, "Start anew?");
    EXPECT_EQ(askedCaption, "Q5PLUS");
    EXPECT_EQ(doc.RadioImage(), image);
    EXPECT_EQ(doc.Title(), "a.dat");
    EXPECT_EQ(doc.Path(), m_dir.File("a.dat"));
    EXPECT_TRUE(doc.IsModified());

    EXPECT_EQ(doc.InitNewImage([](const std::string&, const std::string&) { return true; }),
              NewImageResult::Created);
    EXPECT_EQ(doc.Title(), "default1");
    EXPECT_TRUE(doc.Path().empty());
    EXPECT_FALSE(doc.IsModified());
}

// Opening and then saving to another name writes the same bytes. Path and title follow the saved
// file, and a second document opened on it holds identical bytes.
TEST_F(ProgramDocTest, SaveAndReopenKeepAllBytes) {
    m_dir.Write("in.dat", DataFile(1));
    CProgramDoc doc = MakeDoc();
    ASSERT_TRUE(doc.OpenDataFile(m_dir.File("in.dat")).ok);
    EXPECT_EQ(doc.Title(), "in.dat");
    EXPECT_FALSE(doc.IsModified());
    // A complete file leaves none of the profile's defaults, but the limits are the profile's.
    EXPECT_EQ(doc.RadioImage()[0x3C0], static_cast<std::uint8_t>(DataFile(1)[48 + 0x3C0]));
    // A complete file overrides every profile default byte, but the band limit 10000000 (100 MHz
    // in 10 Hz units) still comes from model 1's profile.
    EXPECT_EQ(doc.Limits().bandLower, 10000000);

    const DocStatus saved = doc.WriteDataFile(m_dir.File("out.dat"));
    ASSERT_TRUE(saved.ok) << saved.detail;
    EXPECT_EQ(m_dir.Read("out.dat"), DataFile(1));
    EXPECT_EQ(doc.Path(), m_dir.File("out.dat"));
    EXPECT_EQ(doc.Title(), "out.dat");

    CProgramDoc other = MakeDoc();
    ASSERT_TRUE(other.OpenDataFile(m_dir.File("out.dat")).ok);
    EXPECT_EQ(other.DataFileBytes(), doc.DataFileBytes());
}

TEST_F(ProgramDocTest, OpenRefusalsLeaveTheDocumentAlone) {
    struct Case {
        const char* name;
        std::string content; // empty name: no file at all
        const char* message;
    };
    // The magic's line feed at index 25 is replaced with a carriage return in one copy and a space
    // in the other.
    std::string crlf = DataFile(1);
    crlf.replace(25, 1, "\r");
    std::string noLineFeed = DataFile(1);
    noLineFeed[25] = ' ';
    // Files ending before offset 31 are not data files. A 32-byte file with model byte 0 is
    // refused as another model, so the model check needs only 32 bytes. A missing file gives empty
    // message and caption.
    const Case cases[] = {
        {"missing", "", ""},
        {"crlf", crlf, "Not a data file."},
        {"nolf", noLineFeed, "Not a data file."},
        {"empty", std::string("\0", 0), "Not a data file."},
        {"short", kMagic + "\0\0\0\0\0", "Not a data file."}, // ends before the model byte
        {"model3", DataFile(3), "Other model."},
        {"model0", DataFile(0, 32), "Other model."},
    };
    CProgramDoc doc = MakeDoc();
    // The document gets a change, so a refusal that reset it would show both in its bytes and in
    // its snapshot.
    doc.InitNewImage(nullptr);
    doc.RadioImage()[0x200] = 0x12;
    const Bytes bytes = doc.DataFileBytes();
    const Image snapshot = doc.Snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (std::string(c.name) != "missing")
            m_dir.Write(c.name, c.content);
        const DocStatus status = doc.OpenDataFile(m_dir.File(c.name));
        EXPECT_FALSE(status.ok);
        EXPECT_EQ(status.message, c.message);
        EXPECT_EQ(status.caption, *c.message ? "Q5PLUS" : "");
        EXPECT_EQ(doc.DataFileBytes(), bytes);
        EXPECT_EQ(doc.Snapshot(), snapshot);
        EXPECT_EQ(doc.Title(), "default1");
        EXPECT_TRUE(doc.Path().empty());
    }
    // Opening a folder path fails as well.
    EXPECT_FALSE(doc.OpenDataFile(m_dir.Path()).ok); // a folder cannot be opened
}

TEST_F(ProgramDocTest, ShortAndLongFiles) {
    // Header and 100 image bytes: the rest comes from the reset and the profile.
    m_dir.Write("short.dat", DataFile(1, 48 + 100));
    CProgramDoc doc = MakeDoc();
    // Only the first 100 image bytes come from the file. 0x20C is channel 32's flags byte (32 * 16
    // + 12), which the profile empties.
    ASSERT_TRUE(doc.OpenDataFile(m_dir.File("short.dat")).ok);
    const std::string file = DataFile(1);
    for (std::size_t i = 0; i < 100; ++i)
        ASSERT_EQ(doc.RadioImage()[i], static_cast<std::uint8_t>(file[48 + i]));
    EXPECT_EQ(doc.RadioImage()[0x3C0], 0x8D);  // profile default
    EXPECT_EQ(doc.RadioImage()[0x1000], 0xFF); // reset value
    EXPECT_EQ(doc.RadioImage()[0x20C], 0xDF);  // channel 32 flags: the profile cleared it
    EXPECT_FALSE(doc.IsModified());

    // Read on its own, a short file is completed from reset and profile values too, not from the
    // image the document held before.
    doc.RadioImage()[0x1000] = 0x12;
    doc.RadioImage()[0x3C0] = 0x34;
    m_dir.Write("header.dat", DataFile(1, 40));
    ASSERT_TRUE(doc.ReadDataFile(m_dir.File("header.dat")));
    EXPECT_EQ(doc.RadioImage()[0x1000], 0xFF);
    EXPECT_EQ(doc.RadioImage()[0x3C0], 0x8D);
    EXPECT_EQ(doc.Header()[39], static_cast<std::uint8_t>(file[39]));
    EXPECT_EQ(doc.Header()[40], 0x00);
    EXPECT_FALSE(doc.IsModified());

    // Bytes after the 8240 are ignored.
    m_dir.Write("long.dat", DataFile(1, kDataFileSize + 100));
    ASSERT_TRUE(doc.OpenDataFile(m_dir.File("long.dat")).ok);
    // Only the first kDataFileSize bytes are read; the 0x5A padding after them is ignored.
    const Bytes expected(file.begin(), file.end());
    EXPECT_EQ(doc.DataFileBytes(), expected);
}

// IsModified compares the whole image with the snapshot, so restoring a byte clears the state
// again. CopyToSnapshot copies a range from the image into the snapshot, so that range no longer
// counts as a change.
TEST_F(ProgramDocTest, ModifiedOnlyWhileTheImageDiffers) {
    m_dir.Write("a.dat", DataFile(1));
    CProgramDoc doc = MakeDoc();
    ASSERT_TRUE(doc.OpenDataFile(m_dir.File("a.dat")).ok);
    Image& image = doc.RadioImage();
    const std::uint8_t old = image[0x3B5];
    image[0x3B5] = static_cast<std::uint8_t>(old + 1);
    EXPECT_TRUE(doc.IsModified());
    image[0x3B5] = old;
    EXPECT_FALSE(doc.IsModified());
    image[0x1FFF] ^= 1; // bytes beyond the 1 KB the family uses count as well
    EXPECT_TRUE(doc.IsModified());
    image[0x1FFF] ^= 1;

    // A stamp copied into the snapshot is no change.
    image[0x3A0] = 0x26;
    image[0x3A1] = 0x20;
    doc.CopyToSnapshot(0x3A0, 4);
    EXPECT_FALSE(doc.IsModified());
    doc.CopyToSnapshot(0x1FFE, 100); // clipped at the image's end
    // A negative offset is accepted without effect; neither call may mark the document modified.
    doc.CopyToSnapshot(-1, 4);
    EXPECT_FALSE(doc.IsModified());
}

// A save into a folder that does not exist fails with a message, caption and non-empty detail.
// Path, title and the modified state stay as they were, and the opened file is untouched.
TEST_F(ProgramDocTest, FailedSaveKeepsTheSnapshot) {
    m_dir.Write("a.dat", DataFile(1));
    CProgramDoc doc = MakeDoc();
    ASSERT_TRUE(doc.OpenDataFile(m_dir.File("a.dat")).ok);
    doc.RadioImage()[0x50] ^= 0xFF;
    const DocStatus status = doc.WriteDataFile(m_dir.File("no/such/folder/b.dat"));
    EXPECT_FALSE(status.ok);
    EXPECT_EQ(status.message, "Failed to save document.");
    EXPECT_EQ(status.caption, "Q5PLUS");
    EXPECT_FALSE(status.detail.empty());
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.Path(), m_dir.File("a.dat"));
    EXPECT_EQ(doc.Title(), "a.dat");
    EXPECT_EQ(m_dir.Read("a.dat"), DataFile(1));
}

// LoadVariantImage reads m<model>/<name>.dat. Empty names, names with path parts, missing files
// and a file one byte short of kDataFileSize are refused. A refusal leaves the document's bytes
// alone and writes no default.dat.
TEST_F(ProgramDocTest, VariantReplacesImageAndDefault) {
    std::filesystem::create_directory(m_dir.File("m3"));
    const std::string variant = DataFile(3);
    m_dir.Write("m3/uhf.dat", variant);
    m_dir.Write("m3/cut.dat", variant.substr(0, kDataFileSize - 1));
    CProgramDoc doc = MakeDoc(3);
    doc.InitNewImage(nullptr);
    const Bytes before = doc.DataFileBytes();

    for (const char* bad : {"", "../m3/uhf", "missing", "..", "cut"}) {
        const VariantResult result = doc.LoadVariantImage(bad);
        EXPECT_FALSE(result.loaded) << bad;
        EXPECT_EQ(doc.DataFileBytes(), before);
        EXPECT_FALSE(std::filesystem::exists(m_dir.File("m3/default.dat")));
    }
    // A loaded variant replaces every byte, leaves the document unmodified and is also written as
    // the model's default.dat.
    const VariantResult result = doc.LoadVariantImage("uhf");
    EXPECT_TRUE(result.loaded);
    EXPECT_TRUE(result.defaultSaved);
    const Bytes loaded = doc.DataFileBytes();
    EXPECT_EQ(std::string(loaded.begin(), loaded.end()), variant);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(m_dir.Read("m3/default.dat"), variant);
}

} // namespace
} // namespace torvak
