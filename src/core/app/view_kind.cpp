/*
 * Maps a model index to its list of editor views: indices 3 and 4 get the six 8 KB-family views,
 * and every other index gets the five 1 KB views.
 */
#include "app/view_kind.h"

namespace torvak {

bool IsEightKbModel(int modelIndex) {
    return modelIndex == 3 || modelIndex == 4;
}

std::vector<ViewKind> ViewSetForModel(int modelIndex) {
    if (IsEightKbModel(modelIndex))
        return {ViewKind::ProgramView, ViewKind::OptQ7View,   ViewKind::KeyView,
                ViewKind::ChannelView, ViewKind::OptMenuView, ViewKind::RadioView};
    return {ViewKind::ProgramView, ViewKind::OptionalView, ViewKind::KeyView, ViewKind::ChannelView,
            ViewKind::DtmfView};
}

} // namespace torvak
