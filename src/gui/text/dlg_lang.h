#pragma once
// CDlgLang: picks another language file of the same radio family.

#include <QDialog>

#include <memory>
#include <string>

namespace Ui {
class FormDlgLang;
}

namespace torvak {

class XmlDocument;

class CDlgLang : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 319;

    /// Lists the language files of `displayModel` in `programDir`, named by `language`.
    CDlgLang(XmlDocument& language, const std::string& programDir, const std::string& displayModel,
             const std::string& currentCode, QWidget* parent);
    ~CDlgLang() override;

    /// The chosen language code after OK; empty when nothing was selected.
    std::string ChosenCode() const { return m_chosenCode; }

private:
    void OnOk();

    std::unique_ptr<Ui::FormDlgLang> m_ui;
    std::string m_chosenCode;
};

} // namespace torvak
