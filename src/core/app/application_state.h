#pragma once
// The process-wide state of one run: where the files are, what setting.xml
// and the chosen language file say, the passwords and the view set.

#include <optional>
#include <string>
#include <vector>

#include "app/view_kind.h"
#include "xml/xml_document.h"

namespace torvak {

/// Password state: which guarded functions are open without asking.
enum PasswordLevel : int {
    kPasswordNone = 0,      ///< nothing unlocked yet
    kPasswordFrequency = 1, ///< frequency and transmit edits, power commands
    kPasswordAlignment = 2, ///< test mode as well
};

/// Result of a frequency password change.
enum class PasswordChange {
    Saved,       ///< stored and written to setting.xml
    Mismatch,    ///< new password and confirmation differ; nothing stored
    WrongOld,    ///< the old password is not the stored one; nothing stored
    TooLong,     ///< more than kMaxPasswordLength characters; nothing stored
    WriteFailed, ///< stored in the document but setting.xml could not be written
};

class CApplicationState {
public:
    CApplicationState();

    /// Start-up without windows: reads setting.xml in `programDir`, decodes the passwords,
    /// chooses and loads the language file, takes display model, language code and model index
    /// from it and builds the view set. Returns the message to show when the run must end.
    /// With a `userDir` (an installed program), setting.xml and the language document's changes
    /// live there: setting.xml is copied from the program folder on the first start and read
    /// from the user's folder afterwards; the program folder's files are never written.
    std::optional<std::string> Start(const std::string& programDir,
                                     const std::string& userDir = std::string());

    /// Writes autoport, port, disp and lang into setting.xml (never the passwords) and saves the
    /// language document. False when either file could not be written (it is then unchanged).
    bool SaveOnExit();

    /// Chooses the language file for the current display model and language code and loads it.
    void RunLanguageDiscovery();
    /// The language dialog's OK: keeps the current language document's edits, sets the code and
    /// runs discovery.
    void ChooseLanguage(const std::string& languageCode);

    /// The password change dialog's OK: checks against the stored (not the start-up) password,
    /// stores the new one and writes the settings as at exit. The running state is unchanged.
    PasswordChange ChangeFrequencyPassword(const std::string& oldPassword,
                                           const std::string& newPassword,
                                           const std::string& confirmation);

    const std::string& ProgramDir() const { return m_programDir; }
    /// The per-user folder of this run; empty when the program folder keeps its own files.
    const std::string& UserDir() const { return m_userDir; }
    const std::string& SettingsPath() const { return m_settingsPath; }
    const std::string& LanguageFilePath() const { return m_languageFilePath; }

    int AutoPort() const { return m_autoPort; }
    void SetAutoPort(int autoPort) { m_autoPort = autoPort; }
    int Port() const { return m_port; }
    void SetPort(int port) { m_port = port; }

    int ModelIndex() const { return m_modelIndex; }
    const std::string& DisplayModel() const { return m_displayModel; }
    void SetDisplayModel(const std::string& name) { m_displayModel = name; }
    const std::string& LanguageCode() const { return m_languageCode; }
    void SetLanguageCode(const std::string& code) { m_languageCode = code; }

    const std::string& FrequencyPassword() const { return m_frequencyPassword; }
    const std::string& AlignmentPassword() const { return m_alignmentPassword; }
    int PasswordState() const { return m_passwordState; }
    /// Raises the password state to `level`; never lowers it.
    void RaisePasswordState(int level);

    bool FreshDocument() const { return m_freshDocument; }
    void SetFreshDocument(bool fresh) { m_freshDocument = fresh; }

    /// The template list of this run (view index = position).
    const std::vector<ViewKind>& Views() const { return m_views; }

    XmlDocument& SettingsDocument() { return m_settings; }
    const XmlDocument& SettingsDocument() const { return m_settings; }
    XmlDocument& LanguageDocument() { return m_language; }
    const XmlDocument& LanguageDocument() const { return m_language; }

private:
    void ReadSettings();
    bool WriteSettings();
    bool SaveLanguage();

    std::string m_programDir;
    std::string m_userDir;
    std::string m_settingsPath;
    std::string m_languageFilePath;
    std::string m_languageSavePath; ///< where the language document's changes are kept
    std::string m_languageAsRead;   ///< the document as loaded, to tell whether it changed
    int m_autoPort = 1;
    int m_port = 1;
    int m_modelIndex = 0;
    std::string m_displayModel;
    std::string m_languageCode;
    std::string m_frequencyPassword;
    std::string m_alignmentPassword;
    int m_passwordState = kPasswordNone;
    bool m_freshDocument = false;
    std::vector<ViewKind> m_views;
    XmlDocument m_settings;
    XmlDocument m_language;
    bool m_settingsLoaded = false; ///< setting.xml was read (it may be written back)
    bool m_languageLoaded = false; ///< the language file was read (it may be written back)
};

} // namespace torvak
