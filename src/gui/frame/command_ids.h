#pragma once
// Command ids of the main window. The numbers are the ones the language files use
// as SUBMENU / TIPTEXT keys ("id_57600"), so they must not change.

namespace torvak::cmd {

constexpr int kNew = 57600;
constexpr int kOpen = 57601;
constexpr int kSave = 57603;
constexpr int kSaveAs = 57604;
constexpr int kRecentFile = 57616;
constexpr int kExit = 57665;
constexpr int kRadioInfo = 32775;
constexpr int kCommonSet = 32776;
constexpr int kKeyFunction = 32777;
constexpr int kChannelInfo = 32778;
constexpr int kDtmf = 32779;
constexpr int kOptionalMenus = 32789;
constexpr int kRadio = 32790;
constexpr int kDisStun = 32787;
constexpr int kRead = 32780;
constexpr int kWrite = 32781;
constexpr int kHighPower = 32792;
constexpr int kLowPower = 32793;
constexpr int kPort = 32782;
constexpr int kLanguage = 32786;
constexpr int kPassword = 32791;
constexpr int kToolbar = 59392;
constexpr int kStatusBar = 59393;
constexpr int kTreeBar = 32783;
constexpr int kCascade = 57650;
constexpr int kTile = 57651;
constexpr int kAbout = 57664;
// Commands this program adds to the menus (texts from SUBMENU when the language file has
// them, else built in).
constexpr int kImportCsv = 32810;
constexpr int kExportCsv = 32811;
constexpr int kDetectRadio = 32812;
constexpr int kWriteSeveral = 32813;
constexpr int kCompareWithRadio = 32814;
/// No menu entry: sent by other windows (Shift + right click, the channel table).
constexpr int kTestMode = 32788;

} // namespace torvak::cmd
