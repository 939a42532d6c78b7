#pragma once
// CPasswordGate: asks for the frequency or the alignment password before a guarded
// action. Views and the document editor ask it; it raises the run's password state
// when the right password is given, so each level is asked for once per run.

#include "app/application_state.h"

class QWidget;

namespace torvak {

class CPasswordGate {
public:
    explicit CPasswordGate(CApplicationState& state) : m_state(state) {}

    /// The window the prompt and the refusal belong to.
    void SetParent(QWidget* parent) { m_parent = parent; }

    /// True when `level` is open: already, without a stored alignment password, or after the
    /// right password was typed. A wrong password is refused with a message box; false.
    bool Require(PasswordLevel level);

private:
    CApplicationState& m_state;
    QWidget* m_parent = nullptr;
};

} // namespace torvak
