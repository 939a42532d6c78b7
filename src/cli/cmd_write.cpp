// torvak write: a data file to the radio, optionally keeping a backup first and
// reading the radio back afterwards.

#include <cstdio>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

#include "cli_session.h"
#include "commands.h"
#include "data_file.h"
#include "exchange/image_diff.h"
#include "exit_status.h"
#include "fleet_commands.h"
#include "link/image_compare.h"
#include "link/transfer_steps.h"
#include "radio_link.h"
#include "text/text_catalogue.h"

namespace torvak::cli {

namespace {

/// "<model>-<YYYYMMDD>-<HHMMSS>.dat" in `dir`; "-2", "-3", ... added when a backup of that
/// second is already there (radios written one after another in a script), so none is replaced.
std::string BackupPath(const std::string& dir, const std::string& model, std::string& error) {
    // Local time to the second forms the stamp. NumberedDataPath picks a free name from it, and an
    // empty result with error set tells the caller no name could be made.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return NumberedDataPath(dir, model + "-" + stamp, error);
}

// False when stat fails, so a missing path and a plain file are both refused as "not a folder".
bool IsDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

/// Reads the radio into a new document of the model; returns the exit status.
int ReadRadio(CCliSession& session, CRadioLink& link, int model, bool factory, CDataFile& into) {
    // Shared by the backup and the read-back: each gets a fresh document of the file's model,
    // filled with what the radio holds.
    if (int status = into.CreateNew(session, model); status != kExitOk)
        return status;
    Image image{};
    if (int status = link.Transfer(into.Doc(), false, factory, image); status != kExitOk)
        return status;
    TakeReadImage(into.Doc(), image);
    return kExitOk;
}

// Order: check the backup folder, open the link and file, read a backup, write, then optionally
// read back. Each failing step returns its status at once, so a failed backup means the radio is
// never written.
int RunWrite(CCliSession& session, const CCommandLine& args) {
    const std::string& path = args.Positionals()[0];
    const std::optional<std::string> backupDir = args.Value("--backup");
    // The backup folder is checked before any port is opened, so a wrong folder costs no radio
    // traffic.
    if (backupDir && !IsDirectory(*backupDir))
        return session.Fail(kExitBadInput, *backupDir + ": not a folder");
    const bool factory = args.Has("--factory") ||
                         LoadInt(session.App().SettingsDocument(), "CONFIG", "factory", 0) != 0;
    // --log with a single radio also takes the fleet path. That path gets the opened file but no
    // configured link from here.
    if (NamesSeveralRadios(args) || args.Has("--log")) {
        CDataFile file;
        if (int status = file.Open(session, path); status != kExitOk)
            return status;
        return RunFleetWrite(session, args, file, factory, backupDir);
    }
    CRadioLink link(session);
    if (int status = link.Configure(args); status != kExitOk)
        return status;
    CDataFile file;
    if (int status = file.Open(session, path); status != kExitOk)
        return status;
    const int model = file.ModelIndex();

    if (backupDir) {
        CDataFile backup;
        if (int status = ReadRadio(session, link, model, factory, backup); status != kExitOk)
            return status;
        std::string error;
        // The backup is named after the display model of the file being written. The backup
        // document was created with that same model index.
        const std::string backupPath = BackupPath(*backupDir, file.DisplayModel(), error);
        if (backupPath.empty())
            return session.Fail(kExitBadInput, "no backup made: " + error);
        if (int status = backup.Save(session, backupPath); status != kExitOk) {
            ::unlink(backupPath.c_str());
            return status;
        }
        session.Note("kept the radio's image as " + backupPath);
    }

    Image sent{};
    // true selects the write direction. sent receives the image as actually sent, which the help
    // says carries the programming date and identification stamps, so verify compares against sent
    // and not against the file.
    if (int status = link.Transfer(file.Doc(), true, factory, sent); status != kExitOk)
        return status;
    session.Note("wrote " + path + " to the radio on " + link.Where());

    if (!args.Has("--verify"))
        return kExitOk;
    CDataFile check;
    if (int status = ReadRadio(session, link, model, factory, check); status != kExitOk) {
        // Fail is called only for its message: a cancelled read-back still returns kExitCancelled,
        // but the user learns that the write had finished.
        if (status == kExitCancelled)
            session.Fail(status, "the write itself was complete; only the read-back was stopped");
        return status;
    }
    const std::vector<ByteDifference> differences =
        CompareImages(sent, check.Doc().RadioImage(), CloneWriteRanges(model));
    for (const ByteDifference& d : differences) {
        const std::string owner = ImageFieldAt(model, d.offset);
        // One line per byte: the offset as four hex digits, then both values. A field name in
        // parentheses is added when ImageFieldAt finds one.
        std::printf("0x%04X: wrote %02X, read %02X%s\n", d.offset, d.first, d.second,
                    owner.empty() ? "" : (" (" + owner + ")").c_str());
    }
    // Any difference ends with kExitLink (3) even though the transfer itself succeeded.
    if (!differences.empty())
        return session.Fail(kExitLink, "verify: " + std::to_string(differences.size()) +
                                           " bytes read back differ from what was written");
    session.Note("verified: the radio holds what was written");
    return kExitOk;
}

} // namespace

CommandDef WriteCommand() {
    CommandDef def;
    def.name = "write";
    def.usage = "[--port N | --auto | --device PATH] [--factory] [--backup DIR] [--verify]\n"
                "       [--log FILE.csv] FILE\n"
                "  or:  --device D1 --device D2 ... | --port N --port M ... | --ports 33-40";
    def.summary = "write a data file to a radio";
    def.details =
        "Stamps the programming date and the model identification as the program does before\n"
        "every write (the file itself is not changed). --backup DIR first reads the radio\n"
        "and keeps its image as DIR/<model>-<date>-<time>.dat; --verify reads the radio back\n"
        "and lists every written byte that differs (exit status 3 when any does).\n\n"
        "Several radios (--device or --port repeated, --ports LIST) are written at once, one\n"
        "link each, each with its own backup and read-back; a radio that fails never stops the\n"
        "others. One progress line per radio, then one result line each (device,\n"
        "identification, result, backup). Exit status 0 only when every radio succeeded, 3\n"
        "when any failed, 4 when Ctrl+C stopped them all at their next block. --log FILE.csv\n"
        "appends one row per radio: time, port, device, model, identification, result,\n"
        "backup, verify.";
    def.options = PortOptions();
    def.options.push_back({"--factory", false, "", "skip the radio identification check"});
    def.options.push_back({"--backup", true, "DIR", "read the radio into DIR first"});
    def.options.push_back({"--verify", false, "", "read the radio back and compare"});
    def.options.push_back(PortsRangeOption());
    def.options.push_back({"--log", true, "FILE.csv", "append one result row per radio"});
    def.minPositionals = 1;
    def.maxPositionals = 1;
    def.handler = RunWrite;
    return def;
}

} // namespace torvak::cli
