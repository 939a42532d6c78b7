#include "text/dlg_lang.h"

#include "text/dialog_texts.h"
#include "text/language_discovery.h"
#include "ui_form_319_dlg_lang.h"

namespace torvak {

CDlgLang::CDlgLang(XmlDocument& language, const std::string& programDir,
                   const std::string& displayModel, const std::string& currentCode, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::FormDlgLang>()) {
    m_ui->setupUi(this);
    ApplyDialogTexts(language, "DLG_LANG", this, kDialogId);
    const LanguageList list = BuildLanguageList(programDir, displayModel, language, currentCode);
    m_ui->list_1028->clear();
    m_ui->list_1029->clear();
    for (const LanguageChoice& item : list.items) {
        m_ui->list_1028->addItem(Q(item.name));
        m_ui->list_1029->addItem(Q(item.code));
    }
    m_ui->list_1028->setCurrentIndex(list.selected);
    m_ui->list_1029->setCurrentIndex(list.selected);
    m_ui->list_1029->hide();
    connect(m_ui->button_1, &QPushButton::clicked, this, &CDlgLang::OnOk);
    connect(m_ui->button_2, &QPushButton::clicked, this, &QDialog::reject);
}

CDlgLang::~CDlgLang() = default;

void CDlgLang::OnOk() {
    const int index = m_ui->list_1028->currentIndex();
    if (index < 0 || index >= m_ui->list_1029->count()) {
        reject(); // nothing chosen: no change
        return;
    }
    m_chosenCode = S(m_ui->list_1029->itemText(index));
    accept();
}

} // namespace torvak
