#pragma once
// The radio-wide settings of each model: one table per family, from which the
// settings views and the command-line tool take names, controls and fields.

#include <optional>
#include <string>
#include <vector>

#include "settings/setting_info.h"

namespace torvak {

/// Every radio-wide setting of the model in view order; empty for an unknown model index.
std::vector<SettingInfo> ListSettings(int modelIndex);

/// The setting of that name (exact, lower case), or nothing.
std::optional<SettingInfo> FindSetting(int modelIndex, const std::string& name);

/// The settings a form edits (312, 344, 313, 314, 346, 343, 310, 349), in table order.
std::vector<SettingInfo> SettingsOfDialog(int modelIndex, int dialogId);

/// The setting behind a control of a form, or nothing. The broadcast presets share the grid
/// 1002; its rows are the settings "fm_preset_<row>", and this finds the first.
std::optional<SettingInfo> FindSettingByControl(int modelIndex, int dialogId, int controlId);

} // namespace torvak
