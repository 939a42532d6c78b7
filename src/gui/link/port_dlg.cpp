/*
 * Builds the port choice dialog. The constructor fills the combo box from ListPorts(true), storing
 * each port's number as item data and showing its device path and adapter in the label; ports that
 * report an error are listed greyed out. The auto-search check box drives OnAutoToggled, which
 * disables the list and clears the selection when it is on, or reselects the configured port when
 * it is off. OnOk copies the choice into m_autoport and m_port, and only OK calls it, so Cancel
 * leaves the values passed to the constructor.
 */
#include "link/port_dlg.h"

#include <QFileInfo>
#include <QStandardItemModel>

#include "link/port_names.h"
#include "text/dialog_texts.h"
#include "ui_form_port_dlg.h"

namespace torvak {

PortDlg::PortDlg(XmlDocument& language, bool autoport, int port, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::FormPortDlg>()), m_autoport(autoport),
      m_port(port) {
    m_ui->setupUi(this);
    ApplyDialogTexts(language, "DLG_PORT", this, kDialogId);
    m_ui->portBox->clear();
    auto* items = qobject_cast<QStandardItemModel*>(m_ui->portBox->model());
    for (const PortInfo& info : ListPorts(true)) {
        // The number stays the identity; the device (with a mapping link resolved) is
        // shown so the user knows which cable it is.
        const QString device = Q(PortDevicePath(info.port));
        // canonicalFilePath returns an empty string when the device path does not exist, so the
        // label then falls back to the unresolved path.
        const QString resolved = QFileInfo(device).canonicalFilePath();
        QString label = Q(PortName(info.port)) + QStringLiteral(" — ") +
                        (resolved.isEmpty() ? device : resolved);
        if (!info.adapter.empty()) {
            label += QStringLiteral(" — ") + Q(info.adapter);
        }
        if (info.error == PortError::None) {
            m_ui->portBox->addItem(label, info.port);
            continue;
        }
        // A port that exists but cannot be used is listed with the reason, greyed.
        const QString reason = Q(PortErrorText(info.error, std::string()));
        // Only the part of the error text after its first ": " goes into the label; the whole text
        // becomes the row's tooltip below.
        label += QStringLiteral(" (") + reason.section(QStringLiteral(": "), 1) + QLatin1Char(')');
        m_ui->portBox->addItem(label, info.port);
        m_ui->portBox->setItemData(m_ui->portBox->count() - 1, reason, Qt::ToolTipRole);
        // When the combo box's model is not a QStandardItemModel the cast gives null, and the
        // error row is then only labelled, not disabled.
        if (items != nullptr) {
            items->item(m_ui->portBox->count() - 1)->setEnabled(false);
        }
    }
    // With no port listed at all, one disabled row carries PortDiagnosis's explanation; it has no
    // port number as item data.
    if (m_ui->portBox->count() == 0) {
        m_ui->portBox->addItem(Q(PortDiagnosis(true, 0)));
        if (items != nullptr) {
            items->item(0)->setEnabled(false);
        }
    }
    m_ui->autoSearchPortCheck->setChecked(autoport);
    // Called once directly so that the enabled state and the selection match the initial check
    // state before any toggled signal arrives.
    OnAutoToggled(autoport);
    connect(m_ui->autoSearchPortCheck, &QCheckBox::toggled, this, &PortDlg::OnAutoToggled);
    connect(m_ui->okButton, &QPushButton::clicked, this, &PortDlg::OnOk);
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

PortDlg::~PortDlg() = default;

void PortDlg::OnAutoToggled(bool checked) {
    m_ui->portBox->setEnabled(!checked);
    if (checked) {
        m_ui->portBox->setCurrentIndex(-1);
    } else {
        SelectConfiguredPort();
    }
}

void PortDlg::SelectConfiguredPort() {
    // A prefix match, as the list always worked: with COM1 absent, port 1 selects COM12.
    const QString prefix = Q(PortName(m_port));
    for (int i = 0; i < m_ui->portBox->count(); ++i) {
        if (m_ui->portBox->itemText(i).startsWith(prefix, Qt::CaseInsensitive)) {
            m_ui->portBox->setCurrentIndex(i);
            return;
        }
    }
    m_ui->portBox->setCurrentIndex(-1);
}

void PortDlg::OnOk() {
    if (m_ui->autoSearchPortCheck->isChecked()) {
        m_autoport = true;
    } else {
        m_autoport = false;
        if (m_ui->portBox->currentIndex() >= 0) {
            // With no current row (index -1) the port passed to the constructor is kept, while
            // auto search is still switched off.
            m_port = m_ui->portBox->currentData().toInt();
        }
    }
    accept();
}

} // namespace torvak
