#pragma once
// CDlgInputPwd: asks for a password (the gate of the frequency and test-mode functions).

#include <QDialog>

#include <memory>

namespace Ui {
class FormInputPwd;
}

namespace torvak {

class XmlDocument;

class CDlgInputPwd : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 331;

    CDlgInputPwd(XmlDocument& language, QWidget* parent);
    ~CDlgInputPwd() override;

    /// The text entered when the dialog ended with OK.
    QString Password() const { return m_password; }

private:
    void OnOk();

    std::unique_ptr<Ui::FormInputPwd> m_ui;
    QString m_password;
};

} // namespace torvak
