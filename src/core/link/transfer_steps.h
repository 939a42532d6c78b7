#pragma once
// What happens to the document around a transfer, shared by the dialog and the
// command line: the image is stamped before a write, and a read image replaces the
// document's after a successful read.

#include <array>
#include <cstdint>
#include <memory>

#include "radio/image.h"
#include "radio/image_map.h"
#include "transfer_job.h"

namespace torvak {

class CProgramDoc;
class CSerial;

/// Year, month and day of the programming-date stamp; all zero when the local date is unknown.
struct StampDate {
    int year = 0;
    int month = 0;
    int day = 0;
};

/// Today's local date (zeros when the system cannot tell).
StampDate TodayLocalDate();
/// The four stamp bytes: year mod 100, century (thousands digit high), month, day, all BCD.
std::array<std::uint8_t, kDateLength> DateStampBytes(const StampDate& date);
/// 1 KB models: date stamp and the model byte (0xFF, '1' or '2').
void StampSmallImage(Image& image, int modelIndex, const StampDate& date);
/// 8 KB models: date stamp and the identification "VR-3179" / "VR-317K" followed by 0xFF.
void StampLargeImage(Image& image, int modelIndex, const StampDate& date);
/// 8 KB models: when the current channel is not in use, the lowest channel in use.
void RepairCurrentChannel(Image& image);

/// Prepares the document before a write: stamps for its model, the stamped bytes copied into
/// the snapshot (the stamp alone is no change), and for 8 KB models the channel repair.
void PrepareDocumentForWrite(CProgramDoc& doc, const StampDate& date);
/// After a successful read: the whole image copy replaces the document's image, the path is
/// cleared and the title becomes "default1"; the snapshot stays, so the document is modified.
void TakeReadImage(CProgramDoc& doc, const Image& image);

/// The caller's step at the end of a transfer: after a complete read (status 6) the job's image
/// goes into the document (TakeReadImage) and true is returned; any other outcome leaves the
/// document as it is.
bool FinishTransfer(CProgramDoc& doc, const CTransferJob& job);

/// Everything the caller sets when a transfer starts: a fresh job with the port, the settings
/// and the model index, the document prepared (when writing) and its image copied into the job.
std::shared_ptr<CTransferJob> MakeTransferJob(CProgramDoc& doc, CSerial& port,
                                              std::int32_t direction, bool skipIdentification,
                                              bool autoSearch, int portNumber,
                                              const StampDate& date);

} // namespace torvak
