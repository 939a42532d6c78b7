/*
 * Runs the application's life cycle. Start reads the command line, starts the state, builds the
 * main frame and opens or creates the first document; Exit stores the recent files and settings
 * unless a restart or an unfinished start skipped it. m_doc is replaced only in TakeDocument,
 * which closes the views and detaches the editor before the old document goes. Open, Save and Save
 * As end in OpenDataFile and SaveTo, which report failures through ShowStatus or ShowUnreadable
 * and keep the recent-files menu in step. Commands the main window leaves to this object reach
 * OnCommand, which dispatches them to dialogs and file operations.
 */
#include "app/program_app.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QSettings>

#include "app/about_dlg.h"
#include "app/exchange_files.h"
#include "app/new_password.h"
#include "app/program_dir.h"
#include "frame/command_ids.h"
#include "frame/main_frame.h"
#include "frame/tool_icons.h"
#include "link/compare_dlg.h"
#include "link/detect_dlg.h"
#include "link/fleet_dlg.h"
#include "link/port_dlg.h"
#include "link/port_search.h"
#include "link/radio_detect.h"
#include "link/transfer_job.h"
#include "link/wr_dlg.h"
#include "testmode/test_mode_commands.h"
#include "text/dialog_texts.h"
#include "text/dlg_lang.h"
#include "text/language_discovery.h"
#include "text/text_catalogue.h"
#include "views/dlg_dis_stun.h"
#include "views/editor_view.h"
#include "views/view_factory.h"

namespace torvak {

namespace {

const char* const kAppCaption = "Program";
// Dynamic property that marks recent-file actions in the File menu so RebuildRecentMenu can find
// and remove them; its value is the full path.
const char* const kRecentProperty = "recentFile";
const char* const kDataFilter = "Radio Program Data Files(*.dat)";
// The filter strings are also compared verbatim: SaveAs matches the selected filter against
// kTextFilter to choose the default suffix.
const char* const kTextFilter = "Text form (*.yaml *.yml)";
// Organization and application names for QSettings; LastFolder and RememberFolder must use the
// same pair to reach the same store.
const char* const kCompany = "TORVAK Q5 Software";
const char* const kApplication = "Program";
const char* const kLastFolderKey = "LastFolder";

} // namespace

CProgramApp::CProgramApp() = default;

CProgramApp::~CProgramApp() {
    m_frame.reset(); // views refer to the state and the document; they go first
}

bool CProgramApp::Start(const QStringList& arguments, const char* argv0) {
    QString appDir;
    QString file;
    // Example: {"--app-dir", "/opt/x", "a.dat", "b.dat"} gives appDir "/opt/x" and file "a.dat",
    // and the second file is ignored; a trailing "--app-dir" with no value is taken as the file.
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (arg == QStringLiteral("--app-dir") && i + 1 < arguments.size()) {
            appDir = arguments[++i];
        } else if (arg.startsWith(QStringLiteral("--app-dir="))) {
            // mid(10) skips the ten characters of "--app-dir=", so "--app-dir=/opt/x" gives
            // "/opt/x".
            appDir = arg.mid(10);
        } else if (file.isEmpty()) {
            file = arg;
        }
    }
    // The program folder and the user folder are both derived from the same --app-dir value, which
    // is empty when none was given.
    const std::string programDir = ResolveProgramDir(S(appDir), argv0);
    // State start-up returns an error text on failure; it is shown without a parent because no
    // window exists yet, and the run ends.
    if (const auto error = m_state.Start(programDir, UserDirForRun(S(appDir)))) {
        QMessageBox::critical(nullptr, QString::fromUtf8(kAppCaption), Q(*error));
        return false;
    }
    // The recent files are loaded for the display model the state has just read, so this must
    // follow m_state.Start.
    m_recentFiles.Load(Q(m_state.DisplayModel()));
    // Qt's translations depend on the language code from the settings, hence after the state has
    // started.
    LoadQtTranslations();
    QApplication::setWindowIcon(CToolIcons::ProgramIcon());
    // The frame must exist before any document, since TakeDocument closes and shows views through
    // it.
    if (!CreateMainFrame()) {
        return false;
    }
    // With the fresh flag set, the New in ProcessCommandLine creates the document without asking
    // anything.
    m_state.SetFreshDocument(true);
    if (!ProcessCommandLine(file)) {
        return false;
    }
    m_frame->showMaximized();
    ApplyLanguage();
    // A start that stops at any earlier step leaves m_started false, so Exit then writes nothing.
    m_started = true;
    return true;
}

bool CProgramApp::CreateMainFrame() {
    m_frame = std::make_unique<CMainFrame>(*this);
    if (!m_frame->Create()) {
        // A frame whose Create fails is dropped, so m_frame is either null or fully created.
        m_frame.reset();
        return false;
    }
    // From here on the password prompts and refusals are parented to the main window.
    m_gate.SetParent(m_frame.get());
    // Each document change refreshes every view and the title, which carries the modified mark.
    connect(&m_editor, &CDocumentEditor::DocumentChanged, m_frame.get(), [this] {
        m_frame->RefreshAllViews();
        m_frame->UpdateTitle();
    });
    // Fills the recent-file entries from the list loaded in Start.
    RebuildRecentMenu();
    return true;
}

bool CProgramApp::ProcessCommandLine(const QString& file) {
    // A file that cannot be opened has been reported; the program then starts with a new
    // document instead of ending without a word.
    const bool channelList = QFileInfo(file).suffix().toLower() == QStringLiteral("csv");
    // Example: "list.CSV" is a channel list (the suffix is compared in lower case), so it is not
    // opened; a new document is made and the list imported into it. An empty name or a file that
    // fails to open also ends in New.
    if (!file.isEmpty() && !channelList && OpenDataFile(file)) {
        return true;
    }
    // Only a refused New ends the start-up; with the fresh flag set by Start, New creates the
    // document and returns true.
    if (!New()) {
        return false;
    }
    if (channelList) {
        CExchangeFiles::ImportCsvFile(*this, file);
    }
    return true;
}

void CProgramApp::OpenPath(const QString& path) {
    // The choice is made by suffix alone, in any letter case; the file's content is not looked at
    // here.
    if (QFileInfo(path).suffix().toLower() == QStringLiteral("csv")) {
        CExchangeFiles::ImportCsvFile(*this, path);
    } else {
        OpenDataFile(path);
    }
}

void CProgramApp::ShowUnreadable(const QString& path) {
    const QFileInfo info(path);
    // The generic reason stays when the file exists, is not a folder and is readable, yet still
    // failed; the checks run in this order, so a missing file is named before anything else.
    QString reason = Message("s_unreadable", "it cannot be read");
    if (!info.exists()) {
        reason = Message("s_nofile", "there is no such file");
    } else if (info.isDir()) {
        reason = Message("s_folder", "it is a folder");
    } else if (!info.isReadable()) {
        reason = Message("s_denied", "permission denied");
    }
    QMessageBox::critical(m_frame.get(), QString::fromUtf8(kAppCaption),
                          Message("s_cannotopen", "Cannot open %1: %2.").arg(path, reason));
}

void CProgramApp::Exit() {
    // Returns at once after a restart or when Start did not finish, so nothing from a half-set-up
    // run is written.
    if (m_restarting || !m_started) {
        return;
    }
    m_recentFiles.Save();
    // A file that cannot be written keeps its old content; the user hears of it once.
    if (!m_state.SaveOnExit()) {
        QMessageBox::warning(nullptr, QString::fromUtf8(kAppCaption),
                             Message("s_settingsfail", "The settings could not be saved to %1.")
                                 .arg(Q(m_state.SettingsPath())));
    }
}

CEditorView* CProgramApp::CreateView(int viewIndex) {
    const auto& views = m_state.Views();
    // An index outside the state's view list gives nullptr; with 5 views, both 5 and -1 are
    // refused.
    if (viewIndex < 0 || viewIndex >= static_cast<int>(views.size())) {
        return nullptr;
    }
    return CreateEditorView(views[static_cast<std::size_t>(viewIndex)], *this);
}

std::string CProgramApp::PortStatusText(int p) {
    // The automatic-port label comes from the port dialog's texts in the language document, so the
    // status bar reads like that dialog; any non-zero AutoPort counts as automatic.
    const ControlText autoText = DialogControlText(Language(), "DLG_PORT", 1098);
    return torvak::PortStatusText(m_state.AutoPort() != 0, autoText.text, p, m_state.Port());
}

QString CProgramApp::DocumentTitle() const {
    return m_doc ? Q(m_doc->Title()) : QString();
}

bool CProgramApp::QuerySaveChanges() {
    // Without a document, or with an unmodified one, there is nothing to ask about.
    if (!m_doc || !m_doc->IsModified()) {
        return true;
    }
    const auto answer = QMessageBox::question(
        m_frame.get(), QString::fromUtf8(kAppCaption),
        Message("s_savechanges", "Save changes to %1?").arg(Q(m_doc->Title())),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (answer == QMessageBox::Cancel) {
        return false;
    }
    // Yes counts only if Save succeeds, and its Save As may still be cancelled; No discards the
    // changes and returns true.
    return answer == QMessageBox::No || Save();
}

bool CProgramApp::Ask(const std::string& text, const std::string& caption) {
    // OK is the default button; any other answer counts as no.
    return QMessageBox::question(m_frame.get(), Q(caption), Q(text),
                                 QMessageBox::Ok | QMessageBox::Cancel,
                                 QMessageBox::Ok) == QMessageBox::Ok;
}

std::unique_ptr<CProgramDoc> CProgramApp::MakeDocument() {
    // Built from the state's program folder, model index and language document as they are at this
    // call.
    auto doc =
        std::make_unique<CProgramDoc>(m_state.ProgramDir(), m_state.ModelIndex(), Language());
    doc->SetUserDir(m_state.UserDir());
    return doc;
}

void CProgramApp::TakeDocument(std::unique_ptr<CProgramDoc> doc) {
    // The views go first, since they point at the current document.
    m_frame->CloseAllViews();
    m_editor.SetDocument(nullptr); // the views and the history let go of the old document first
    m_doc = std::move(doc);
    // Any taken document, new or opened, ends the fresh state, so the next New asks about it
    // instead of replacing it silently.
    m_state.SetFreshDocument(false);
    m_editor.SetDocument(m_doc.get());
    // Every newly taken document opens on the first view (index 0).
    m_frame->ShowView(0);
    m_frame->UpdateTitle();
}

void CProgramApp::CreateFreshDocument() {
    auto doc = MakeDocument();
    doc->InitNewImage(nullptr); // a fresh document asks nothing
    TakeDocument(std::move(doc));
}

bool CProgramApp::New() {
    // Three paths: a fresh state or no document gives a new document without a question; a
    // modified document gets the save question and is then reset in place; an unmodified one lets
    // InitNewImage ask through Ask, and only a Created result counts.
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
        // After the save question the image is reset without asking again.
        m_doc->InitNewImage(nullptr);
    } else {
        const auto ask = [this](const std::string& text, const std::string& caption) {
            return Ask(text, caption);
        };
        if (m_doc->InitNewImage(ask) != NewImageResult::Created) {
            return false;
        }
    }
    // The document object stays the same; the editor is given it again after its image was reset
    // in place.
    m_editor.SetDocument(m_doc.get());
    return true;
}

bool CProgramApp::OpenDataFile(const QString& path) {
    // The save question comes before anything is read, so Cancel leaves everything as it was.
    if (!QuerySaveChanges()) {
        return false;
    }
    // A YAML text form is built into a whole document by CExchangeFiles and replaces the current
    // one; unlike a data file, it is not added to the recent files.
    if (CExchangeFiles::IsTextForm(path)) {
        QString error;
        std::unique_ptr<CProgramDoc> text = CExchangeFiles::OpenTextForm(*this, path, error);
        if (!text) {
            QMessageBox::critical(m_frame.get(), QString::fromUtf8(kAppCaption), error);
            return false;
        }
        TakeDocument(std::move(text));
        return true;
    }
    // The file is checked and read into a document of its own first, so a file that
    // fails leaves the current document, unsaved changes included, as it was.
    auto doc = MakeDocument();
    const DocStatus status = doc->OpenDataFile(S(path));
    if (!status.ok) {
        // An empty message means the document gave no reason, so the file system is asked why:
        // missing, a folder or no permission.
        if (status.message.empty()) {
            ShowUnreadable(path);
        } else {
            ShowStatus(status, path);
        }
        // The failed path is removed from the recent list by its absolute path and the menu
        // rebuilt, so a stale entry that is clicked again disappears.
        m_recentFiles.Remove(QFileInfo(path).absoluteFilePath());
        RebuildRecentMenu();
        return false;
    }
    TakeDocument(std::move(doc));
    // Added to the recent list only after a successful open, with the path as passed.
    m_recentFiles.Add(path);
    RebuildRecentMenu();
    return true;
}

void CProgramApp::ShowStatus(const DocStatus& status, const QString& path) {
    if (status.message.empty()) {
        return; // a silent failure
    }
    QString text = Q(status.message);
    if (!status.detail.empty()) {
        text += QLatin1Char('\n') + Q(status.detail);
    }
    // Example: a file of model index 3 whose display name is not found reads "a.dat is a model 3
    // file; this program runs as X." and gets no switch hint.
    if (status.fileModel >= 0) {
        // Name both models and the way to the other one.
        const std::string other = DisplayModelOfIndex(m_state.ProgramDir(), status.fileModel);
        text += QStringLiteral("\n\n") +
                Message("s_filemodel", "%1 is a %2 file; this program runs as %3.")
                    .arg(QFileInfo(path).fileName(),
                         other.empty() ? Message("s_model", "model %1").arg(status.fileModel)
                                       : Q(other),
                         Q(m_state.DisplayModel()));
        // The switch hint is given only when the other model has a display name that can be chosen
        // from the list.
        if (!other.empty()) {
            text += QLatin1Char(' ') + Message("s_switchmodel",
                                               "Choose %1 in the Model list of the radio "
                                               "information view to switch, then open the file "
                                               "again.")
                                           .arg(Q(other));
        }
    }
    // The caption comes from the status, not from the application caption.
    QMessageBox::critical(m_frame.get(), Q(status.caption), text);
}

bool CProgramApp::Save() {
    if (!m_doc) {
        return false;
    }
    // A document that was never saved has an empty path and goes through Save As; the result tells
    // QuerySaveChanges whether the work is stored.
    if (m_doc->Path().empty()) {
        return SaveAs();
    }
    return SaveTo(Q(m_doc->Path()));
}

bool CProgramApp::SaveAs() {
    if (!m_doc) {
        return false;
    }
    // Example: an unsaved document titled "Untitled" with last folder /home/u suggests
    // /home/u/Untitled.dat; a saved one suggests its own path.
    const QString suggested = m_doc->Path().empty() ? LastFolder() + QLatin1Char('/') +
                                                          Q(m_doc->Title()) + QStringLiteral(".dat")
                                                    : Q(m_doc->Path());
    const QString textFilter = QString::fromUtf8(kTextFilter);
    QFileDialog dialog(m_frame.get(), QString(), suggested,
                       QString::fromUtf8(kDataFilter) + QStringLiteral(";;") + textFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("dat")); // "bare" is saved as bare.dat
    // Changing the filter changes the default suffix, so "bare" becomes bare.yaml under the text
    // filter and bare.dat otherwise.
    connect(&dialog, &QFileDialog::filterSelected, &dialog,
            [&dialog, textFilter](const QString& f) {
                dialog.setDefaultSuffix(f == textFilter ? QStringLiteral("yaml")
                                                        : QStringLiteral("dat"));
            });
    dialog.selectFile(suggested);
    // Cancel, or an accepted dialog with no file, saves nothing.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return false;
    }
    const QString path = dialog.selectedFiles().constFirst();
    // The folder is remembered even when the save below then fails.
    RememberFolder(path);
    // Text form or data file is decided by the chosen path through IsTextForm, not by the selected
    // filter.
    if (CExchangeFiles::IsTextForm(path)) {
        // The text form is a copy of the document, not its file: the document stays as it is.
        QString error;
        if (!CExchangeFiles::SaveTextForm(*this, path, error)) {
            QMessageBox::critical(m_frame.get(), QString::fromUtf8(kAppCaption), error);
            return false;
        }
        m_frame->ShowMessage(Message("s_savedtext", "Saved the text form to %1").arg(path));
        return true;
    }
    return SaveTo(path);
}

bool CProgramApp::SaveTo(const QString& path) {
    const DocStatus status = m_doc->WriteDataFile(S(path));
    if (!status.ok) {
        // ShowStatus gets no path here, so a model message names no file.
        ShowStatus(status);
        return false;
    }
    // The path enters the recent list only after a successful write.
    m_recentFiles.Add(path);
    RebuildRecentMenu();
    m_editor.NoteChanged(); // the title loses its modified mark
    m_frame->ShowMessage(Message("s_saved", "Saved %1").arg(QDir::toNativeSeparators(path)));
    return true;
}

void CProgramApp::Transfer(int direction) {
    if (!m_doc) {
        return;
    }
    CWRDlg dialog(*this, direction, m_frame.get());
    const int result = dialog.exec();
    // The port name is "COM" plus the state's port number; port 3 gives "COM3".
    const QString port = QStringLiteral("COM%1").arg(m_state.Port());
    // The reported byte count is the image size of the model in use, not a count returned by the
    // transfer.
    const int bytes =
        static_cast<int>(IsLargeModel(m_state.ModelIndex()) ? kImageSize : kSmallImageSize);
    // Three outcomes are reported: a success in the status bar, an identification failure with a
    // port by offering another model, and a write cancelled partway by a warning, e.g. "cancelled
    // at 40 %". Any other result shows nothing here.
    if (result == CWRDlg::kSuccess) {
        QString message =
            (direction == kDirectionRead ? Message("s_read", "Read %1 bytes from the radio on %2")
                                         : Message("s_wrote", "Wrote %1 bytes to the radio on %2"))
                .arg(bytes)
                .arg(port);
        if (dialog.Verified()) {
            message += QLatin1Char(' ') + Message("s_verified", "and verified them");
        }
        if (!dialog.BackupPath().isEmpty()) {
            message += QStringLiteral("; ") +
                       Message("s_keptin", "its memory before the write is kept in %1")
                           .arg(QDir::toNativeSeparators(dialog.BackupPath()));
        }
        m_frame->ShowMessage(message);
    } else if (result == CWRDlg::kFailure && dialog.IdentificationFailurePort() > 0) {
        // Another model's radio may be on the cable: name it and offer the switch.
        CDetectDlg::OfferOtherModel(*this, dialog.IdentificationFailurePort());
    } else if (result == CWRDlg::kExit && dialog.PartialWritePercent() > 0) {
        // A cancelled write leaves the radio with part of the new data and part of the old.
        QString text =
            Message("s_partial", "The write was cancelled at %1 %. The radio on %2 now holds "
                                 "part of the new data and part of the old; write again to "
                                 "finish it.")
                .arg(dialog.PartialWritePercent())
                .arg(port);
        if (!dialog.BackupPath().isEmpty()) {
            text += QStringLiteral("\n\n") +
                    Message("s_partialkept", "Its memory before the write is kept in\n%1")
                        .arg(QDir::toNativeSeparators(dialog.BackupPath()));
        }
        QMessageBox::warning(m_frame.get(), QString::fromUtf8(kAppCaption), text);
    }
}

void CProgramApp::OpenFromDialog() {
    // The filter list offers data files, text forms, channel lists and all files; OpenPath then
    // decides by suffix.
    const QString path = QFileDialog::getOpenFileName(
        m_frame.get(), QString(), LastFolder(),
        QString::fromUtf8(kDataFilter) + QStringLiteral(";;") + QString::fromUtf8(kTextFilter) +
            QStringLiteral(";;") + Message("s_csvfilter", "Channel lists (*.csv);;All files (*)"));
    // An empty path means the dialog was cancelled.
    if (!path.isEmpty()) {
        RememberFolder(path);
        OpenPath(path);
    }
}

QString CProgramApp::LastFolder() const {
    const QSettings store(QString::fromUtf8(kCompany), QString::fromUtf8(kApplication));
    const QString folder = store.value(QString::fromUtf8(kLastFolderKey)).toString();
    // The stored folder is checked on each call, so one that has since been deleted is never
    // suggested.
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

void CProgramApp::RememberFolder(const QString& path) {
    QSettings store(QString::fromUtf8(kCompany), QString::fromUtf8(kApplication));
    // Stores the chosen file's folder, made absolute: "/data/radio/a.dat" stores "/data/radio".
    store.setValue(QString::fromUtf8(kLastFolderKey), QFileInfo(path).absolutePath());
}

void CProgramApp::RebuildRecentMenu() {
    QMenu* menu = m_frame->FileMenu();
    QAction* anchor = m_frame->MenuAction(cmd::kRecentFile);
    // Without a File menu nothing is rebuilt.
    if (menu == nullptr) {
        return;
    }
    // Every action marked with the recent property is removed, so a rebuild never duplicates
    // entries; deleteLater lets an action whose own trigger led here finish first.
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
    // The anchor item shows only while the list is empty; otherwise the entries are inserted
    // before it.
    anchor->setVisible(files.isEmpty());
    for (int i = 0; i < files.size(); ++i) {
        // Example: the second file /d/b.dat gives "&2 b.dat", where the ampersand makes 2 the
        // mnemonic key.
        auto* action = new QAction(
            QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(files[i]).fileName()), menu);
        action->setProperty(kRecentProperty, files[i]);
        action->setStatusTip(files[i]);
        // The path is copied into the lambda, so the entry opens the same file even after the list
        // changes.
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
    // Both transfer commands go through Transfer; the direction selects the dialog's work and the
    // messages.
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
    // These commands are run by static helpers that take the whole application object.
    case cmd::kDisStun:
        CDlgDisStun::Run(*this);
        break;
    case cmd::kImportCsv:
        ImportCsv();
        break;
    case cmd::kExportCsv:
        ExportCsv();
        break;
    case cmd::kDetectRadio:
        CDetectDlg::Run(*this);
        break;
    case cmd::kWriteSeveral:
        CFleetDlg::Run(*this);
        break;
    case cmd::kCompareWithRadio:
        CCompareDlg::Run(*this);
        break;
    case cmd::kTestMode:
        RunTestModeCommand(*this);
        break;
    case cmd::kHighPower:
        RunWindowPowerCommand(*this, true);
        break;
    case cmd::kLowPower:
        RunWindowPowerCommand(*this, false);
        break;
    // Any command id not listed here tells the user that the command is not available.
    default:
        ShowCommandFailed();
        break;
    }
}

void CProgramApp::ImportCsv() {
    CExchangeFiles::ImportCsv(*this);
}

void CProgramApp::ExportCsv() {
    CExchangeFiles::ExportCsv(*this);
}

void CProgramApp::ShowCommandFailed() {
    QMessageBox::information(m_frame.get(), QString::fromUtf8(kAppCaption),
                             Message("s_notyet", "This command is not available in this "
                                                 "version yet."));
}

QString CProgramApp::Message(const char* key, const char* english) {
    // Every message of this class passes through here, so each has a language key and an English
    // fallback; the callers fill the %1 placeholders.
    return LanguageText(Language(), "MESSAGES", key, english);
}

void CProgramApp::ShowAbout() {
    CAboutDlg about(Language(), m_frame.get());
    about.exec();
}

void CProgramApp::ShowPortDialog() {
    // A transfer left by Exit may still be in its last block on the shared port: let it
    // return before the port is closed under it (the probe must not find our own port busy).
    m_runner.CancelAndWait();
    // The shared port is closed before the dialog opens, so it is free for the dialog's probe.
    m_sharedPort.Close();
    PortDlg dialog(Language(), m_state.AutoPort() != 0, m_state.Port(), m_frame.get());
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    // AutoPort is stored as 1 or 0.
    m_state.SetAutoPort(dialog.AutoPort() ? 1 : 0);
    m_state.SetPort(dialog.Port());
    // The status bar is reset to port 0, which reads as none found yet.
    m_frame->ShowPortStatus(0);
}

void CProgramApp::ShowLanguageDialog() {
    CDlgLang dialog(Language(), m_state.ProgramDir(), m_state.DisplayModel(),
                    m_state.LanguageCode(), m_frame.get());
    // Cancel, or an empty chosen code, leaves the language as it is.
    if (dialog.exec() != QDialog::Accepted || dialog.ChosenCode().empty()) {
        return;
    }
    // The state takes the new code first, so LoadQtTranslations in ApplyLanguage reads it.
    m_state.ChooseLanguage(dialog.ChosenCode());
    ApplyLanguage();
}

void CProgramApp::ShowPasswordDialog() {
    CNewPassword dialog(m_state, m_frame.get());
    if (dialog.exec() == QDialog::Accepted) {
        m_frame->ShowMessage(Message("s_pwdsaved", "Data password saved"));
    }
    m_frame->activateWindow(); // the keyboard goes back to the main window
}

void CProgramApp::ApplyLanguage() {
    // Qt's translations are reloaded first, so the standard buttons follow the frame's new labels.
    LoadQtTranslations();
    m_frame->ApplyLanguage();
}

void CProgramApp::LoadQtTranslations() {
    // The previous translator is removed first, so at most one Qt translation is installed at a
    // time.
    if (m_qtTranslator) {
        QCoreApplication::removeTranslator(m_qtTranslator.get());
        m_qtTranslator.reset();
    }
    // Without Qt's translation files (a separate package) the buttons stay in English.
    auto translator = std::make_unique<QTranslator>();
    // Example: language code "de" loads qtbase_de from Qt's translations folder; if that fails, no
    // translator is installed and Qt's texts stay in English.
    if (translator->load(QStringLiteral("qtbase_") + Q(m_state.LanguageCode()),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator.get());
        m_qtTranslator = std::move(translator);
    }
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
    // An empty result keeps the current language code.
    if (!language.empty()) {
        m_state.SetLanguageCode(language);
    }
    m_state.SetDisplayModel(displayModel);
    m_state.SaveOnExit();
    // The settings are on disk before the new instance reads them.
    const QString program =
        m_restartProgram.isEmpty() ? QCoreApplication::applicationFilePath() : m_restartProgram;
    // A named program folder is passed on, so a run started with --app-dir restarts in it too.
    QStringList arguments;
    // The program folder is passed on as --app-dir only when the state has no user folder.
    if (m_state.UserDir().empty()) {
        arguments = {QStringLiteral("--app-dir"), Q(m_state.ProgramDir())};
    }
    // If the new instance cannot be started, this run goes on, with the new model and language
    // already written to the settings.
    if (!QProcess::startDetached(program, arguments)) {
        return false;
    }
    // m_restarting makes Exit skip its steps, so this run does not write the settings again after
    // the new instance has read them.
    m_restarting = true;
    m_frame->AbandonAndQuit();
    QCoreApplication::quit();
    return true;
}

} // namespace torvak
