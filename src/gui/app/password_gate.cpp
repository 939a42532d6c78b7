/*
 * Checks the run's password state against a requested level. When it falls short, it prompts once
 * for the matching password and, on a match, raises the state so later checks pass without asking.
 */
#include "app/password_gate.h"

#include <QMessageBox>

#include "app/dlg_input_pwd.h"
#include "text/dialog_texts.h"
#include "text/text_catalogue.h"

namespace torvak {

bool CPasswordGate::Require(PasswordLevel level) {
    if (m_state.PasswordState() >= level) {
        return true;
    }
    const bool alignment = level >= kPasswordAlignment;
    const std::string required =
        alignment ? m_state.AlignmentPassword() : m_state.FrequencyPassword();
    // An empty stored alignment password opens that level without a prompt; an empty frequency
    // password is still prompted for.
    if (alignment && required.empty()) {
        m_state.RaisePasswordState(kPasswordAlignment);
        return true;
    }
    XmlDocument& language = m_state.LanguageDocument();
    CDlgInputPwd prompt(language, m_parent);
    // Cancelling the prompt refuses without any message.
    if (prompt.exec() != QDialog::Accepted) {
        return false;
    }
    if (S(prompt.Password()) == required) {
        m_state.RaisePasswordState(level);
        return true;
    }
    QMessageBox::critical(m_parent, Q(LoadText(language, "DLGS", "s_err", "")),
                          Q(LoadText(language, "DLGS", "s_pwderr", "")));
    return false;
}

} // namespace torvak
