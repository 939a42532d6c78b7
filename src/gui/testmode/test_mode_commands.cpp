#include "testmode/test_mode_commands.h"

#include <QCoreApplication>
#include <QMessageBox>

#include "app/program_app.h"
#include "frame/main_frame.h"
#include "testmode/alignment_bench.h"
#include "testmode/dlg_test_rw.h"
#include "testmode/gui_alignment_operator.h"

namespace torvak {

TestLinkContext MakeTestLink(CProgramApp& app) {
    // A transfer left behind by its dialog may still be in its last block on the port.
    app.Runner().CancelAndWait();
    TestLinkContext link;
    link.serial = &app.SharedPort();
    link.image = &app.Doc()->RadioImage();
    link.modelIndex = app.Doc()->ModelIndex();
    link.autoport = app.State().AutoPort() != 0;
    link.port = app.State().Port();
    link.showPortStatus = [&app](int port) {
        if (CMainFrame* frame = app.Frame()) {
            frame->ShowPortStatus(port);
        }
    };
    // Paint between transactions; what the user does waits for the step to end.
    link.afterTransaction = [] {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    return link;
}

void KeepFoundPort(CProgramApp& app, const TestLinkContext& link) {
    if (link.port != app.State().Port()) {
        app.State().SetPort(link.port);
    }
}

void RunTestModeCommand(CProgramApp& app) {
    if (app.Doc() == nullptr) {
        return;
    }
    CDlgTestRW dialog(app, app.Frame());
    dialog.exec();
}

void RunWindowPowerCommand(CProgramApp& app, bool high) {
    if (app.Doc() == nullptr || !app.Gate().Require(kPasswordFrequency)) {
        return;
    }
    TestLinkContext link = MakeTestLink(app);
    app.SharedPort().Close(); // Connect opens it afresh
    CGuiAlignmentOperator op(app.Language(), app.Frame());
    RunPowerCommand(high, link, op);
    KeepFoundPort(app, link);
    app.SharedPort().Close();
}

} // namespace torvak
