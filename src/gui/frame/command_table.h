#pragma once
// The one table the menu bar, the tool bar and the language relabelling are built from.

#include <span>
#include <vector>

#include "app/view_kind.h"
#include "frame/tool_icons.h"

namespace torvak {

/// One menu entry: top-level menu position, command id (0 = separator), built-in text.
struct MenuCommand {
    int menu;
    int id;
    const char* defaultText;
};

/// One tool-bar button (id 0 = separator).
struct ToolCommand {
    int id;
    CToolIcons::Picture picture;
};

class CCommandTable {
public:
    /// Built-in texts of the seven top-level menus, in menu-bar order.
    static std::span<const char* const> TopMenus();
    /// Every menu entry, menu by menu, in display order.
    static std::span<const MenuCommand> MenuCommands();
    /// The order in which entries are relabelled from the language file.
    static std::span<const int> RelabelOrder();
    static std::span<const ToolCommand> ToolCommands();
    /// True for the commands that show an editor view.
    static bool IsViewCommand(int commandId);
    /// View index of a show-view command in the run's view set: the position of the first kind
    /// the command shows that the set holds; -1 when it holds none of them (or for other
    /// commands).
    static int ViewIndexOf(int commandId, const std::vector<ViewKind>& views);
};

} // namespace torvak
