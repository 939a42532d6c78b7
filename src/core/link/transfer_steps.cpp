/*
 * Prepares a program document for a clone transfer and takes a read image back into it.
 * MakeTransferJob builds the shared job from the document. For a write that has a protocol, it
 * first runs PrepareDocumentForWrite, which stamps the date and model identification and, on 8 KB
 * models, repairs the current channel. It then copies the image into the job. After the worker
 * returns, FinishTransfer moves the job's image into the document only when the status says a read
 * completed.
 */
#include "transfer_steps.h"

#include <cstring>
#include <ctime>

#include "radio/channel_records.h"
#include "radio/model_profile.h"
#include "radio/program_doc.h"

namespace torvak {

namespace {

constexpr std::uint8_t kModelBytes[] = {0xFF, '1', '2'};
constexpr int kChannelCount = 256;

std::uint8_t ToBcd(int value) {
    if (value < 0) {
        value = 0;
    }
    return static_cast<std::uint8_t>((((value / 10) % 10) << 4) | (value % 10));
}

void PutDate(Image& image, int offset, const StampDate& date) {
    const auto bytes = DateStampBytes(date);
    std::memcpy(&image[offset], bytes.data(), bytes.size());
}

// The repair counts channels from 0 (bit i of the in-use bitmap is channel i), the
// numbering byte 0x1889 uses; the bitmap itself belongs to the channel records.
bool ChannelInUse(const Image& image, int channel) {
    return (image[kChannelInUseOffset + channel / 8] >> (channel % 8)) & 1;
}

} // namespace

StampDate TodayLocalDate() {
    StampDate date;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills local broken-down time; tm_year counts from 1900 and tm_mon from 0, hence
    // the offsets. If either call fails the date stays all zero.
    if (now != static_cast<std::time_t>(-1) && localtime_r(&now, &local) != nullptr) {
        date.year = local.tm_year + 1900;
        date.month = local.tm_mon + 1;
        date.day = local.tm_mday;
    }
    return date;
}

// Worked: 2024-03-07 gives 0x24, then (2 << 4) | 0 = 0x20 for the century byte, then 0x03 and
// 0x07; a zero date gives four zero bytes.
std::array<std::uint8_t, kDateLength> DateStampBytes(const StampDate& date) {
    const int century = date.year / 100;
    const int thousands = date.year / 1000;
    const int centuryLow = century - 10 * thousands;
    return {ToBcd(date.year % 100),
            static_cast<std::uint8_t>(((thousands % 10) << 4) | (centuryLow & 0x0F)),
            ToBcd(date.month), ToBcd(date.day)};
}

void StampSmallImage(Image& image, int modelIndex, const StampDate& date) {
    if (modelIndex < 0 || modelIndex > 2) {
        return;
    }
    PutDate(image, kSmallDateOffset, date);
    image[kSmallIdentOffset] = kModelBytes[modelIndex]; // the model byte
}

void StampLargeImage(Image& image, int modelIndex, const StampDate& date) {
    if (!IsLargeModel(modelIndex)) {
        return;
    }
    PutDate(image, kLargeDateOffset, date);
    WriteModelIdent(image, modelIndex);
}

void RepairCurrentChannel(Image& image) {
    // Nothing changes while the current channel is in use; otherwise the lowest set bitmap bit
    // wins, and with no bit set the byte stays as it was.
    if (ChannelInUse(image, image[kCurrentChannelOffset])) {
        return;
    }
    for (int channel = 0; channel < kChannelCount; ++channel) {
        if (ChannelInUse(image, channel)) {
            image[kCurrentChannelOffset] = static_cast<std::uint8_t>(channel);
            return;
        }
    }
}

void PrepareDocumentForWrite(CProgramDoc& doc, const StampDate& date) {
    const int model = doc.ModelIndex();
    Image& image = doc.RadioImage();
    // Stamping comes before the snapshot copies because they copy the stamped bytes; in the other
    // order the stamp would look like an edit.
    if (model >= 0 && model <= 2) {
        StampSmallImage(image, model, date);
        doc.CopyToSnapshot(kSmallDateOffset, kDateLength);
        doc.CopyToSnapshot(kSmallIdentOffset, kIdentBlockLength);
    } else if (IsLargeModel(model)) {
        StampLargeImage(image, model, date);
        doc.CopyToSnapshot(kLargeIdentOffset, kIdentBlockLength);
        doc.CopyToSnapshot(kLargeDateOffset, kDateLength);
        RepairCurrentChannel(image);
    }
}

void TakeReadImage(CProgramDoc& doc, const Image& image) {
    doc.SetPath("");
    doc.SetTitle(kNewDocumentTitle);
    doc.RadioImage() = image;
}

bool FinishTransfer(CProgramDoc& doc, const CTransferJob& job) {
    if (job.m_status.load() != kStatusReadDone) {
        return false;
    }
    TakeReadImage(doc, job.m_image);
    return true;
}

std::shared_ptr<CTransferJob> MakeTransferJob(CProgramDoc& doc, CSerial& port,
                                              std::int32_t direction, bool skipIdentification,
                                              bool autoSearch, int portNumber,
                                              const StampDate& date) {
    auto job = std::make_shared<CTransferJob>();
    job->m_port = &port;
    job->m_direction = direction;
    job->m_skipIdentification = skipIdentification ? 1 : 0;
    job->m_autoSearch = autoSearch ? 1 : 0;
    job->m_portNumber = portNumber;
    // The model index is stored before HasProtocol is asked, and preparation runs only for a write
    // with a protocol, so a job that Start refuses as NoProtocol leaves the document unstamped.
    job->m_modelIndex = doc.ModelIndex();
    if (job->HasProtocol() && direction == kDirectionWrite) {
        PrepareDocumentForWrite(doc, date);
    }
    // Copied after the preparation so the job carries the stamped and repaired image; the worker
    // then uses this copy, not the document.
    job->m_image = doc.RadioImage();
    return job;
}

} // namespace torvak
