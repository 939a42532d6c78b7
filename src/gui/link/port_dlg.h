#pragma once
// PortDlg: automatic port search on or off, and the port to use when it is off.
// Lists the ports that can be opened now, each with its device.

#include <QDialog>

#include <memory>

namespace Ui {
class FormPortDlg;
}

namespace torvak {

class XmlDocument;

class PortDlg : public QDialog {
    Q_OBJECT
public:
    /// The port dialog has no number of its own in the language files: its caption stays.
    static constexpr int kDialogId = 0;

    /// Probes every port number; the shared port must be closed before.
    PortDlg(XmlDocument& language, bool autoport, int port, QWidget* parent);
    ~PortDlg() override;

    /// The settings after OK (unchanged after Cancel).
    bool AutoPort() const { return m_autoport; }
    int Port() const { return m_port; }

private:
    void OnAutoToggled(bool checked);
    void SelectConfiguredPort();
    void OnOk();

    std::unique_ptr<Ui::FormPortDlg> m_ui;
    bool m_autoport;
    int m_port;
};

} // namespace torvak
