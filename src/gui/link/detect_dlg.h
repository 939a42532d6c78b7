#pragma once
// CDetectDlg: Program/Detect Radio...: which model is on the cable.

#include <QDialog>

namespace torvak {

class CProgramApp;

class CDetectDlg : public QDialog {
    Q_OBJECT
public:
    /// Runs the command from the main window.
    static void Run(CProgramApp& app);
};

} // namespace torvak
