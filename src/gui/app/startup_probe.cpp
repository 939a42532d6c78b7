/*
 * When the probe variable is set, watches the main window until its first paint, then writes one
 * line with the resident memory and window title and ends the application. The filter is parented
 * to the window and reports only once. Report runs from a zero-delay timer queued by the paint
 * event.
 */
#include "app/startup_probe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace torvak {

namespace {

const char* const kProbeVariable = "TORVAK_STARTUP_PROBE";

/// VmRSS of this process in kilobytes, 0 when unknown.
long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // rfind from position 0 tests only for the prefix. strtol skips the spaces after the six
        // characters of "VmRSS:" and stops at the unit, so "VmRSS:   52344 kB" gives 52344.
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    // Without such a line, or without a readable /proc file, the size reads as 0.
    return 0;
}

} // namespace

void CStartupProbe::InstallIfAsked(QWidget* window) {
    if (window == nullptr || std::getenv(kProbeVariable) == nullptr) {
        return;
    }
    // The window is the filter's parent, so the filter is deleted with it.
    window->installEventFilter(new CStartupProbe(window));
}

CStartupProbe::CStartupProbe(QWidget* window) : QObject(window) {}

bool CStartupProbe::eventFilter(QObject* watched, QEvent* event) {
    if (!m_reported && event->type() == QEvent::Paint) {
        m_reported = true;
        // Report after this paint has reached the screen.
        QTimer::singleShot(0, this, [this] { Report(); });
    }
    // The event is always passed on, so the watched paint still happens.
    return QObject::eventFilter(watched, event);
}

void CStartupProbe::Report() {
    const QWidget* window = qobject_cast<QWidget*>(parent());
    const std::string title = window != nullptr ? window->windowTitle().toStdString() : "";
    const std::string line =
        "shown rss_kb=" + std::to_string(ResidentKilobytes()) + " title=" + title + "\n";
    // "1" reports on stdout; any other value names a file the report is added to.
    const char* target = std::getenv(kProbeVariable);
    if (target != nullptr && std::string(target) != "1") {
        std::ofstream(target, std::ios::app) << line;
    } else {
        std::fputs(line.c_str(), stdout);
        std::fflush(stdout);
    }
    // Exit code 0 ends the event loop once the line is written.
    QCoreApplication::exit(0);
}

} // namespace torvak
