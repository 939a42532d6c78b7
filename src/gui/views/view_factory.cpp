/*
 * Maps each view kind of the template list to a newly allocated editor view. The five settings
 * kinds all build a CSettingsView and differ only in the form id they pass, which picks the form
 * layout and the caption section.
 */
#include "views/view_factory.h"

#include "channels/channel_view.h"
#include "views/program_view.h"
#include "views/radio_view.h"
#include "views/settings_view.h"

namespace torvak {

CEditorView* CreateEditorView(ViewKind kind, CProgramApp& app) {
    switch (kind) {
    case ViewKind::ProgramView:
        return new CProgramView(app);
    case ViewKind::ChannelView:
        return new CChannelView(app);
    case ViewKind::OptionalView:
        return new CSettingsView(app, CSettingsView::kCommonSmallForm);
    case ViewKind::OptQ7View:
        return new CSettingsView(app, CSettingsView::kCommonLargeForm);
    case ViewKind::KeyView:
        return new CSettingsView(app, CSettingsView::kKeyForm);
    case ViewKind::DtmfView:
        return new CSettingsView(app, CSettingsView::kDtmfForm);
    case ViewKind::OptMenuView:
        return new CSettingsView(app, CSettingsView::kMenuForm);
    case ViewKind::RadioView:
        return new CRadioView(app);
    }
    // Reached for any kind the switch does not name; nullptr tells the caller that no view was
    // made.
    return nullptr;
}

} // namespace torvak
