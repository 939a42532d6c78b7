#pragma once
// The items of a setting's list, built the way the settings views fill their
// drop-down lists: texts from the language document, fixed texts of the form,
// key functions with their codes, or the channels the image holds.

#include <string>
#include <vector>

#include "radio/image.h"
#include "settings/setting_info.h"
#include "xml/xml_document.h"

namespace torvak {

/// The items of a list or check-box setting in list order; empty for other kinds.
std::vector<SettingItem> SettingListItems(const Image& image, XmlDocument& language, int modelIndex,
                                          const SettingInfo& info);

/// The "item" elements of a key-function section in document order, up to the first empty one;
/// `code` is each item's attribute "data".
std::vector<SettingItem> KeyFunctionItems(XmlDocument& language, const std::string& section);

/// The text the views show for "off" (`DLGS`/`on_0`).
std::string OffText(XmlDocument& language);

} // namespace torvak
