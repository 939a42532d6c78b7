#pragma once
// CFleetDlg: Program/Write to Several Radios...: one document written to several radios at once.

#include <QDialog>

namespace torvak {

class CProgramApp;

class CFleetDlg : public QDialog {
    Q_OBJECT
public:
    /// Runs the command from the main window.
    static void Run(CProgramApp& app);
};

} // namespace torvak
