#pragma once
// CAboutDlg: the About box with the program version.

#include <QDialog>

#include <memory>

namespace Ui {
class FormAbout;
}

namespace torvak {

class XmlDocument;

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 100;
    static constexpr const char* kVersion = "1.1.23";

    CAboutDlg(XmlDocument& language, QWidget* parent);
    ~CAboutDlg() override;

private:
    std::unique_ptr<Ui::FormAbout> m_ui;
};

} // namespace torvak
