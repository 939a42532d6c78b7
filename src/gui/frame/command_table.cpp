/*
 * Static tables from which the main window builds its menus, tool bar and language relabelling,
 * and the mapping from show-view commands to positions in the run's view set.
 */
#include "frame/command_table.h"

#include <array>

#include "frame/command_ids.h"

namespace torvak {

namespace {

// Positions in kTopMenus, so MenuCommand::menu indexes the menu bar directly.
enum Menu { File, Edit, Program, Set, View, Window, Help };

constexpr std::array<const char*, 7> kTopMenus = {"&File", "&Edit",   "&Program", "&Set",
                                                  "&View", "&Window", "&Help"};

// An id of 0 with no text is a separator; CreateMenus adds entries in this order.
constexpr std::array<MenuCommand, 36> kMenuCommands = {{
    {File, cmd::kNew, "&New\tCtrl+N"},
    {File, cmd::kOpen, "&Open...\tCtrl+O"},
    {File, cmd::kSave, "&Save\tCtrl+S"},
    {File, cmd::kSaveAs, "Save &As..."},
    {File, 0, nullptr},
    {File, cmd::kImportCsv, "&Import CSV..."},
    {File, cmd::kExportCsv, "&Export CSV..."},
    {File, 0, nullptr},
    {File, cmd::kRecentFile, "Recent File"},
    {File, 0, nullptr},
    {File, cmd::kExit, "E&xit"},
    {Edit, cmd::kRadioInfo, "Radio Info"},
    {Edit, cmd::kCommonSet, "Common Set"},
    {Edit, cmd::kKeyFunction, "Key Function"},
    {Edit, cmd::kChannelInfo, "Channel Info"},
    {Edit, cmd::kDtmf, "DTMF"},
    {Edit, cmd::kOptionalMenus, "Optional Menus"},
    {Edit, cmd::kRadio, "Radio"},
    {Edit, cmd::kDisStun, "DisStun"},
    {Program, cmd::kRead, "Read"},
    {Program, cmd::kWrite, "Write"},
    {Program, cmd::kCompareWithRadio, "&Compare with Radio..."},
    {Program, cmd::kWriteSeveral, "Write to &Several Radios..."},
    {Program, cmd::kDetectRadio, "&Detect Radio..."},
    {Program, 0, nullptr},
    {Program, cmd::kHighPower, "High Power"},
    {Program, cmd::kLowPower, "Low Power"},
    {Set, cmd::kPort, "Port"},
    {Set, cmd::kLanguage, "Language"},
    {Set, cmd::kPassword, "Password"},
    {View, cmd::kToolbar, "&Toolbar"},
    {View, cmd::kStatusBar, "&Status Bar"},
    {View, cmd::kTreeBar, "Tree Bar"},
    {Window, cmd::kCascade, "Cascade"},
    {Window, cmd::kTile, "Tile"},
    {Help, cmd::kAbout, "&About..."},
}};

// The SUBMENU keys BuildMenus looks up, one per command that has a menu entry.
constexpr std::array<int, 32> kRelabelOrder = {
    cmd::kNew,         cmd::kOpen,        cmd::kSave,         cmd::kSaveAs,
    cmd::kRecentFile,  cmd::kExit,        cmd::kRadioInfo,    cmd::kCommonSet,
    cmd::kKeyFunction, cmd::kChannelInfo, cmd::kDtmf,         cmd::kOptionalMenus,
    cmd::kRadio,       cmd::kDisStun,     cmd::kRead,         cmd::kWrite,
    cmd::kHighPower,   cmd::kLowPower,    cmd::kPort,         cmd::kLanguage,
    cmd::kPassword,    cmd::kToolbar,     cmd::kStatusBar,    cmd::kTreeBar,
    cmd::kCascade,     cmd::kTile,        cmd::kAbout,        cmd::kImportCsv,
    cmd::kExportCsv,   cmd::kDetectRadio, cmd::kWriteSeveral, cmd::kCompareWithRadio};

// Separator slots carry a picture only to fill the field; CreateToolBar never reads it for id 0.
constexpr std::array<ToolCommand, 8> kToolCommands = {{
    {cmd::kNew, CToolIcons::New},
    {cmd::kOpen, CToolIcons::Open},
    {cmd::kSave, CToolIcons::Save},
    {0, CToolIcons::New},
    {cmd::kRead, CToolIcons::Read},
    {cmd::kWrite, CToolIcons::Write},
    {0, CToolIcons::New},
    {cmd::kAbout, CToolIcons::About},
}};

} // namespace

std::span<const char* const> CCommandTable::TopMenus() {
    return kTopMenus;
}
std::span<const MenuCommand> CCommandTable::MenuCommands() {
    return kMenuCommands;
}
std::span<const int> CCommandTable::RelabelOrder() {
    return kRelabelOrder;
}
std::span<const ToolCommand> CCommandTable::ToolCommands() {
    return kToolCommands;
}

namespace {

/// The view kinds a show-view command stands for. "DTMF" and "Optional Menus" share one place
/// in the menus: each shows whichever of the two views the model has.
std::vector<ViewKind> KindsOf(int commandId) {
    // Kinds are listed in the order they are tried: the view the command is named after first,
    // then the one sharing its place.
    switch (commandId) {
    case cmd::kRadioInfo:
        return {ViewKind::ProgramView};
    case cmd::kCommonSet:
        return {ViewKind::OptionalView, ViewKind::OptQ7View};
    case cmd::kKeyFunction:
        return {ViewKind::KeyView};
    case cmd::kChannelInfo:
        return {ViewKind::ChannelView};
    case cmd::kDtmf:
        return {ViewKind::DtmfView, ViewKind::OptMenuView};
    case cmd::kOptionalMenus:
        return {ViewKind::OptMenuView, ViewKind::DtmfView};
    case cmd::kRadio:
        return {ViewKind::RadioView};
    default:
        return {};
    }
}

} // namespace

// Any command KindsOf maps to no kind counts as another command.
bool CCommandTable::IsViewCommand(int commandId) {
    return !KindsOf(commandId).empty();
}

// For example, kDtmf with a set holding OptMenuView at position 5 and no DtmfView gives 5; with
// neither it gives -1.
int CCommandTable::ViewIndexOf(int commandId, const std::vector<ViewKind>& views) {
    for (const ViewKind kind : KindsOf(commandId)) {
        for (std::size_t i = 0; i < views.size(); ++i) {
            if (views[i] == kind) {
                return static_cast<int>(i);
            }
        }
    }
    return -1;
}

} // namespace torvak
