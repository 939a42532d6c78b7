// The document around a transfer: the stamp before a write, the read image taken
// in after a read, and both ends of a real transfer through the simulator.

#include <gtest/gtest.h>

#include <cstring>

#include "link/serial.h"
#include "link/transfer_runner.h"
#include "link/transfer_steps.h"
#include "link_helpers.h"
#include "port_dir.h"
#include "radio/program_doc.h"
#include "sim_process.h"
#include "temp_dir.h"
#include "util/file_io.h"
#include "xml/xml_document.h"

namespace torvak::test {
namespace {

using Bytes4 = std::array<std::uint8_t, 4>;

// Each date becomes four BCD bytes: the last two year digits, the century, the month, then the
// day. For example, 1999-01-31 gives 0x99 0x19 0x01 0x31, and 2100 gives 0x00 then 0x21.
TEST(DateStamp, BcdOfYearCenturyMonthDay) {
    const std::pair<StampDate, Bytes4> cases[] = {
        {{2026, 12, 9}, {0x26, 0x20, 0x12, 0x09}},
        {{1999, 1, 31}, {0x99, 0x19, 0x01, 0x31}},
        {{2100, 7, 4}, {0x00, 0x21, 0x07, 0x04}},
        {{0, 0, 0}, {0x00, 0x00, 0x00, 0x00}}, // local date unknown
    };
    for (const auto& [date, bytes] : cases) {
        EXPECT_EQ(DateStampBytes(date), bytes) << date.year << "-" << date.month << "-" << date.day;
    }
}

class DocumentSteps : public testing::Test {
protected:
    // Fills the image with a per-model pattern and snapshots it, so a test starts from an
    // unmodified document. The path and title are set so a later read can be seen to reset them.
    std::unique_ptr<CProgramDoc> MakeDoc(int model) {
        auto doc = std::make_unique<CProgramDoc>(m_dir.Path(), model, m_language);
        doc->ResetImage();
        doc->RadioImage() = PatternImage(model, 0x21);
        doc->TakeSnapshot();
        doc->SetPath(m_dir.File("radio.dat"));
        doc->SetTitle("radio");
        return doc;
    }
    CTempDir m_dir;
    XmlDocument m_language;
    const StampDate m_date{2026, 12, 9};
};

TEST_F(DocumentSteps, SmallWriteStampsModelByteAndDateWithoutAChange) {
    const std::uint8_t modelBytes[] = {0xFF, 0x31, 0x32};
    // Models 0 to 2 index modelBytes. Each may change only 0x3D0 and the four date bytes at 0x3A0.
    for (int model = 0; model <= 2; ++model) {
        auto doc = MakeDoc(model);
        Image before = doc->RadioImage();
        PrepareDocumentForWrite(*doc, m_date);
        const Image& image = doc->RadioImage();
        EXPECT_EQ(image[0x3D0], modelBytes[model]);
        EXPECT_EQ((Bytes4{image[0x3A0], image[0x3A1], image[0x3A2], image[0x3A3]}),
                  (Bytes4{0x26, 0x20, 0x12, 0x09}));
        EXPECT_FALSE(doc->IsModified()) << "model " << model;
        for (std::size_t i = 0; i < kImageSize; ++i) {
            if (!((i >= 0x3A0 && i < 0x3A4) || i == 0x3D0)) {
                ASSERT_EQ(image[i], before[i]) << "offset " << i;
            }
        }
    }
}

TEST_F(DocumentSteps, LargeWriteStampsIdentificationAndRepairsTheChannel) {
    struct Case {
        int model;
        std::vector<int> inUse;
        std::uint8_t current;
        std::uint8_t repaired;
    };
    // The 32 bytes at 0x1820 form a bitmap of 256 channels, and 0x1889 holds the current channel.
    // A current channel whose bit is clear becomes the lowest set channel; for example, 7 becomes
    // 5 when only 5 and 9 are set.
    const Case cases[] = {
        {3, {5, 9}, 7, 5}, // not in use: the lowest in use
        {3, {5, 9}, 9, 9}, // in use: kept
        {4, {200}, 0, 200},
        {4, {}, 17, 17}, // nothing in use: kept
    };
    for (const Case& c : cases) {
        auto doc = MakeDoc(c.model);
        Image& image = doc->RadioImage();
        std::memset(&image[0x1820], 0, 32);
        for (int channel : c.inUse) {
            // Channel n is bit n % 8 of byte n / 8, so channel 9 sets bit 1 of 0x1821 and channel
            // 200 sets bit 0 of 0x1839.
            image[0x1820 + channel / 8] |= static_cast<std::uint8_t>(1 << (channel % 8));
        }
        image[0x1889] = c.current;
        // The snapshot is taken after the edits, so only what PrepareDocumentForWrite changes can
        // mark the document modified.
        doc->TakeSnapshot();
        PrepareDocumentForWrite(*doc, m_date);
        // Models 3 and 4 expect different seven-character identifications, each followed by 0xFF
        // at 0x1867.
        const char* ident = c.model == 3 ? "VR-3179" : "VR-317K";
        EXPECT_EQ(std::memcmp(&image[0x1860], ident, 7), 0);
        EXPECT_EQ(image[0x1867], 0xFF);
        EXPECT_EQ((Bytes4{image[0x1920], image[0x1921], image[0x1922], image[0x1923]}),
                  (Bytes4{0x26, 0x20, 0x12, 0x09}));
        EXPECT_EQ(image[0x1889], c.repaired);
        // The stamp is no change; a repaired channel is one.
        EXPECT_EQ(doc->IsModified(), c.repaired != c.current);
    }
}

TEST_F(DocumentSteps, ReadImageReplacesTheWholeImageAndLeavesItUnsaved) {
    auto doc = MakeDoc(1);
    const Image snapshot = doc->Snapshot();
    const Image received = PatternImage(1, 0x77);
    // The image is replaced while the snapshot is left alone, so the document reports a change.
    // The path is cleared and the title falls back to default1.
    TakeReadImage(*doc, received);
    EXPECT_EQ(doc->RadioImage(), received);
    EXPECT_EQ(doc->Snapshot(), snapshot);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->Path(), "");
    EXPECT_EQ(doc->Title(), "default1");
}

TEST_F(DocumentSteps, WriteThenReadThroughTheSimulator) {
    CPortDir ports;
    const std::string saved = m_dir.File("radio-out.dat");
    // The simulator is given the CPortDir folder and port 6, the same port number the jobs below
    // use.
    CSimProcess sim({"--model", "1", "--port-dir", ports.Path(), "--com", "6", "--save", saved});
    ASSERT_TRUE(sim.Started());
    CSerial port;
    CTransferRunner runner;

    auto doc = MakeDoc(1);
    doc->RadioImage()[0x3D0] = 0x00; // stamped back to '1' before the write
    doc->TakeSnapshot();
    auto job = MakeTransferJob(*doc, port, kDirectionWrite, false, false, 6, m_date);
    EXPECT_EQ(job->m_image, doc->RadioImage());
    ASSERT_EQ(runner.Start(job), CTransferRunner::StartResult::Started);
    runner.Wait();
    ASSERT_EQ(job->m_status.load(), kStatusWriteDone);
    // The model byte cleared above is back, so the stamp reached the document itself.
    EXPECT_EQ(doc->RadioImage()[0x3D0], 0x31);

    // Read it back into a different document: only the 1 KB the protocol carries changes.
    auto other = MakeDoc(1);
    // XOR with 0x5A makes every byte differ from doc's pattern, so each byte the read replaces
    // shows up.
    for (std::size_t i = 0; i < kImageSize; ++i) {
        other->RadioImage()[i] ^= 0x5A;
    }
    other->RadioImage()[0x3D0] = 0x31;
    other->RadioImage()[0x3D1] = 0x35;
    other->TakeSnapshot();
    const Image otherBefore = other->RadioImage();
    auto readJob = MakeTransferJob(*other, port, kDirectionRead, false, false, 6, m_date);
    ASSERT_EQ(runner.Start(readJob), CTransferRunner::StartResult::Started);
    runner.Wait();
    // Both jobs share one CSerial, which is closed only after the second job ends.
    port.Close();
    ASSERT_EQ(readJob->m_status.load(), kStatusReadDone);
    TakeReadImage(*other, readJob->m_image);
    for (std::size_t i = 0; i < kImageSize; ++i) {
        // For example, offset 0x310 lies between the sent ranges but below 0x400, so it must read
        // 0xFF, while 0x500 must keep otherBefore's byte.
        const bool sent = i < 0x300 || (i >= 0x31B && i < 0x3E0);
        const bool carried = i < 0x400;
        // Sent bytes come back as written; the alignment area keeps the radio's own 0xFF;
        // above 1 KB the document keeps what it had.
        const std::uint8_t expected =
            sent ? doc->RadioImage()[i] : (carried ? std::uint8_t{0xFF} : otherBefore[i]);
        ASSERT_EQ(other->RadioImage()[i], expected) << "offset " << i;
    }
    // The read image differs from the snapshot taken before the read, so the document counts as
    // changed.
    EXPECT_TRUE(other->IsModified());
}

} // namespace
} // namespace torvak::test
