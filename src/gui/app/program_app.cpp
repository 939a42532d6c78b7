#include "app/program_app.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>

#include "app/about_dlg.h"
#include "app/new_password.h"
#include "app/program_dir.h"
#include "frame/command_ids.h"
#include "frame/main_frame.h"
#include "frame/tool_icons.h"
#include "link/port_dlg.h"
#include "link/port_search.h"
#include "link/wr_dlg.h"
#include "text/dialog_texts.h"
#include "text/dlg_lang.h"
#include "text/language_discovery.h"
#include "text/text_catalogue.h"
#include "views/editor_view.h"
#include "views/view_factory.h"

namespace torvak {

namespace {

const char* const kAppCaption = "Program";
const char* const kRecentProperty = "recentFile";

} // namespace

CProgramApp::CProgramApp() = default;

CProgramApp::~CProgramApp() {
    m_frame.reset(); // views refer to the state and the document; they go first
}

bool CProgramApp::Start(const QStringList& arguments, const char* argv0) {
    QString appDir;
    QString file;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (arg == QStringLiteral("--app-dir") && i + 1 < arguments.size()) {
            appDir = arguments[++i];
        } else if (arg.startsWith(QStringLiteral("--app-dir="))) {
            appDir = arg.mid(10);
        } else if (file.isEmpty()) {
            file = arg;
        }
    }
    const std::string programDir = ResolveProgramDir(S(appDir), argv0);
    if (const auto error = m_state.Start(programDir)) {
        QMessageBox::critical(nullptr, QString::fromUtf8(kAppCaption), Q(*error));
        return false;
    }
    m_recentFiles.Load();
    QApplication::setWindowIcon(CToolIcons::ProgramIcon());
    if (!CreateMainFrame()) {
        return false;
    }
    m_state.SetFreshDocument(true);
    if (!ProcessCommandLine(file)) {
        return false;
    }
    m_frame->showMaximized();
    ApplyLanguage();
    m_started = true;
    return true;
}

bool CProgramApp::CreateMainFrame() {
    m_frame = std::make_unique<CMainFrame>(*this);
    if (!m_frame->Create()) {
        m_frame.reset();
        return false;
    }
    m_gate.SetParent(m_frame.get());
    connect(&m_editor, &CDocumentEditor::DocumentChanged, m_frame.get(), [this] {
        m_frame->RefreshAllViews();
        m_frame->UpdateTitle();
    });
    RebuildRecentMenu();
    return true;
}

bool CProgramApp::ProcessCommandLine(const QString& file) {
    if (file.isEmpty()) {
        return New();
    }
    return OpenDataFile(file);
}

void CProgramApp::Exit() {
    if (m_restarting || !m_started) {
        return;
    }
    // A file that cannot be written is kept as it was; there is nobody left to tell.
    m_state.SaveOnExit();
    m_recentFiles.Save();
}

CEditorView* CProgramApp::CreateView(int viewIndex) {
    const auto& views = m_state.Views();
    if (viewIndex < 0 || viewIndex >= static_cast<int>(views.size())) {
        return nullptr;
    }
    return CreateEditorView(views[static_cast<std::size_t>(viewIndex)], *this);
}

std::string CProgramApp::PortStatusText(int p) {
    const ControlText autoText = DialogControlText(Language(), "DLG_PORT", 1098);
    return torvak::PortStatusText(m_state.AutoPort() != 0, autoText.text, p, m_state.Port());
}

QString CProgramApp::DocumentTitle() const {
    return m_doc ? Q(m_doc->Title()) : QString();
}

bool CProgramApp::QuerySaveChanges() {
    if (!m_doc || !m_doc->IsModified()) {
        return true;
    }
    const auto answer = QMessageBox::question(
        m_frame.get(), QString::fromUtf8(kAppCaption),
        QStringLiteral("Save changes to %1?").arg(Q(m_doc->Title())),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (answer == QMessageBox::Cancel) {
        return false;
    }
    return answer == QMessageBox::No || Save();
}

bool CProgramApp::Ask(const std::string& text, const std::string& caption) {
    return QMessageBox::question(m_frame.get(), Q(caption), Q(text),
                                 QMessageBox::Ok | QMessageBox::Cancel,
                                 QMessageBox::Ok) == QMessageBox::Ok;
}

void CProgramApp::TakeDocument(std::unique_ptr<CProgramDoc> doc) {
    m_frame->CloseAllViews();
    m_editor.SetDocument(nullptr); // the views and the history let go of the old document first
    m_doc = std::move(doc);
    m_state.SetFreshDocument(false);
    m_editor.SetDocument(m_doc.get());
    m_frame->ShowView(0);
    m_frame->UpdateTitle();
}

void CProgramApp::CreateFreshDocument() {
    auto doc =
        std::make_unique<CProgramDoc>(m_state.ProgramDir(), m_state.ModelIndex(), Language());
    doc->InitNewImage(nullptr); // a fresh document asks nothing
    TakeDocument(std::move(doc));
}

bool CProgramApp::New() {
    if (m_state.FreshDocument() || !m_doc) {
        CreateFreshDocument();
        return true;
    }
    if (m_doc->IsModified()) {
        // Unsaved work gets the save question (save, discard, cancel) instead of the plain
        // OK/Cancel warning, which offered no way to keep it.
        if (!QuerySaveChanges()) {
            return false;
        }
        m_doc->InitNewImage(nullptr);
    } else {
        const auto ask = [this](const std::string& text, const std::string& caption) {
            return Ask(text, caption);
        };
        if (m_doc->InitNewImage(ask) != NewImageResult::Created) {
            return false;
        }
    }
    m_editor.SetDocument(m_doc.get());
    return true;
}

bool CProgramApp::OpenDataFile(const QString& path) {
    if (!QuerySaveChanges()) {
        return false;
    }
    // The file is checked and read into a document of its own first, so a file that
    // fails leaves the current document, unsaved changes included, as it was.
    auto doc =
        std::make_unique<CProgramDoc>(m_state.ProgramDir(), m_state.ModelIndex(), Language());
    const DocStatus status = doc->OpenDataFile(S(path));
    if (!status.ok) {
        ShowStatus(status);
        m_recentFiles.Remove(QFileInfo(path).absoluteFilePath());
        RebuildRecentMenu();
        return false;
    }
    TakeDocument(std::move(doc));
    m_recentFiles.Add(path);
    RebuildRecentMenu();
    return true;
}

void CProgramApp::ShowStatus(const DocStatus& status) {
    if (status.message.empty()) {
        return; // a silent failure
    }
    QString text = Q(status.message);
    if (!status.detail.empty()) {
        text += QLatin1Char('\n') + Q(status.detail);
    }
    QMessageBox::critical(m_frame.get(), Q(status.caption), text);
}

bool CProgramApp::Save() {
    if (!m_doc) {
        return false;
    }
    if (m_doc->Path().empty()) {
        return SaveAs();
    }
    return SaveTo(Q(m_doc->Path()));
}

bool CProgramApp::SaveAs() {
    if (!m_doc) {
        return false;
    }
    const QString suggested = m_doc->Path().empty()
                                  ? Q(m_state.ProgramDir() + "/" + m_doc->Title() + ".dat")
                                  : Q(m_doc->Path());
    const QString path = QFileDialog::getSaveFileName(m_frame.get(), QString(), suggested,
                                                      QStringLiteral("Data files (*.dat)"));
    return !path.isEmpty() && SaveTo(path);
}

bool CProgramApp::SaveTo(const QString& path) {
    const DocStatus status = m_doc->WriteDataFile(S(path));
    if (!status.ok) {
        ShowStatus(status);
        return false;
    }
    m_recentFiles.Add(path);
    RebuildRecentMenu();
    m_editor.NoteChanged(); // the title loses its modified mark
    return true;
}

void CProgramApp::Transfer(int direction) {
    if (!m_doc) {
        return;
    }
    CWRDlg dialog(*this, direction, m_frame.get());
    dialog.exec();
}

void CProgramApp::OpenFromDialog() {
    const QString path = QFileDialog::getOpenFileName(
        m_frame.get(), QString(), QString(), QStringLiteral("Data files (*.dat);;All files (*)"));
    if (!path.isEmpty()) {
        OpenDataFile(path);
    }
}

void CProgramApp::RebuildRecentMenu() {
    QMenu* menu = m_frame->FileMenu();
    QAction* anchor = m_frame->MenuAction(cmd::kRecentFile);
    if (menu == nullptr) {
        return;
    }
    for (QAction* action : menu->actions()) {
        if (action->property(kRecentProperty).isValid()) {
            menu->removeAction(action);
            action->deleteLater();
        }
    }
    if (anchor == nullptr) {
        return; // the language file hides the list
    }
    const QStringList& files = m_recentFiles.Files();
    anchor->setVisible(files.isEmpty());
    for (int i = 0; i < files.size(); ++i) {
        auto* action = new QAction(
            QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(files[i]).fileName()), menu);
        action->setProperty(kRecentProperty, files[i]);
        action->setStatusTip(files[i]);
        const QString path = files[i];
        connect(action, &QAction::triggered, this, [this, path] { OpenDataFile(path); });
        menu->insertAction(anchor, action);
    }
}

void CProgramApp::OnCommand(int commandId) {
    switch (commandId) {
    case cmd::kNew:
        New();
        break;
    case cmd::kOpen:
        OpenFromDialog();
        break;
    case cmd::kSave:
        Save();
        break;
    case cmd::kSaveAs:
        SaveAs();
        break;
    case cmd::kRead:
        Transfer(kDirectionRead);
        break;
    case cmd::kWrite:
        Transfer(kDirectionWrite);
        break;
    case cmd::kPort:
        ShowPortDialog();
        break;
    case cmd::kLanguage:
        ShowLanguageDialog();
        break;
    case cmd::kPassword:
        ShowPasswordDialog();
        break;
    case cmd::kAbout:
        ShowAbout();
        break;
    default:
        ShowCommandFailed();
        break;
    }
}

void CProgramApp::ShowCommandFailed() {
    QMessageBox::critical(m_frame.get(), QString::fromUtf8(kAppCaption),
                          QStringLiteral("Command failed."));
}

void CProgramApp::ShowAbout() {
    CAboutDlg about(Language(), m_frame.get());
    about.exec();
}

void CProgramApp::ShowPortDialog() {
    // A transfer left by Exit may still be in its last block on the shared port: let it
    // return before the port is closed under it (the probe must not find our own port busy).
    m_runner.CancelAndWait();
    m_sharedPort.Close();
    PortDlg dialog(Language(), m_state.AutoPort() != 0, m_state.Port(), m_frame.get());
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    m_state.SetAutoPort(dialog.AutoPort() ? 1 : 0);
    m_state.SetPort(dialog.Port());
    m_frame->ShowPortStatus(0);
}

void CProgramApp::ShowLanguageDialog() {
    CDlgLang dialog(Language(), m_state.ProgramDir(), m_state.DisplayModel(),
                    m_state.LanguageCode(), m_frame.get());
    if (dialog.exec() != QDialog::Accepted || dialog.ChosenCode().empty()) {
        return;
    }
    m_state.ChooseLanguage(dialog.ChosenCode());
    ApplyLanguage();
}

void CProgramApp::ShowPasswordDialog() {
    CNewPassword dialog(m_state, m_frame.get());
    dialog.exec();
}

void CProgramApp::ApplyLanguage() {
    m_frame->ApplyLanguage();
}

bool CProgramApp::RestartWithModel(const std::string& displayModel) {
    // The restart ends this run without its closing steps: unsaved work is offered first.
    if (!QuerySaveChanges()) {
        return false;
    }
    // A model without a language file in the language in use runs in a language it has,
    // instead of discovery falling back to whatever file is listed last.
    const std::string language =
        LanguageCodeForModel(m_state.ProgramDir(), displayModel, m_state.LanguageCode());
    if (!language.empty()) {
        m_state.SetLanguageCode(language);
    }
    m_state.SetDisplayModel(displayModel);
    m_state.SaveOnExit();
    // The settings are on disk before the new instance reads them.
    const QString program =
        m_restartProgram.isEmpty() ? QCoreApplication::applicationFilePath() : m_restartProgram;
    // The data folder is passed on, so a run started with --app-dir restarts in it too.
    const QStringList arguments = {QStringLiteral("--app-dir"), Q(m_state.ProgramDir())};
    if (!QProcess::startDetached(program, arguments)) {
        return false;
    }
    m_restarting = true;
    m_frame->AbandonAndQuit();
    QCoreApplication::quit();
    return true;
}

} // namespace torvak
