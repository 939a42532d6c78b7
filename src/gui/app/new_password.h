#pragma once
// CNewPassword: changes the frequency password stored in the settings file. The
// running program keeps the password it read at start-up.

#include <QDialog>

#include <memory>

namespace Ui {
class FormNewPassword;
}

namespace torvak {

class CApplicationState;

class CNewPassword : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 330;

    CNewPassword(CApplicationState& state, QWidget* parent);
    ~CNewPassword() override;

private:
    void OnOk();
    void ApplyTexts();

    std::unique_ptr<Ui::FormNewPassword> m_ui;
    CApplicationState& m_state;
};

} // namespace torvak
