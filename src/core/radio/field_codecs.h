#pragma once
// Conversions between the packed fields of the radio image and the texts the
// editors show: frequencies, tones, texts, hex digits, dates, Hertz values and
// the key settings. Multi-byte fields exist in two byte orders, one per family.

#include <array>
#include <cstdint>
#include <string>

#include "radio/image.h"
#include "radio/image_map.h"
#include "radio/model_limits.h"

namespace torvak {

/// Order of the bytes of multi-byte fields: low byte first (1 KB family), high byte first (8 KB).
enum class ByteOrder { LowFirst, HighFirst };

/// The byte order of a model index (3 and 4 high byte first, all others low byte first).
constexpr ByteOrder ByteOrderOf(int modelIndex) {
    return IsLargeModel(modelIndex) ? ByteOrder::HighFirst : ByteOrder::LowFirst;
}

/// The four bytes of a frequency field as they lie in the image.
using FrequencyField = std::array<std::uint8_t, 4>;
/// The two bytes of a tone field as they lie in the image.
using ToneField = std::array<std::uint8_t, 2>;

inline constexpr FrequencyField kEmptyFrequency{0xFF, 0xFF, 0xFF, 0xFF};
inline constexpr ToneField kNoTone{0xFF, 0xFF};
/// Largest value a frequency field holds: 999.99999 MHz in 10 Hz units.
inline constexpr std::int64_t kMaxFieldFrequency = 99999999;

/// The four bytes at `offset` (nothing outside the image: empty field).
FrequencyField ReadFrequencyField(const Image& image, int offset);
void WriteFrequencyField(Image& image, int offset, const FrequencyField& field);
ToneField ReadToneField(const Image& image, int offset);
void WriteToneField(Image& image, int offset, const ToneField& field);

/// Reads a frequency text in MHz as 10 Hz units: decimals beyond the fifth are dropped, an
/// unreadable text reads as 0.
std::int64_t FrequencyTextValue(const std::string& text);
/// Rounds 10 Hz units to the 6.25 kHz grid (0.75 kHz offset) when that keeps the whole kHz,
/// otherwise to the nearest 2.5 kHz (a remainder of exactly 1.25 kHz rounds down).
std::int64_t RoundToChannelGrid(std::int64_t value);
/// 10 Hz units as "%.5f" MHz text ("420.00000").
std::string FrequencyValueText(std::int64_t value);

/// MHz text with five decimals, or empty for an empty field (first digit pair above 0x99).
std::string FormatFrequency(const FrequencyField& field, ByteOrder order);
/// Parses and grid-rounds a MHz text into `field`; empty text gives the empty field. False, with
/// `field` untouched, when the value is negative or does not fit (1000 MHz or more).
bool ParseFrequency(const std::string& text, ByteOrder order, FrequencyField& field);
/// -1 below the band lower limit, +1 above the upper limit, 0 inside (limits included) or empty.
int CheckFrequencyRange(const std::string& text, const ModelLimits& limits);
/// The band lower (`which` <= 0) or upper limit as "%03d.%05d" MHz text.
std::string FormatBandLimit(int which, const ModelLimits& limits);

/// Broadcast frequency field (high byte first) as MHz text with two decimals, or empty.
std::string FormatBroadcastFrequency(const FrequencyField& field);
/// Rounds to 50 kHz, clamps to the FM limits and packs high byte first; empty text gives the
/// empty field. False, with `field` untouched, when the clamped value does not fit the field.
bool ParseBroadcastFrequency(const std::string& text, const ModelLimits& limits,
                             FrequencyField& field);

/// "67.0", "D023N" or "D754I" style text, or empty for no tone.
std::string FormatTone(const ToneField& field, ByteOrder order);
/// Tone text to field: CTCSS clamped to the CTCSS limits, malformed DCS texts become D023N,
/// empty or unknown texts give no tone.
ToneField ParseTone(const std::string& text, ByteOrder order, const ModelLimits& limits);

/// Up to `maxLength` bytes from `offset`, ending at 0xFF (or 0x00), read as Windows-1252.
std::string FormatTextField(const Image& image, int offset, int maxLength);
/// Writes the text as Windows-1252 ('?' for characters it lacks), cut to `length` bytes, and
/// fills the rest of the field with 0xFF.
void ParseTextField(const std::string& text, Image& image, int offset, int length);

/// `count` nibbles from digit number `first` of the run at `offset`, as "0".."9", "A".."F".
std::string FormatDigits(const Image& image, int offset, int first, int count);
/// Writes the hex digits of `text` into digit numbers `first`, `first` + 1, ..., keeping the
/// other nibble of each byte. False, with nothing written, for a non-hex character or a run
/// that would leave the image.
bool ParseDigits(const std::string& text, Image& image, int offset, int first);

/// Counted digit field (8 bytes, last byte = digit count): the digits, empty for a count above 8.
std::string FormatCountedDigits(const Image& image, int offset);
/// Writes up to 8 hex digits and their count. False, with nothing written, for other texts.
bool ParseCountedDigits(const std::string& text, Image& image, int offset);

/// Date field as "YYYY-MM-DD" ("%02X%02X-%02X-%02X" of bytes 1, 0, 2, 3), empty when byte 0 is
/// 0xFF.
std::string FormatDate(const Image& image, int offset);

/// Hertz as "%.5f" MHz, or "---.-----" above 1,000,000,000.
std::string FormatHertz(std::uint32_t hertz);
/// MHz text to Hertz on the nearer of the 2.5 kHz and 6.25 kHz grids (6.25 kHz on a tie);
/// -1 for an empty, negative or too large text.
std::int64_t ParseHertz(const std::string& text);

/// Number of key-setting selectors (0 = the bit, 1..4 = digits).
inline constexpr int kKeySelectors = 5;
/// The key setting of `selector` as text: selector 0 "1"/"0", selectors 1..4 one hex digit.
std::string FormatKeySetting(const Image& image, int modelIndex, int selector);
/// Stores a key setting: selector 0 is set for exactly "1"; selectors 1..4 take the first
/// character as a hex digit. False, with nothing written, for a bad selector or digit.
bool ParseKeySetting(const std::string& text, Image& image, int modelIndex, int selector);

} // namespace torvak
