#include "views/view_factory.h"

#include "channels/channel_view.h"
#include "views/program_view.h"

namespace torvak {

CEditorView* CreateEditorView(ViewKind kind, CProgramApp& app) {
    switch (kind) {
    case ViewKind::ProgramView:
        return new CProgramView(app);
    case ViewKind::ChannelView:
        return new CChannelView(app);
    case ViewKind::OptionalView:
    case ViewKind::OptQ7View:
    case ViewKind::KeyView:
    case ViewKind::DtmfView:
    case ViewKind::OptMenuView:
    case ViewKind::RadioView:
        break;
    }
    return nullptr;
}

} // namespace torvak
