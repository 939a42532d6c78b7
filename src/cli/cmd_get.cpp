// torvak get: the radio-wide settings of a data file as name=value lines.

#include <cstdio>

#include "cli_session.h"
#include "commands.h"
#include "data_file.h"
#include "exit_status.h"
#include "settings/setting_access.h"
#include "settings/settings_table.h"
#include "util/display_text.h"

namespace torvak::cli {

namespace {

// Prints radio-wide settings of a data file as name=value lines. With a second positional, only
// that setting is looked up through FindSetting for the file's model. Otherwise ListSettings gives
// every setting of the model. Each value is read by GetSettingText, using the file's language, and
// escaped for display.
int RunGet(CCliSession& session, const CCommandLine& args) {
    CDataFile file;
    if (int status = file.Open(session, args.Positionals()[0]); status != kExitOk)
        return status;
    const Image& image = file.Doc().RadioImage();
    const int model = file.ModelIndex();
    std::vector<SettingInfo> settings;
    if (args.Positionals().size() > 1) {
        const std::string& name = args.Positionals()[1];
        // Setting names are looked up per model, so a name known on one model can be unknown on
        // another, and that gives kExitBadInput.
        std::optional<SettingInfo> info = FindSetting(model, name);
        if (!info)
            return session.Fail(kExitBadInput, "no setting \"" + name + "\" on model " +
                                                   std::to_string(model) +
                                                   " (torvak get FILE lists them)");
        settings.push_back(*info);
    } else {
        settings = ListSettings(model);
    }
    for (const SettingInfo& info : settings) {
        // Escaping keeps characters in text values from breaking the one-line name=value form.
        std::printf("%s=%s\n", info.name.c_str(),
                    EscapeForDisplay(GetSettingText(image, file.Language(), model, info)).c_str());
    }
    return kExitOk;
}

} // namespace

CommandDef GetCommand() {
    CommandDef def;
    def.name = "get";
    def.usage = "FILE [NAME]";
    def.summary = "show radio-wide settings as name=value lines";
    def.details = "Values are the texts the settings views show (list items from the language\n"
                  "file, numbers, texts, MHz).";
    def.minPositionals = 1;
    def.maxPositionals = 2;
    def.handler = RunGet;
    return def;
}

} // namespace torvak::cli
