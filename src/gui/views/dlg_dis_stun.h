#pragma once
// CDlgDisStun: the stun dialog (349). It ticks the transmitter and receiver stun
// flags from the image and writes them, as one undo step, only on OK.

#include <QDialog>

#include <memory>

namespace torvak {

class CProgramApp;
class CSettingBinder;

class CDlgDisStun : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 349;

    CDlgDisStun(CProgramApp& app, QWidget* parent = nullptr);
    ~CDlgDisStun() override;

    /// Opens the dialog modally over the main window (the DisStun command).
    static void Run(CProgramApp& app);

private:
    void OnOk();

    std::unique_ptr<CSettingBinder> m_binder;
};

} // namespace torvak
