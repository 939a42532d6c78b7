/*
 * Builds the About box from its form, applies the DLG_ABOUT texts of the language file, and closes
 * it with accept on OK.
 */
#include "app/about_dlg.h"

#include "text/dialog_texts.h"
#include "ui_form_100_about.h"

namespace torvak {

CAboutDlg::CAboutDlg(XmlDocument& language, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::FormAbout>()) {
    m_ui->setupUi(this);
    ApplyDialogTexts(language, "DLG_ABOUT", this, kDialogId);
    // Appends to whatever the label holds after ApplyDialogTexts, e.g. "Version" becomes "Version
    // 1.1.23".
    m_ui->versionLabel->setText(m_ui->versionLabel->text() + QStringLiteral(" ") +
                                QString::fromLatin1(kVersion));
    m_ui->extraNoteLabel->hide(); // never shown, whatever the language file says
    connect(m_ui->okButton, &QPushButton::clicked, this, &QDialog::accept);
}

CAboutDlg::~CAboutDlg() = default;

} // namespace torvak
