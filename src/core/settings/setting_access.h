#pragma once
// Reading and writing radio-wide settings through their descriptions. Values
// are the texts the settings views show: the list item text, digits for
// numbers, the MHz text for broadcast frequencies. Every write changes only the
// bits the setting owns (SettingInfo::owned), and follows the views' rules for
// the fields that depend on each other.

#include <string>

#include "radio/image.h"
#include "radio/model_limits.h"
#include "settings/setting_info.h"
#include "xml/xml_document.h"

namespace torvak {

/// Index of the item the view's list selects for the stored value, -1 for no selection. Channel
/// lists select their first item when the stored channel is not offered (see
/// FixChannelReference). -1 for settings that are not lists or check boxes.
int GetSettingIndex(const Image& image, XmlDocument& language, int modelIndex,
                    const SettingInfo& info);

/// Stores item `index` of a list or check-box setting as the view does when the user picks it.
/// False, with the image unchanged and `error` set, for an index outside the list or a setting
/// that is not a list.
bool SetSettingIndex(Image& image, XmlDocument& language, int modelIndex, const SettingInfo& info,
                     int index, std::string* error);

/// Number settings: the value shown, in seconds or milliseconds; 0 for "off".
int GetSettingNumber(const Image& image, const SettingInfo& info);

/// Number settings: stores a value in the shown unit (0 = "off" where allowed). False, with the
/// image unchanged and `error` set, for a value outside the range or off the step grid.
bool SetSettingNumber(Image& image, XmlDocument& language, const SettingInfo& info, int value,
                      std::string* error);

/// The value as the view shows it: the item text (empty when no item is selected), the number as
/// digits (the "off" text for 0 where the setting has one), the text, or the MHz text.
std::string GetSettingText(const Image& image, XmlDocument& language, int modelIndex,
                           const SettingInfo& info);

/// Validates `value` against the setting's list or rules and writes it. Lists take an item text
/// (compared without regard to case) or "#N" for item N; check boxes take "on"/"off" or "1"/"0";
/// numbers that can be off take the "off" text, "off" or an empty text for it.
/// False, with the image unchanged, and an `error` that names the setting and the allowed values
/// when the value is refused.
bool SetSettingText(Image& image, XmlDocument& language, int modelIndex, const SettingInfo& info,
                    const std::string& value, std::string* error);

/// The allowed values in words, as the refusal messages give them.
std::string DescribeAllowedValues(const Image& image, XmlDocument& language, int modelIndex,
                                  const SettingInfo& info);

/// False when the view shows the control greyed (SettingInfo::enabledBy): the power-on message
/// unless the message mode is item 2, and (model index 4) the optional menu items while "MENU"
/// is clear.
bool SettingEnabled(const Image& image, int modelIndex, const SettingInfo& info);

/// True when storing `value` needs the frequency password (password state 1): the time-out
/// "off" and, on the 1 KB family, time-outs above 180 s. False for values that would be refused
/// and for the value already stored (the view writes nothing then).
bool SettingNeedsPassword(const Image& image, XmlDocument& language, const SettingInfo& info,
                          const std::string& value);

/// SettingNeedsPassword for a value in the shown unit, 0 meaning "off".
bool NumberNeedsPassword(const Image& image, const SettingInfo& info, int value);

/// True when both images hold the same value of the setting (compared bit by bit, so values
/// that no list item shows are told apart too).
bool SettingStoredEqual(const Image& a, const Image& b, const SettingInfo& info);

/// Channel lists: when the stored channel is not among the offered items, writes what the view
/// writes at its refresh (the first item: "none" on the 8 KB family, the lowest channel in use on
/// the 1 KB family, 0 when there is none). True when the image changed.
bool FixChannelReference(Image& image, XmlDocument& language, int modelIndex,
                         const SettingInfo& info);

/// Broadcast presets as the FM radio view stores a typed frequency: an empty text empties the
/// preset; anything else is rounded to 50 kHz and clamped to the limits of the stored band
/// (`ParseBroadcastFrequency`). `SetSettingText` refuses what lies outside the band instead.
/// False, with the image unchanged and `error` set, for a text that is no MHz value.
bool SetBroadcastPreset(Image& image, XmlDocument& language, const SettingInfo& info,
                        const std::string& text, std::string* error);

/// The model limits with the FM limits of the band stored in the image, as the radio
/// information and FM radio views set them; broadcast presets are checked against these.
ModelLimits FmLimitsOfImage(const Image& image, XmlDocument& language, const ModelLimits& base);

} // namespace torvak
