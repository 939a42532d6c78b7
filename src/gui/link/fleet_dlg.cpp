#include "link/fleet_dlg.h"

#include <QMessageBox>

#include "app/program_app.h"
#include "frame/main_frame.h"

namespace torvak {

void CFleetDlg::Run(CProgramApp& app) {
    QMessageBox::information(app.Frame(), QStringLiteral("Program"),
                             QStringLiteral("This command is not available in this version yet."));
}

} // namespace torvak
