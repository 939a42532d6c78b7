// torvak-cps: the windowed programming tool.

#include <QApplication>

#include "app/program_app.h"
#include "app/startup_probe.h"
#include "frame/main_frame.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Program"));
    QApplication::setOrganizationName(QStringLiteral("TORVAK Q5 Software"));
    torvak::CProgramApp app;
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    if (!app.Start(arguments, argv[0])) {
        return 1;
    }
    torvak::CStartupProbe::InstallIfAsked(app.Frame());
    const int result = QApplication::exec();
    app.Exit();
    return result;
}
