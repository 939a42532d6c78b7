#pragma once
// CProgramApp: the one application object. It runs the start-up sequence, owns the
// application state, the document, the shared port and the main window, and turns
// the commands the main window does not handle itself into dialogs and file
// operations.

#include <QObject>
#include <QStringList>
#include <QTranslator>

#include <memory>
#include <string>

#include "app/application_state.h"
#include "app/document_editor.h"
#include "app/password_gate.h"
#include "app/recent_files.h"
#include "link/serial.h"
#include "link/transfer_runner.h"
#include "radio/program_doc.h"

namespace torvak {

class CEditorView;
class CMainFrame;

class CProgramApp : public QObject {
    Q_OBJECT
public:
    CProgramApp();
    ~CProgramApp() override;

    /// The start-up sequence. `arguments` are the command line without the program
    /// name: "--app-dir DIR" and one optional data file. False when the program must
    /// end; the reason has been shown in a message box.
    bool Start(const QStringList& arguments, const char* argv0);
    /// The exit steps: settings and language document written back, recent files stored.
    void Exit();
    /// True when the run ended through a restart into another model (no exit steps).
    bool Restarting() const { return m_restarting; }

    CApplicationState& State() { return m_state; }
    XmlDocument& Settings() { return m_state.SettingsDocument(); }
    XmlDocument& Language() { return m_state.LanguageDocument(); }
    CMainFrame* Frame() const { return m_frame.get(); }
    /// The one document; nullptr only before the first New or Open.
    CProgramDoc* Doc() const { return m_doc.get(); }
    /// The one serial port object of the program.
    CSerial& SharedPort() { return m_sharedPort; }
    /// Runs transfers one at a time; a cancelled worker is waited for before the next.
    CTransferRunner& Runner() { return m_runner; }
    CRecentFiles& RecentFiles() { return m_recentFiles; }
    /// Every change of the document goes through the editor (undo, redo, view refresh).
    CDocumentEditor& Editor() { return m_editor; }
    /// Asks for the frequency or alignment password before a guarded action.
    CPasswordGate& Gate() { return m_gate; }

    int ViewCount() const { return static_cast<int>(m_state.Views().size()); }
    /// A new view of the kind at `viewIndex`; nullptr when that view cannot be created.
    CEditorView* CreateView(int viewIndex);

    int PasswordState() const { return m_state.PasswordState(); }

    /// The status-bar text for port p (0 = none found yet).
    std::string PortStatusText(int p);

    QString DocumentTitle() const;
    /// Asks "Save changes to %1?" when the image differs from its snapshot; false = cancel.
    bool QuerySaveChanges();

    /// Commands that are not the main window's own.
    void OnCommand(int commandId);
    /// Opens a data file (or a YAML text form) as the one document (checks first; a failing
    /// file changes nothing).
    bool OpenDataFile(const QString& path);
    /// Open by kind: a .csv channel list is imported into the document, anything else opened.
    void OpenPath(const QString& path);
    /// The New command: a fresh document, or the existing one reset after a question.
    bool New();
    bool Save();
    /// Relabels the main window and refreshes every view in the language in use.
    void ApplyLanguage();

    /// Stores `displayModel`, writes the settings and starts a new instance of this
    /// program; this one then ends at once without its closing steps.
    bool RestartWithModel(const std::string& displayModel);
    /// The executable a restart starts (default: this program's own).
    void SetRestartProgram(const QString& program) { m_restartProgram = program; }

private:
    bool CreateMainFrame();
    bool ProcessCommandLine(const QString& file);
    void CreateFreshDocument();
    /// A document for this run's model, program folder and user folder.
    std::unique_ptr<CProgramDoc> MakeDocument();
    /// Makes `doc` the one document: views closed, history cleared, radio information shown.
    void TakeDocument(std::unique_ptr<CProgramDoc> doc);
    void OpenFromDialog();
    bool SaveAs();
    bool SaveTo(const QString& path);
    void ShowStatus(const DocStatus& status, const QString& path = QString());
    void ShowUnreadable(const QString& path);
    void Transfer(int direction);
    bool Ask(const std::string& text, const std::string& caption);
    void RebuildRecentMenu();
    /// The folder Open and Save As start in: the last one used, else the home folder.
    QString LastFolder() const;
    void RememberFolder(const QString& path);
    void ShowAbout();
    void ShowPortDialog();
    void ShowLanguageDialog();
    void ShowPasswordDialog();
    void ShowCommandFailed();
    /// A message of the window's own from the language file, else the built-in English one.
    QString Message(const char* key, const char* english);
    void LoadQtTranslations();
    void ImportCsv();
    void ExportCsv();

    CApplicationState m_state;
    CRecentFiles m_recentFiles;
    CPasswordGate m_gate{m_state};
    CDocumentEditor m_editor;
    // The worker may use the port until it returns: the runner (which waits for it)
    // is declared after the port, so it goes first.
    CSerial m_sharedPort;
    CTransferRunner m_runner;
    std::unique_ptr<CProgramDoc> m_doc;
    std::unique_ptr<CMainFrame> m_frame;
    /// Qt's own texts (standard buttons, file dialogs) in the language in use, when installed.
    std::unique_ptr<QTranslator> m_qtTranslator;
    bool m_restarting = false;
    bool m_started = false;
    QString m_restartProgram;
};

} // namespace torvak
