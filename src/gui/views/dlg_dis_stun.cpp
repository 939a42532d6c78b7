/*
 * Shows a modal settings dialog. A CSettingBinder fills its controls at construction and, in
 * OnApply mode, writes them back only when OK calls Apply, while Cancel rejects without writing.
 * Run does nothing while no document is open.
 */
#include "views/dlg_dis_stun.h"

#include "app/program_app.h"
#include "binding/setting_binder.h"
#include "frame/main_frame.h"
#include "text/dialog_texts.h"
#include "ui_form_349_dlg_dis_stun.h"

namespace torvak {

CDlgDisStun::CDlgDisStun(CProgramApp& app, QWidget* parent) : QDialog(parent) {
    Ui::FormDlgDisStun form;
    form.setupUi(this);
    // The dialog shares its language section with the password prompt.
    ApplyDialogTexts(app.Language(), "DLG_PWD", this, kDialogId);
    m_binder =
        std::make_unique<CSettingBinder>(this, kDialogId, app, CSettingBinder::WriteMode::OnApply);
    m_binder->Refresh();
    connect(form.okButton, &QPushButton::clicked, this, &CDlgDisStun::OnOk);
    connect(form.cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

CDlgDisStun::~CDlgDisStun() = default;

void CDlgDisStun::OnOk() {
    // Apply runs before accept, so the values are written while the controls still hold them. The
    // window title is passed to Apply.
    m_binder->Apply(windowTitle());
    accept();
}

void CDlgDisStun::Run(CProgramApp& app) {
    if (app.Doc() == nullptr) {
        return;
    }
    CDlgDisStun dialog(app, app.Frame());
    dialog.exec();
}

} // namespace torvak
