#pragma once
// CStartupProbe: for the start-up benchmark. When the environment variable
// TORVAK_STARTUP_PROBE is set, the program reports once its main window has been
// painted for the first time ("shown rss_kb=N title=T"), on stdout when the value is
// 1 and otherwise added to the file the value names, and then quits.

#include <QObject>

class QWidget;

namespace torvak {

class CStartupProbe : public QObject {
    Q_OBJECT
public:
    /// Watches `window` when the probe is asked for; otherwise does nothing.
    static void InstallIfAsked(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit CStartupProbe(QWidget* window);
    void Report();

    bool m_reported = false;
};

} // namespace torvak
