// torvak set: change radio-wide settings; every value is checked before the file is written.

#include "cli_session.h"
#include "commands.h"
#include "data_file.h"
#include "exit_status.h"
#include "password_gate.h"
#include "settings/setting_access.h"
#include "settings/settings_table.h"

namespace torvak::cli {

namespace {

// Assignments are checked for shape before the file is opened. They are then applied one by one to
// a copy of the image, and the copy replaces the document's image only after every one was
// accepted.
int RunSet(CCliSession& session, const CCommandLine& args) {
    const std::string& path = args.Positionals()[0];
    // Without -o the output is the input path, so the file is rewritten in place.
    const std::string out = args.Value("-o").value_or(path);
    // Every assignment must at least be NAME=VALUE before anything is opened.
    for (std::size_t i = 1; i < args.Positionals().size(); ++i) {
        const std::string& assignment = args.Positionals()[i];
        const std::size_t equals = assignment.find('=');
        // equals == 0 refuses an empty name such as "=5". An empty value such as "beep=" passes
        // here and is left to SetSettingText.
        if (equals == std::string::npos || equals == 0)
            return session.Fail(kExitUsage, "\"" + assignment + "\" is not NAME=VALUE");
    }
    // The output folder is checked before the input is opened, so a bad -o fails without loading
    // anything.
    if (int status = CheckOutputFolder(session, out); status != kExitOk)
        return status;
    CDataFile file;
    if (int status = file.Open(session, path); status != kExitOk)
        return status;
    const int model = file.ModelIndex();
    // Work on a copy: the file is written only when every value was accepted.
    Image image = file.Doc().RadioImage();
    for (std::size_t i = 1; i < args.Positionals().size(); ++i) {
        const std::string& assignment = args.Positionals()[i];
        const std::size_t equals = assignment.find('=');
        const std::string name = assignment.substr(0, equals);
        // The split is at the first '=', so "name=a=b" gives the value "a=b".
        const std::string value = assignment.substr(equals + 1);
        std::optional<SettingInfo> info = FindSetting(model, name);
        if (!info)
            return session.Fail(kExitBadInput, "no setting \"" + name + "\" on model " +
                                                   std::to_string(model) + "; nothing changed");
        // The password check looks at the working copy, which already holds the earlier
        // assignments of this same command.
        if (SettingNeedsPassword(image, file.Language(), *info, value)) {
            if (int status = RequirePassword(session, 1, args.Value("--password"));
                status != kExitOk)
                return status;
        }
        std::string error;
        if (!SetSettingText(image, file.Language(), model, *info, value, &error))
            return session.Fail(kExitBadInput, error + "; nothing changed");
    }
    // Only here does the copy replace the document's image. Every earlier return leaves both the
    // document and the file unchanged.
    file.Doc().RadioImage() = image;
    if (int status = file.Save(session, out); status != kExitOk)
        return status;
    // The count is the number of assignments given, so a name repeated twice counts twice.
    session.Note("set " + std::to_string(args.Positionals().size() - 1) + " settings in " + out);
    return kExitOk;
}

} // namespace

CommandDef SetCommand() {
    CommandDef def;
    def.name = "set";
    def.usage = "FILE NAME=VALUE... [-o OUT]";
    def.summary = "change radio-wide settings";
    def.details =
        "Each value is checked against the setting's list or range (list items by their text,\n"
        "without regard to case, or #N for item N; check boxes on/off). The first bad value\n"
        "refuses the whole command and nothing is written. Values the windowed program guards\n"
        "with the frequency password (such as the time-out off) ask for it. Without -o the\n"
        "file is updated.";
    def.options = {{"-o", true, "OUT", "write the result here instead of FILE"},
                   {"--password", true, "PW", "the frequency password, where one is needed"}};
    // At least the file and one assignment. maxPositionals -1 allows any number of assignments.
    def.minPositionals = 2;
    def.maxPositionals = -1;
    def.handler = RunSet;
    return def;
}

} // namespace torvak::cli
