#include "views/settings_view.h"

#include "app/program_app.h"
#include "binding/setting_binder.h"
#include "binding/setting_controls.h"
#include "text/dialog_texts.h"
#include "ui_form_312_optional_view.h"
#include "ui_form_313_key_view.h"
#include "ui_form_314_dtmf_view.h"
#include "ui_form_344_opt_q7_view.h"
#include "ui_form_346_opt_menu_view.h"

namespace torvak {

namespace {

/// Builds the form's controls into `view`; the controls are found again by their ids.
template <typename Form> void BuildForm(QWidget* view) {
    Form form;
    form.setupUi(view);
}

} // namespace

CSettingsView::CSettingsView(CProgramApp& app, int dialogId) : m_app(app), m_dialogId(dialogId) {
    switch (dialogId) {
    case kCommonSmallForm:
        BuildForm<Ui::FormOptionalView>(this);
        m_section = "VIEW_COMM";
        break;
    case kCommonLargeForm:
        BuildForm<Ui::FormOptQ7View>(this);
        m_section = "VIEW_COMM";
        break;
    case kKeyForm:
        BuildForm<Ui::FormKeyView>(this);
        m_section = "VIEW_KEY";
        break;
    case kDtmfForm:
        BuildForm<Ui::FormDtmfView>(this);
        m_section = "VIEW_DTMF";
        break;
    case kMenuForm:
        // The menu items keep the captions of their form in every language.
        BuildForm<Ui::FormOptMenuView>(this);
        break;
    default:
        break;
    }
    m_binder = std::make_unique<CSettingBinder>(this, dialogId, app);
    // The code edits beside the BOT and EOT boxes are named by those boxes.
    m_binder->SetCaptionControl(1129, 1087);
    m_binder->SetCaptionControl(1043, 1088);
    // A control the form creates hidden is shown when the model has its setting ("MENU").
    for (int id : m_binder->BoundControlIds()) {
        for (QWidget* control : findChildren<QWidget*>()) {
            if (control->property("ctrlId").toInt() == id) {
                control->setVisible(true);
            }
        }
    }
}

CSettingsView::~CSettingsView() = default;

void CSettingsView::Refresh() {
    if (!m_section.empty()) {
        ApplyDialogTexts(m_app.Language(), m_section, this, m_dialogId);
    }
    m_binder->Refresh();
}

std::vector<int> CSettingsView::UnboundControlIds(int dialogId) {
    switch (dialogId) {
    case kCommonSmallForm:
        return {1065, 1062, 1072}; // spin buttons; password and alarm controls stay hidden
    case kCommonLargeForm:
        return {1065};
    case kDtmfForm:
        return {1121, 1123, 1038};
    case kMenuForm:
        return {1139}; // "MENU" exists (and is bound) on model index 4 only
    default:
        break;
    }
    return {};
}

} // namespace torvak
