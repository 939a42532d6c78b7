#pragma once
// Helpers shared by the GUI tests (header only: every .cpp here is one test program).

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

#include "app/program_app.h"
#include "frame/child_frame.h"
#include "frame/main_frame.h"
#include "port_dir.h"
#include "radio/default_images.h"
#include "temp_dir.h"

// Qt and GLib (its event loop's allocator) are not built with ThreadSanitizer: memory
// their own threads (text shaping, the thread pool) allocate and free is invisible to
// it and reported as races. Only what Qt's libraries do themselves is suppressed; races in our code
// still show. (Each test program is one source file, so this is defined once.)
extern "C" const char* __tsan_default_suppressions() {
    return "called_from_lib:libQt6Core.so.6\n"
           "called_from_lib:libQt6Gui.so.6\n"
           "called_from_lib:libQt6Widgets.so.6\n"
           "called_from_lib:libQt6Test.so.6\n"
           "called_from_lib:libglib-2.0.so.0\n";
}

namespace torvak::test {

// Port folders change TORVAK_PORT_DIR while QtTest's watchdog thread reads the
// environment; going through Qt's locked calls keeps the two apart.
inline const bool kQtEnvironmentWriter = [] {
    SetEnvironmentWriter([](const char* name, const char* value) {
        if (value) {
            qputenv(name, QByteArray(value));
        } else {
            qunsetenv(name);
        }
    });
    return true;
}();

/// A message box that appeared and was answered.
struct SeenBox {
    QString caption;
    QString text;
};

/// Answers every modal window that opens while it lives: message boxes are recorded
/// and answered with `boxButton`; other dialogs go to `onDialog` (which must close
/// them) or are rejected.
class CModalWatcher : public QObject {
public:
    explicit CModalWatcher(QMessageBox::StandardButton boxButton = QMessageBox::Ok)
        : m_boxButton(boxButton) {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start();
    }

    std::function<void(QDialog*)> onDialog;
    std::vector<SeenBox> boxes;
    int dialogsSeen = 0;

    void SetBoxButton(QMessageBox::StandardButton button) { m_boxButton = button; }

private:
    void Poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || modal == m_last) {
            return;
        }
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            m_last = box;
            boxes.push_back({box->windowTitle(), box->text()});
            QAbstractButton* button = box->button(m_boxButton);
            if (button == nullptr) {
                button = box->buttons().value(0);
            }
            QMetaObject::invokeMethod(button, "click", Qt::QueuedConnection);
            return;
        }
        if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            m_last = dialog;
            ++dialogsSeen;
            if (onDialog) {
                onDialog(dialog);
            } else {
                QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
            }
        }
    }

    QTimer m_timer;
    QPointer<QWidget> m_last;
    QMessageBox::StandardButton m_boxButton;
};

/// A program folder in a fresh temporary directory with the given setting.xml and
/// copies of shipped language files.
class CAppFolder {
public:
    explicit CAppFolder(const std::string& settings = DefaultSettings()) {
        if (!settings.empty()) {
            m_dir.Write("setting.xml", settings);
        }
    }

    static std::string DefaultSettings() {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<setting><CONFIG>"
               "<autoport>1</autoport><port>1</port><disp>Q5PLUS</disp><lang>en</lang>"
               "<vis_status>1</vis_status><vis_tool>1</vis_tool></CONFIG>"
               "<TREEVIEW><visiable>1</visiable><width>200</width></TREEVIEW></setting>\n";
    }

    /// Copies data/<name> from the source tree.
    void CopyData(const std::string& name) {
        QFile file(QString::fromStdString(std::string(TORVAK_SOURCE_DIR) + "/data/" + name));
        if (file.open(QIODevice::ReadOnly)) {
            m_dir.Write(name, file.readAll().toStdString());
        }
    }

    /// Copies data/<name> and builds the default images m0..m4 from it, as an
    /// installation has them.
    void AddLanguage(const std::string& name) {
        CopyData(name);
        WriteDefaultImages(m_dir.File(name), m_dir.Path(), nullptr, nullptr);
    }

    void Write(const std::string& name, const std::string& text) { m_dir.Write(name, text); }
    std::string Read(const std::string& name) const { return m_dir.Read(name); }
    const std::string& Path() const { return m_dir.Path(); }
    QString QPath() const { return QString::fromStdString(m_dir.Path()); }

private:
    CTempDir m_dir;
};

/// setting.xml for one display model in English, everything else at its defaults.
inline std::string SettingsFor(const std::string& disp) {
    return "<?xml version=\"1.0\"?>\n<setting><CONFIG><disp>" + disp +
           "</disp><lang>en</lang></CONFIG></setting>\n";
}

/// The windowed program started in a fresh program folder that holds the English language
/// file of `disp` (and of `others`) with their default images, as an installation has them.
/// Every modal window it opens is answered by `watcher`.
struct CStartedProgram {
    explicit CStartedProgram(const std::string& disp, const std::vector<std::string>& others = {})
        : folder(SettingsFor(disp)) {
        folder.AddLanguage("lang_" + disp + "_en.xml");
        for (const std::string& other : others) {
            folder.AddLanguage("lang_" + other + "_en.xml");
        }
        started = app.Start({QStringLiteral("--app-dir"), folder.QPath()}, "torvak-cps");
    }
    /// The view in the open window at `viewIndex` (nullptr when none is open).
    template <typename View> View* ViewAt(int viewIndex) const {
        CChildFrame* frame = app.Frame()->OpenView(viewIndex);
        return frame != nullptr ? qobject_cast<View*>(frame->View()) : nullptr;
    }

    CAppFolder folder;
    CModalWatcher watcher;
    CProgramApp app;
    bool started = false;
};

} // namespace torvak::test
