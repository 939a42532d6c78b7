// torvak-cps: the windowed programming tool.

#include <QApplication>

#include <cstdio>
#include <cstring>

#include "app/program_app.h"
#include "app/startup_probe.h"
#include "frame/main_frame.h"

namespace {

// The help text goes to stdout; the `$TORVAK_APP_DIR` and folder fallback it describes are decided
// outside this file.
const char* const kHelp =
    "usage: torvak-cps [--app-dir DIR] [FILE]\n"
    "       torvak-cps --version | --help\n"
    "\n"
    "Edits the memory of TORVAK handheld radios, keeps it in .dat files and clones it to and\n"
    "from the radio over a USB-serial cable.\n"
    "\n"
    "options:\n"
    "  FILE                  the data file to open (a new document of the configured model\n"
    "                        otherwise)\n"
    "  --app-dir DIR         program folder with setting.xml, lang_*.xml and m0..m4\n"
    "  --help                show this help\n"
    "  --version             show the version\n"
    "\n"
    "The program folder is --app-dir, else $TORVAK_APP_DIR, else the folder of torvak-cps.\n"
    "Qt's own options (-platform NAME, -style NAME, ...) are accepted as well.\n";

/// --help and --version answer before Qt starts, so they work without a display.
bool AnswerInformationOption(int argc, char** argv) {
    // Every argument is scanned, not just the first, so "torvak-cps radio.dat --help" still prints
    // help; whichever information option comes first wins.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kHelp, stdout);
            return true;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            // `TORVAK_VERSION` is a macro that must expand to a C string for `%s`.
            std::printf("torvak-cps %s\n", TORVAK_VERSION);
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    // Returns before any QApplication exists, so no display connection is ever attempted.
    if (AnswerInformationOption(argc, argv)) {
        return 0;
    }
    QApplication application(argc, argv);
    // These names feed the default locations Qt uses for QSettings and standard paths.
    QApplication::setApplicationName(QStringLiteral("Program"));
    QApplication::setOrganizationName(QStringLiteral("TORVAK Q5 Software"));
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.torvak.TorvakCPS"));
    // Declared after `application`, so it is destroyed first and never outlives the QApplication
    // it runs under.
    torvak::CProgramApp app;
    QStringList arguments = QApplication::arguments();
    // Drops the program path; `argv[0]` goes to Start separately as its own argument.
    arguments.removeFirst();
    // A failed Start ends with status 1 before the event loop runs.
    if (!app.Start(arguments, argv[0])) {
        return 1;
    }
    torvak::CStartupProbe::InstallIfAsked(app.Frame());
    const int result = QApplication::exec();
    // Exit runs after the event loop returns but before `app` and `application` are destroyed; the
    // event loop's result becomes the process status.
    app.Exit();
    return result;
}
