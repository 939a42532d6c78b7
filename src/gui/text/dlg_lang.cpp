/*
 * Fills the language dialog from BuildLanguageList. Names go into the visible box and codes into a
 * hidden box filled in the same order, so one index selects both. OK copies the code at the chosen
 * index and accepts. An index outside the code list rejects, leaving ChosenCode empty.
 */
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
    m_ui->languageBox->clear();
    m_ui->languageCodeBox->clear();
    for (const LanguageChoice& item : list.items) {
        m_ui->languageBox->addItem(Q(item.name));
        m_ui->languageCodeBox->addItem(Q(item.code));
    }
    // The same list.selected indexes both boxes, so the hidden box holds the code of the shown
    // name.
    m_ui->languageBox->setCurrentIndex(list.selected);
    m_ui->languageCodeBox->setCurrentIndex(list.selected);
    m_ui->languageCodeBox->hide();
    connect(m_ui->okButton, &QPushButton::clicked, this, &CDlgLang::OnOk);
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

CDlgLang::~CDlgLang() = default;

void CDlgLang::OnOk() {
    const int index = m_ui->languageBox->currentIndex();
    // Checking against the code box's count refuses -1, when nothing is chosen, as well as any
    // index the code box lacks.
    if (index < 0 || index >= m_ui->languageCodeBox->count()) {
        reject(); // nothing chosen: no change
        return;
    }
    m_chosenCode = S(m_ui->languageCodeBox->itemText(index));
    accept();
}

} // namespace torvak
