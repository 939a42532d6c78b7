#pragma once
// CCompareDlg: Program/Compare with Radio...: what a write would change.

#include <QDialog>

namespace torvak {

class CProgramApp;

class CCompareDlg : public QDialog {
    Q_OBJECT
public:
    /// Runs the command from the main window.
    static void Run(CProgramApp& app);
};

} // namespace torvak
