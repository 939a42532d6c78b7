#pragma once
// The pieces the text form of an image is made of: which bits of the image each named field
// owns, those bits as "ADDR=HH" text for fields whose value does not read back exactly, and
// the readable fields of a channel.

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "radio/image.h"
#include "radio/model_limits.h"
#include "settings/setting_info.h"

namespace torvak {

/// One bit per image bit: set where a named field of the text form owns it.
using ImageMask = std::array<std::uint8_t, kImageSize>;

/// Adds the owned bits to the mask.
void AddOwnedBits(ImageMask& mask, const std::vector<OwnedBits>& owned);
/// Copies the owned bits from `from` into `to`, leaving every other bit of `to`.
void MergeOwnedBits(Image& to, const Image& from, const std::vector<OwnedBits>& owned);
/// True when both images hold the same value in every owned bit.
bool OwnedBitsEqual(const Image& a, const Image& b, const std::vector<OwnedBits>& owned);

/// "1885=05 1886=01": the bytes of the owned bits, address and value in hex (the value whole;
/// only the owned bits of it are used when it is read back).
std::string OwnedBytesText(const Image& image, const std::vector<OwnedBits>& owned);
/// Reads such a text into the owned bits of `image`. Every owned byte must be given once and no
/// other; false with `error` set (image untouched) otherwise.
bool ApplyOwnedBytesText(const std::string& text, const std::vector<OwnedBits>& owned, Image& image,
                         std::string& error);

/// The bits a channel owns: its record's fields, and on the 8 KB family its name and its bits
/// of the in-use and scan-add tables. Empty for a channel outside the layout.
std::vector<OwnedBits> ChannelOwnedBits(int modelIndex, int number);

/// Readable fields of a channel as (key, text) pairs in a fixed order.
using TextFields = std::vector<std::pair<std::string, std::string>>;

/// The fields of channel `number`: rx, tx ("off" for none), decode, encode (tone texts, empty for
/// none), power (high/low), bandwidth (wide/narrow), bcl, scan, compander (on/off) and on the
/// 8 KB family name, ptt_id, scrambler, scrambler_number, revert. Empty for an empty channel.
TextFields ChannelTextFields(const Image& image, int modelIndex, int number);

/// Writes channel `number` from `fields` (keys not given keep the channel's values; a channel
/// that was empty starts from the empty state). `empty` clears it instead (then `fields` must be
/// empty). Only the channel's owned bits change. False, with the image untouched and `key` and
/// `error` naming the field and the values it takes, for an unknown key or a value the channel
/// cannot hold; `bandLower`/`bandUpper` of `limits` bound the frequencies.
bool ApplyChannelTextFields(const TextFields& fields, bool empty, Image& image, int modelIndex,
                            int number, const ModelLimits& limits, std::string& key,
                            std::string& error);

/// The bytes of the alignment values of the family (power points, squelch points, the two
/// calibration words and the 1 KB serial number).
std::vector<OwnedBits> AlignmentOwnedBits(int modelIndex);

} // namespace torvak
