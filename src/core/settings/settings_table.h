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

} // namespace torvak
