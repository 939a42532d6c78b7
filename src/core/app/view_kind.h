#pragma once
// The editor views a run offers, in the order of the template list: the view
// index used by the tree, the menus and the window titles.

#include <vector>

namespace torvak {

enum class ViewKind {
    ProgramView,  ///< radio information
    OptionalView, ///< common settings, 1 KB-image models
    OptQ7View,    ///< common settings, 8 KB-image models
    KeyView,
    ChannelView,
    DtmfView,
    OptMenuView, ///< optional menu items, 8 KB-image models
    RadioView,   ///< FM radio presets, 8 KB-image models
};

/// True for the model indices of the 8 KB-image family (3 and 4).
bool IsEightKbModel(int modelIndex);
/// The template list for a model index: six views for 3 and 4, five for any other value.
std::vector<ViewKind> ViewSetForModel(int modelIndex);

} // namespace torvak
