#pragma once
// The stored form of list and check-box settings: which item a stored value
// selects, and what choosing an item writes. The plain settings are one bit
// group; the odd ones (voice prompts, battery saver, channels, keys, PTT ID
// code type) are written out here by hand.

#include <cstdint>
#include <string>
#include <vector>

#include "radio/image.h"
#include "settings/setting_info.h"

namespace torvak {

/// The setting's main bit group.
std::uint8_t FieldValue(const Image& image, const SettingInfo& info);
/// Writes the setting's main bit group; the other bits of the byte are kept.
void SetFieldValue(Image& image, const SettingInfo& info, int value);
/// True when the 8 KB PTT ID codes are stored as counted hex digits (type bit set).
bool IsHexCodeType(const Image& image);

/// The item `items` selects for the stored value, -1 for none. Channel lists fall back to their
/// first item, as the views do.
int StoredListIndex(const Image& image, int modelIndex, const SettingInfo& info,
                    const std::vector<SettingItem>& items);

/// Writes what choosing item `index` (inside `items`) writes. False, with `error` set, when the
/// item carries no usable key code or the setting is not a list.
bool StoreListIndex(Image& image, int modelIndex, const SettingInfo& info,
                    const std::vector<SettingItem>& items, int index, std::string* error);

} // namespace torvak
