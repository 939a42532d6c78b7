#include "app/about_dlg.h"

#include "text/dialog_texts.h"
#include "ui_form_100_about.h"

namespace torvak {

CAboutDlg::CAboutDlg(XmlDocument& language, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::FormAbout>()) {
    m_ui->setupUi(this);
    ApplyDialogTexts(language, "DLG_ABOUT", this, kDialogId);
    m_ui->label_1024->setText(m_ui->label_1024->text() + QStringLiteral(" ") +
                              QString::fromLatin1(kVersion));
    m_ui->label_1090->hide(); // never shown, whatever the language file says
    connect(m_ui->button_1, &QPushButton::clicked, this, &QDialog::accept);
}

CAboutDlg::~CAboutDlg() = default;

} // namespace torvak
