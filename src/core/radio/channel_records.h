#pragma once
// Where the memory channels lie in the image, in the 1 KB layout (16-byte records
// from 0x10, low byte first) and the 8 KB layout (256 records from 0, high byte
// first, plus in-use and scan-add bitmaps and a name table), how an empty channel
// looks, and how many channels a radio has and how its rows are labelled.

#include <string>

#include "radio/image.h"
#include "xml/xml_document.h"

namespace torvak {

constexpr int kChannelRecordSize = 16;
// Record fields (offsets inside a record), both layouts.
constexpr int kRecordRx = 0;
constexpr int kRecordTx = 4;
constexpr int kRecordDecodeTone = 8;
constexpr int kRecordEncodeTone = 10;
constexpr int kRecordFlags = 12;  ///< 1 KB flag byte, 8 KB flag byte A
constexpr int kRecordFlagsB = 13; ///< 8 KB only

/// Channels the 1 KB layout has room for: records 1..47 end at 0x2FF; 0x300 on holds the
/// alignment values, the date, the settings and the identification, never channels.
constexpr int kSmallChannelSlots = 47;
constexpr int kLargeChannelSlots = 256;

// 8 KB tables outside the records.
constexpr int kChannelNameOffset = 0x1000; ///< 8 bytes per channel, 6 of them the name
constexpr int kChannelNameStride = 8;
constexpr int kChannelNameLength = 6;
constexpr int kChannelInUseOffset = 0x1820; ///< 32 bytes, bit i = channel i + 1 holds a channel
constexpr int kScanAddOffset = 0x1840;      ///< 32 bytes, bit i = channel i + 1 is scanned
constexpr int kChannelBitmapBytes = 32;
constexpr int kRangeCodeOffset = 0x1881;        ///< bits 7, 6, 3: frequency-range code
constexpr int kPriorityChannelOffset = 0x188C;  ///< channel index, 0xFF none
constexpr int kDualWatchChannelOffset = 0x18B0; ///< "DW1" channel index, 0xFF none
constexpr std::uint8_t kNoChannel = 0xFF;

/// Image offset of record `number` (1-based) in the model's layout, or -1 when out of range.
int ChannelRecordOffset(int modelIndex, int number);
/// Offset of the 8 KB name of channel `number`, or -1 when out of range.
int ChannelNameOffset(int number);

/// 8 KB channel-in-use bit of channel `number` (1..256).
bool IsChannelInUse(const Image& image, int number);
void SetChannelInUse(Image& image, int number, bool inUse);
/// 8 KB scan-add bit of channel `number` (1..256).
bool IsScanAdd(const Image& image, int number);
void SetScanAdd(Image& image, int number, bool scanned);

/// Empty test: 1 KB high nibble of record byte 0 above 9; 8 KB channel-in-use bit clear.
/// Channels outside the layout count as empty.
bool IsChannelEmpty(const Image& image, int modelIndex, int number);
/// Writes the empty-channel state of the model's layout; bits no editor uses are kept.
/// False (nothing written) for a channel outside the layout.
bool ClearChannel(Image& image, int modelIndex, int number);
/// After channel `number` was emptied: a priority channel (and, for model index 4, a "DW1"
/// channel) pointing at it is reset to none. 8 KB tables only.
void ReleaseChannelReferences(Image& image, int modelIndex, int number);

/// The frequency-range code of byte 0x1881: AND 0x88 when bit 7 is set, else AND 0xC8.
int RangeCode(const Image& image);
/// The code as two upper-case hex digits ("88", "48", "00").
std::string RangeCodeText(int code);
/// Channel count: 1 KB `CHINFO`/`chnum` (0 when missing); 8 KB `CHINFO`/`chnum_<code>` (99 when
/// missing). Never more than the layout holds, never negative.
int ChannelCount(const Image& image, int modelIndex, XmlDocument& language);
/// Row label of channel `row` (1-based) in a table of `count` channels: 1 KB always "%d"; 8 KB
/// "CH-P%02d"/"CH-L%02d" for counts up to 100 (77: 8 P rows, 85: 16 P rows), else "%d".
std::string ChannelRowLabel(int modelIndex, int count, int row);

} // namespace torvak
