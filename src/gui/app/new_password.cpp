#include "app/new_password.h"

#include <QLineEdit>
#include <QMessageBox>

#include "app/application_state.h"
#include "app/password.h"
#include "text/dialog_texts.h"
#include "text/text_catalogue.h"
#include "ui_form_330_new_password.h"

namespace torvak {

CNewPassword::CNewPassword(CApplicationState& state, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::FormNewPassword>()), m_state(state) {
    m_ui->setupUi(this);
    // The edits themselves keep a new password within what the stored form allows.
    // Shown as a hint, so a longer password is not cut without notice; no field shows a
    // password in clear.
    const QString limit = QStringLiteral("\u2264 %1").arg(kMaxPasswordLength);
    for (QLineEdit* edit : {m_ui->overwritePasswordEdit, m_ui->confirmationEdit}) {
        edit->setMaxLength(static_cast<int>(kMaxPasswordLength));
        edit->setPlaceholderText(limit);
        edit->setEchoMode(QLineEdit::Password);
    }
    m_ui->oldPasswordEdit->setEchoMode(QLineEdit::Password);
    ApplyTexts();
    connect(m_ui->okButton, &QPushButton::clicked, this, &CNewPassword::OnOk);
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

CNewPassword::~CNewPassword() = default;

void CNewPassword::ApplyTexts() {
    ApplyDialogTexts(m_state.LanguageDocument(), "DLG_NEWPWD", this, kDialogId);
}

void CNewPassword::OnOk() {
    ApplyTexts();
    XmlDocument& language = m_state.LanguageDocument();
    const QString errorCaption = Q(LoadText(language, "DLGS", "s_err", ""));
    const PasswordChange result = m_state.ChangeFrequencyPassword(
        S(m_ui->oldPasswordEdit->text()), S(m_ui->overwritePasswordEdit->text()),
        S(m_ui->confirmationEdit->text()));
    switch (result) {
    case PasswordChange::Mismatch:
    case PasswordChange::TooLong:
        QMessageBox::critical(this, errorCaption,
                              Q(LoadText(language, "DLGS", "s_confirmerr", "")));
        m_ui->overwritePasswordEdit->setFocus();
        return; // the dialog stays open
    case PasswordChange::WrongOld:
        QMessageBox::critical(this, errorCaption, Q(LoadText(language, "DLGS", "s_pwderr", "")));
        // The dialog stays open with the new password kept: only the old one is typed again.
        m_ui->oldPasswordEdit->selectAll();
        m_ui->oldPasswordEdit->setFocus();
        return;
    case PasswordChange::WriteFailed:
        // Kept in memory and written again at exit; say so rather than pretend it is stored.
        QMessageBox::critical(
            this, errorCaption,
            QStringLiteral("Can not write the file %1 !").arg(Q(m_state.SettingsPath())));
        accept();
        return;
    case PasswordChange::Saved:
        accept();
        return;
    }
}

} // namespace torvak
