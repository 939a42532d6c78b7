/*
 * Answers the alignment procedures' questions with modal dialogs parented to one window. Each
 * dialog is built on the stack and run with exec, so a call returns only after the user closes it,
 * and Cancel becomes nullopt or false. Messages take their wording from the DLG_WR section of the
 * language file. Error messages pass a once-per-action latch that BeginAction clears. The three
 * callbacks let the window react to a read, to information text and to block changes.
 */
#include "testmode/gui_alignment_operator.h"

#include <QMessageBox>

#include "testmode/dlg_batt.h"
#include "testmode/dlg_power_adjust.h"
#include "testmode/dlg_rx_tx.h"
#include "text/dialog_texts.h"
#include "text/text_catalogue.h"

namespace torvak {

CGuiAlignmentOperator::CGuiAlignmentOperator(XmlDocument& language, QWidget* parent)
    : m_language(language), m_parent(parent) {}

std::optional<int> CGuiAlignmentOperator::AskBatteryMillivolts(CBatteryMonitor& monitor) {
    CDlgBatt dialog(m_language, monitor, m_parent);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.BatteryMillivolts();
}

std::optional<std::int64_t> CGuiAlignmentOperator::AskRealFrequency(std::int64_t rxHz,
                                                                    std::int64_t txHz) {
    CDlgRxTx dialog(m_language, CDlgRxTx::kModeTransmit, rxHz, txHz, m_parent);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    // The frequency is read only after Accepted; a rejected dialog yields nullopt, so the caller
    // can tell a cancel from a value.
    return dialog.RealHertz();
}

bool CGuiAlignmentOperator::ConfirmReceiveFrequency(std::int64_t rxHz, std::int64_t txHz) {
    CDlgRxTx dialog(m_language, CDlgRxTx::kModeReceive, rxHz, txHz, m_parent);
    return dialog.exec() == QDialog::Accepted;
}

void CGuiAlignmentOperator::RunPowerDialog(CPowerAdjuster& adjuster) {
    CDlgPowerAdjust dialog(m_language, adjuster, m_parent);
    dialog.exec();
}

void CGuiAlignmentOperator::ShowMessage(AlignMessage message) {
    const AlignMessageKeys keys = MessageKeys(message);
    if (keys.error) {
        // Second and later errors of one action return here before any callback or box, so a burst
        // of failed transactions shows one critical box.
        if (m_commErrorShown) {
            return;
        }
        m_commErrorShown = true;
    }
    if (message == AlignMessage::ReadSuccess && onReadSuccess) {
        onReadSuccess();
    }
    // The empty default means a key missing from the language file gives an empty caption or text,
    // not an English one.
    const QString caption = Q(LoadText(m_language, "DLG_WR", keys.caption, ""));
    const QString text = Q(LoadText(m_language, "DLG_WR", keys.text, ""));
    if (keys.error) {
        QMessageBox::critical(m_parent, caption, text);
    } else {
        QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok, m_parent);
        box.exec();
    }
}

void CGuiAlignmentOperator::ShowInfoText(const std::string& infoText) {
    if (onInfoText) {
        onInfoText(infoText);
    }
}

void CGuiAlignmentOperator::BlockChanged() {
    if (onBlockChanged) {
        onBlockChanged();
    }
}

} // namespace torvak
