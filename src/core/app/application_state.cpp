#include "app/application_state.h"

#include <filesystem>
#include <system_error>

#include "app/password.h"
#include "text/language_discovery.h"
#include "text/text_catalogue.h"
#include "util/file_io.h"

namespace torvak {

namespace {

const char* const kConfig = "CONFIG";
const char* const kDefaultDisplayModel = "Q5PLUS";
const char* const kDefaultLanguage = "en";
/// Root tag given to a settings file that has no element at all.
const char* const kSettingsRoot = "setting";

std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

/// Number of characters (not bytes) of a UTF-8 text.
std::size_t CharacterCount(const std::string& text) {
    std::size_t count = 0;
    for (char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    }
    return count;
}

/// OpenAtRoot; a document without any element (an empty or blank file) first gets a root
/// element. Without it the section written at exit would become the root itself, and the next
/// start, which looks for sections below the root, would not find the values saved.
bool OpenWithRoot(XmlDocument& doc, const std::string& path, const char* rootTag) {
    bool loaded = doc.OpenAtRoot(path);
    doc.RewindAll();
    if (!doc.FindElement())
        doc.AddElement(rootTag);
    doc.EnterElement();
    return loaded;
}

} // namespace

CApplicationState::CApplicationState() : m_views(ViewSetForModel(0)) {}

std::optional<std::string> CApplicationState::Start(const std::string& programDir,
                                                    const std::string& userDir) {
    m_passwordState = kPasswordNone;
    m_programDir = WithoutTrailingSlash(programDir);
    m_userDir = userDir.empty() ? std::string() : WithoutTrailingSlash(userDir);
    const std::string programSettings = m_programDir + "/setting.xml";
    m_settingsPath = programSettings;
    m_languageFilePath.clear();
    if (!m_userDir.empty()) {
        const std::string userSettings = m_userDir + "/setting.xml";
        std::error_code ignored;
        std::filesystem::create_directories(m_userDir, ignored);
        if (!FileExists(userSettings)) {
            // The first start of this user: the installation's settings are the defaults.
            if (auto bytes = ReadWholeFile(programSettings))
                WriteFileAtomic(userSettings, *bytes);
        }
        if (FileExists(userSettings))
            m_settingsPath = userSettings;
    }
    if (!FileExists(m_settingsPath))
        return "Can not find the file " + programSettings + " !";

    ReadSettings();
    if (m_frequencyPassword.empty()) {
        m_passwordState = kPasswordFrequency;
        if (m_alignmentPassword.empty())
            m_passwordState = kPasswordAlignment;
    }

    RunLanguageDiscovery();
    if (m_languageFilePath.empty())
        return std::string("Can not find the language file !");

    m_displayModel = LoadText(m_language, kConfig, "disp", "");
    m_languageCode = LoadText(m_language, kConfig, "lang", "");
    m_modelIndex = LoadInt(m_language, kConfig, "model", 0);
    m_views = ViewSetForModel(m_modelIndex);
    return std::nullopt;
}

void CApplicationState::ReadSettings() {
    m_settingsLoaded = OpenWithRoot(m_settings, m_settingsPath, kSettingsRoot);
    m_autoPort = LoadInt(m_settings, kConfig, "autoport", 1);
    m_port = LoadInt(m_settings, kConfig, "port", 1);
    m_displayModel = LoadText(m_settings, kConfig, "disp", kDefaultDisplayModel);
    m_languageCode = LoadText(m_settings, kConfig, "lang", kDefaultLanguage);
    m_frequencyPassword = UnscramblePassword(LoadText(m_settings, kConfig, "pwd_freq", ""));
    m_alignmentPassword = UnscramblePassword(LoadText(m_settings, kConfig, "pwd_align", ""));
}

void CApplicationState::RunLanguageDiscovery() {
    m_languageFilePath =
        DiscoverLanguageFile(m_programDir, m_displayModel, m_languageCode, m_languageFilePath);
    m_languageSavePath = m_languageFilePath;
    if (!m_userDir.empty() && !m_languageFilePath.empty()) {
        const std::string name = m_languageFilePath.substr(m_languageFilePath.rfind('/') + 1);
        m_languageSavePath = m_userDir + "/" + name;
    }
    // The user's copy (with its column widths) wins over the installed file.
    const std::string& source =
        FileExists(m_languageSavePath) ? m_languageSavePath : m_languageFilePath;
    m_languageLoaded = !source.empty() && m_language.OpenAtRoot(source);
    m_languageAsRead = m_languageLoaded ? m_language.ToString() : std::string();
}

bool CApplicationState::SaveLanguage() {
    if (!m_languageLoaded)
        return m_languageFilePath.empty();
    // An unchanged document makes no user copy: a later installation's file stays in use.
    if (m_languageSavePath != m_languageFilePath && !FileExists(m_languageSavePath) &&
        m_language.ToString() == m_languageAsRead)
        return true;
    return m_language.Save(m_languageSavePath);
}

void CApplicationState::ChooseLanguage(const std::string& languageCode) {
    // Column widths and the like live in the language document; keep them before it is replaced.
    SaveLanguage();
    m_languageCode = languageCode;
    RunLanguageDiscovery();
}

bool CApplicationState::WriteSettings() {
    SaveInt(m_settings, kConfig, "autoport", m_autoPort);
    SaveInt(m_settings, kConfig, "port", m_port);
    SaveText(m_settings, kConfig, "disp", m_displayModel);
    SaveText(m_settings, kConfig, "lang", m_languageCode);
    // A file that could not be read is never replaced by what little the program knows of it
    // (that would drop the stored passwords or every text).
    bool ok = m_settingsLoaded && m_settings.Save(m_settingsPath);
    return SaveLanguage() && ok;
}

bool CApplicationState::SaveOnExit() {
    return WriteSettings();
}

PasswordChange CApplicationState::ChangeFrequencyPassword(const std::string& oldPassword,
                                                          const std::string& newPassword,
                                                          const std::string& confirmation) {
    if (newPassword != confirmation)
        return PasswordChange::Mismatch;
    std::string current = UnscramblePassword(LoadText(m_settings, kConfig, "pwd_freq", ""));
    if (oldPassword != current)
        return PasswordChange::WrongOld;
    if (CharacterCount(newPassword) > kMaxPasswordLength)
        return PasswordChange::TooLong;
    SaveText(m_settings, kConfig, "pwd_freq", ScramblePassword(newPassword));
    return WriteSettings() ? PasswordChange::Saved : PasswordChange::WriteFailed;
}

void CApplicationState::RaisePasswordState(int level) {
    if (level > m_passwordState)
        m_passwordState = level;
}

} // namespace torvak
