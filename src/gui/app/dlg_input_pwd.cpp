/*
 * Builds the password prompt with the DLG_PWD texts. OK stores the entered text for Password() and
 * accepts, and Cancel rejects.
 */
#include "app/dlg_input_pwd.h"

#include "text/dialog_texts.h"
#include "ui_form_331_input_pwd.h"

namespace torvak {

CDlgInputPwd::CDlgInputPwd(XmlDocument& language, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::FormInputPwd>()) {
    m_ui->setupUi(this);
    ApplyDialogTexts(language, "DLG_PWD", this, kDialogId);
    connect(m_ui->okButton, &QPushButton::clicked, this, &CDlgInputPwd::OnOk);
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    m_ui->passwordEdit->setFocus();
}

CDlgInputPwd::~CDlgInputPwd() = default;

void CDlgInputPwd::OnOk() {
    // The text is copied before accept, so Password() holds it once exec returns. Cancel leaves it
    // as it was, which is empty for a fresh dialog.
    m_password = m_ui->passwordEdit->text();
    accept();
}

} // namespace torvak
