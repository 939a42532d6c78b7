/*
 * Runs a write or a read over several radios at once through CFleetTransfer and turns each radio's
 * end state into a result line, an optional CSV log row and a single exit status. RunFleetWrite
 * and RunFleetRead each check their options, build the step list and one blank document per model,
 * then hand control to RunToEnd, which polls the fleet, redraws CFleetProgress and turns Ctrl+C
 * into a cancel. Read images come back through an ImageHandler callback that saves each one to a
 * numbered .dat file and records its path by radio. After the run, each radio is described in
 * words and FleetStatus picks the exit status from all the reports.
 */
#include "fleet_commands.h"

#include <cstdio>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

#include "app/program_dir.h"
#include "cli_session.h"
#include "command_line.h"
#include "data_file.h"
#include "exchange/csv_text.h"
#include "exchange/image_diff.h"
#include "exit_status.h"
#include "fleet_progress.h"
#include "interrupt_guard.h"
#include "link/fleet_transfer.h"
#include "link/port_names.h"
#include "link/radio_detect.h"
#include "link/serial.h"
#include "link/transfer_steps.h"
#include "radio_link.h"
#include "util/file_io.h"

namespace torvak::cli {

namespace {

// Pause between polls in RunToEnd; it sets how often progress is redrawn and how soon a Ctrl+C
// becomes a cancel.
constexpr int kPollMs = 20;

/// What the command line makes of one radio of the fleet.
struct RadioReport {
    std::string result; ///< written, verified, read, or the failure and why
    std::string backup; ///< the backup or read file, "" when none
    std::string verify; ///< for the log: ok, N bytes differ, not done, "" when not asked
    // Set only on success; a report with neither ok nor cancelled is counted as a failure by
    // FleetStatus.
    bool ok = false;
    bool cancelled = false;
};

// Label shown before a bar; Read and any step not listed fall through to "Reading", which
// CFleetProgress::Render pads to eight columns.
const char* StepName(FleetStep step) {
    switch (step) {
    case FleetStep::Backup:
        return "Backup";
    case FleetStep::Write:
        return "Writing";
    case FleetStep::Verify:
        return "Verify";
    case FleetStep::Read:
    default:
        return "Reading";
    }
}

// The 40-byte buffer fits both formats used here ("%Y%m%d-%H%M%S" gives 15 characters, "%Y-%m-%d
// %H:%M:%S" gives 19); localtime_r fills a local struct instead of a shared static one.
std::string LocalTimeText(const char* format) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[40];
    std::strftime(text, sizeof text, format, &local);
    return text;
}

// False both when stat fails (no such path) and when the path is not a folder.
bool IsDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A port that could not be opened is described with the target's device name; every other failure
// uses the fleet's own text.
std::string FailureReason(const FleetRadioState& state, const FleetTarget& target) {
    if (state.failStatus == kStatusPortError)
        return "the port cannot be opened: " + PortErrorText(state.portError, target.device);
    return FleetFailureText(state);
}

/// The result of one radio of a write, in words.
RadioReport WriteReport(const FleetRadioState& state, const FleetTarget& target, bool verify) {
    RadioReport report;
    const std::string why = FailureReason(state, target);
    // Success and cancel return early, so the step checks below describe failures only.
    switch (state.outcome) {
    case FleetOutcome::Succeeded:
        report.ok = true;
        report.result = verify ? "written and verified" : "written";
        report.verify = verify ? "ok" : "";
        return report;
    case FleetOutcome::Cancelled:
        report.cancelled = true;
        // A cancel after the write finished reports the write as done; a cancel during Write warns
        // of a partial image; otherwise no block was written.
        report.result = state.written ? "written; cancelled before the read-back"
                        : state.step == FleetStep::Write
                            ? "cancelled; the radio may hold a partial write"
                            : "cancelled before writing; the radio was not changed";
        report.verify = verify ? "not done" : "";
        return report;
    default:
        break;
    }
    // The failed step tells where: during Backup nothing was written, during Write the write
    // itself failed, and after that the radio holds the image but the read-back went wrong.
    // Example: differences 3 gives "written, but <why>" and verify "3 bytes differ".
    if (state.step == FleetStep::Backup) {
        report.result = "failed: the backup read: " + why + "; the radio was not changed";
    } else if (state.step == FleetStep::Write) {
        report.result = "failed: " + why;
    } else if (state.differences > 0) {
        report.result = "written, but " + why;
    } else {
        report.result = "written, but the read-back failed: " + why;
    }
    if (verify)
        report.verify = state.differences > 0 ? std::to_string(state.differences) + " bytes differ"
                                              : "not done";
    return report;
}

/// Runs the fleet with a progress line per radio until every radio has ended; Ctrl+C cancels
/// them all at their next block boundary. True when interrupted.
bool RunToEnd(CCliSession& session, CFleetTransfer& fleet, const std::vector<std::string>& labels,
              const CFleetTransfer::ImageHandler& onImage) {
    // Handlers stay installed for the whole run and are restored on return; the constructor clears
    // the flag, so an earlier Ctrl+C does not cancel this run.
    CInterruptGuard interrupt;
    CFleetProgress progress(labels, session.Quiet());
    // Only radios still running get a bar update; radios that have ended keep their last state
    // until the final loop below.
    auto show = [&] {
        for (std::size_t i = 0; i < fleet.Count(); ++i) {
            const FleetRadioState& state = fleet.State(i);
            if (state.outcome == FleetOutcome::Running)
                progress.Update(i, StepName(state.step), state.progress);
        }
        progress.Flush();
    };
    fleet.Start();
    // Poll hands finished images to onImage and returns false once every radio has ended; Cancel
    // is requested once, however many polls see the flag.
    while (fleet.Poll(onImage)) {
        if (CInterruptGuard::Interrupted() && !fleet.CancelRequested())
            fleet.Cancel();
        show();
        SleepMs(kPollMs);
    }
    fleet.Wait();
    for (std::size_t i = 0; i < fleet.Count(); ++i) {
        const FleetRadioState& state = fleet.State(i);
        // Each radio ends with a text instead of a bar; a non-empty text always differs from the
        // running state, so Update always marks the line changed.
        progress.Update(i, "", 100,
                        state.outcome == FleetOutcome::Succeeded   ? "done"
                        : state.outcome == FleetOutcome::Cancelled ? "cancelled"
                                                                   : "failed");
    }
    progress.Flush();
    // Either the signal flag or a cancel the fleet reports counts as interrupted.
    return CInterruptGuard::Interrupted() || fleet.CancelRequested();
}

std::string IdentText(const FleetRadioState& state) {
    if (state.identificationLength == 0)
        return "none received";
    return IdentificationText(state.identification.data(), state.identificationLength,
                              IsLargeModel(state.modelIndex));
}

/// Appends one CSV row per radio to `path` (header first when the file is new or empty),
/// replacing the file atomically. Returns "" or why it failed.
std::string AppendLog(const std::string& path, const std::vector<std::vector<std::string>>& rows) {
    std::string text;
    if (auto old = ReadWholeFile(path)) {
        text.assign(old->begin(), old->end());
    } else if (::access(path.c_str(), F_OK) == 0) {
        return ReadFailureText(path);
    }
    // A new or empty file gets the header first; a last line without a newline gets one, so the
    // first new row starts on its own line.
    if (text.empty())
        text = JoinCsvRecord({"time", "port", "device", "model", "identification", "result",
                              "backup", "verify"}) +
               "\n";
    else if (text.back() != '\n')
        text += '\n';
    for (const auto& row : rows)
        text += JoinCsvRecord(row) + "\n";
    std::string error;
    // The whole text, old rows included, is written with WriteFileAtomic; on failure the error
    // text is added when there is one.
    if (!WriteFileAtomic(path, text, &error))
        return path + ": cannot be written" + (error.empty() ? "" : ": " + error);
    return "";
}

// Called before the link is configured, so a bad --log path fails with no radio touched; the
// checks run in order: empty name, a folder, a missing parent folder, then an existing read-only
// file.
int CheckLogPath(CCliSession& session, const std::string& path) {
    if (path.empty())
        return session.Fail(kExitUsage, "--log needs a file name");
    if (IsDirectory(path))
        return session.Fail(kExitBadInput, path + ": is a folder; give a file name");
    if (!IsDirectory(DirectoryOfPath(path)))
        return session.Fail(kExitBadInput,
                            path + ": the folder " + DirectoryOfPath(path) + " does not exist");
    if (::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0)
        return session.Fail(kExitBadInput, path + ": is read-only; nothing done");
    return kExitOk;
}

/// The end of a fleet command: status 4 when cancelled, 3 when any radio failed.
int FleetStatus(CCliSession& session, const std::vector<RadioReport>& reports,
                const std::vector<FleetTarget>& targets, bool interrupted) {
    // Failures are reports neither ok nor cancelled; their Where() labels are joined, e.g. two of
    // three failing gives "2 of 3 radios failed: A, B". An interruption outranks failures, so a
    // cancelled run returns 4 even when some radios failed.
    std::string failed;
    int failures = 0;
    for (std::size_t i = 0; i < reports.size(); ++i) {
        if (!reports[i].ok && !reports[i].cancelled) {
            failed += (failures == 0 ? "" : ", ") + targets[i].Where();
            ++failures;
        }
    }
    if (interrupted)
        return session.Fail(kExitCancelled, "cancelled; every radio stopped at a block boundary");
    if (failures > 0)
        return session.Fail(kExitLink, std::to_string(failures) + " of " +
                                           std::to_string(reports.size()) +
                                           " radios failed: " + failed);
    return kExitOk;
}

/// A file name part for a radio: "COM33", or the device path without /dev/ ("pts-3").
std::string RadioTag(const FleetTarget& target) {
    // A radio with a port number is named by it; otherwise the device path becomes the tag.
    if (target.port != 0)
        return PortName(target.port);
    // Example: "/dev/pts/3" loses "/dev/" to "pts/3", then '/' and ' ' become '-' to give "pts-3";
    // leading dashes and dots are dropped, and a tag left empty becomes "radio".
    std::string tag = target.device;
    if (tag.rfind("/dev/", 0) == 0)
        tag = tag.substr(5);
    for (char& c : tag) {
        if (c == '/' || c == ' ')
            c = '-';
    }
    while (!tag.empty() && (tag[0] == '-' || tag[0] == '.'))
        tag.erase(0, 1);
    return tag.empty() ? "radio" : tag;
}

// Labels are in target order, so index i names the same radio in the targets, the fleet and the
// progress lines.
std::vector<std::string> Labels(const std::vector<FleetTarget>& targets) {
    std::vector<std::string> labels;
    for (const FleetTarget& target : targets)
        labels.push_back(target.Where());
    return labels;
}

} // namespace

// On failure ReserveNewFile's empty result becomes "", which callers test for, with `error` filled
// in.
std::string NumberedDataPath(const std::string& dir, const std::string& stem, std::string& error) {
    return ReserveNewFile(dir, stem, ".dat", &error).value_or(std::string());
}

int RunFleetWrite(CCliSession& session, const CCommandLine& args, CDataFile& file, bool factory,
                  const std::optional<std::string>& backupDir) {
    // The log path is checked first, before any radio is touched.
    const std::optional<std::string> logPath = args.Value("--log");
    if (logPath) {
        if (int status = CheckLogPath(session, *logPath); status != kExitOk)
            return status;
    }
    CRadioLink link(session);
    if (int status = link.ConfigureFleet(args); status != kExitOk)
        return status;
    const std::vector<FleetTarget>& targets = link.FleetTargets();
    const int model = file.ModelIndex();
    const bool verify = args.Has("--verify");
    // Backup and verify reads start from this blank image of the file's model.
    CDataFile fresh; // a new document of the model: what a read starts from
    if (int status = fresh.CreateNew(session, model); status != kExitOk)
        return status;

    // The document is prepared once, before its image is handed to the fleet, so every radio is
    // given the same image.
    PrepareDocumentForWrite(file.Doc(), TodayLocalDate());
    // Steps run in this order for each radio: Backup only with a backup folder, Write always,
    // Verify only with --verify.
    std::vector<FleetStep> steps;
    if (backupDir)
        steps.push_back(FleetStep::Backup);
    steps.push_back(FleetStep::Write);
    if (verify)
        steps.push_back(FleetStep::Verify);
    CFleetTransfer fleet(steps, file.Doc().RadioImage(), factory);
    // Radios are added in target order, so fleet index equals target index here and backups[radio]
    // lines up with targets.
    for (const FleetTarget& target : targets)
        fleet.AddRadio(target.mapped, model, fresh.Doc().RadioImage());

    const std::string modelName = file.DisplayModel();
    std::vector<std::string> backups(targets.size());
    // Saves a read image as a new document named by model and local time in the backup folder and
    // records its path for that radio. A non-empty return is the text saying why no backup was
    // kept; a file that was reserved but not saved is unlinked so no empty file stays behind.
    const CFleetTransfer::ImageHandler keepBackup = [&](std::size_t radio, FleetStep,
                                                        const Image& image) -> std::string {
        CDataFile backup;
        if (backup.CreateNew(session, model) != kExitOk)
            return "no backup made";
        TakeReadImage(backup.Doc(), image);
        std::string error;
        const std::string path =
            NumberedDataPath(*backupDir, modelName + "-" + LocalTimeText("%Y%m%d-%H%M%S"), error);
        if (path.empty())
            return "no backup made (" + error + "); the radio was not changed";
        if (backup.Save(session, path) != kExitOk) {
            ::unlink(path.c_str());
            return "the backup " + path + " could not be saved; the radio was not changed";
        }
        backups[radio] = path;
        return "";
    };
    // Returns once every radio has ended or been cancelled.
    const bool interrupted = RunToEnd(session, fleet, Labels(targets), keepBackup);

    std::vector<RadioReport> reports;
    std::vector<std::vector<std::string>> rows;
    // One timestamp is used for all rows of this run.
    const std::string time = LocalTimeText("%Y-%m-%d %H:%M:%S");
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const FleetRadioState& state = fleet.State(i);
        RadioReport report = WriteReport(state, targets[i], verify);
        report.backup = backups[i];
        // Result lines go to stdout, one per target in target order; progress went to stderr.
        std::printf("%s: %s; identification %s%s\n", targets[i].Where().c_str(),
                    report.result.c_str(), IdentText(state).c_str(),
                    report.backup.empty() ? "" : ("; backup " + report.backup).c_str());
        // Columns follow the header in AppendLog; port is empty for a device without a port
        // number, and identification is empty when none was received.
        rows.push_back({time, targets[i].port != 0 ? PortName(targets[i].port) : std::string(),
                        targets[i].device, std::to_string(model) + " " + modelName,
                        state.identificationLength > 0 ? IdentText(state) : "", report.result,
                        report.backup, report.verify});
        reports.push_back(std::move(report));
    }
    // Flushed before FleetStatus, so the result lines are out before any status message.
    std::fflush(stdout);
    int status = FleetStatus(session, reports, targets, interrupted);
    // The log is written even after failures or a cancel; a log failure raises the status only
    // when it was 0, so 3 or 4 is kept.
    if (logPath) {
        const std::string failure = AppendLog(*logPath, rows);
        if (!failure.empty()) {
            session.Fail(kExitBadInput, "the log was not written: " + failure);
            if (status == kExitOk)
                status = kExitBadInput;
        }
    }
    return status;
}

int RunFleetRead(CCliSession& session, const CCommandLine& args, bool factory) {
    // Reading several radios needs an existing folder; each radio gets its own numbered file
    // there.
    const std::string dir = *args.Value("-o");
    if (!IsDirectory(dir))
        return session.Fail(kExitBadInput,
                            dir + ": not a folder; reading several radios needs -o DIR");
    // -1 means no --model was given, and each radio is detected below.
    int model = -1;
    if (args.Has("--model")) {
        if (int status = ModelOption(session, args, model); status != kExitOk)
            return status;
    }
    CRadioLink link(session);
    if (int status = link.ConfigureFleet(args); status != kExitOk)
        return status;
    const std::vector<FleetTarget>& targets = link.FleetTargets();

    // Without --model every radio says what it is first (one after another: a second each).
    std::vector<int> models(targets.size(), model);
    std::vector<RadioReport> reports(targets.size());
    // Detection runs one port after another before the fleet starts; a radio not found keeps model
    // -1 with a failure text and is left out of the fleet.
    if (model < 0) {
        CInterruptGuard interrupt;
        for (std::size_t i = 0; i < targets.size() && !CInterruptGuard::Interrupted(); ++i) {
            CSerial port;
            DetectRequest request;
            request.preferredModel = session.App().ModelIndex();
            request.portNumber = targets[i].mapped;
            const DetectResult found = DetectRadio(port, request);
            if (found.outcome == DetectOutcome::Found) {
                models[i] = found.modelIndex;
            } else if (found.outcome == DetectOutcome::UnknownRadio) {
                reports[i].result = "failed: its identification " + IdentificationText(found) +
                                    " matches no known model";
            } else if (found.outcome == DetectOutcome::PortError) {
                reports[i].result = "failed: the port cannot be opened: " +
                                    PortErrorText(port.LastError(), targets[i].device);
            } else {
                reports[i].result = "failed: no radio answered";
            }
        }
        // A Ctrl+C during detection ends the command before any read starts.
        if (CInterruptGuard::Interrupted())
            return session.Fail(kExitCancelled, "cancelled; nothing was read");
    }

    // The fleet holds only radios with a model, so fleet and target indices can differ; e.g.
    // targets 0 and 2 detected give radioOf {0, 2}, and fleet radio 1 is target 2.
    std::vector<std::size_t> radioOf; // fleet index -> target index
    std::vector<std::unique_ptr<CDataFile>> fresh(targets.size());
    // A read needs no source image, hence the empty Image.
    CFleetTransfer fleet({FleetStep::Read}, Image{}, factory);
    for (std::size_t i = 0; i < targets.size(); ++i) {
        if (models[i] < 0)
            continue;
        // One blank document per radio, kept in `fresh` until the handler fills it with the read
        // image; a failure here ends the command before any read.
        fresh[i] = std::make_unique<CDataFile>();
        if (int status = fresh[i]->CreateNew(session, models[i]); status != kExitOk)
            return status;
        fleet.AddRadio(targets[i].mapped, models[i], fresh[i]->Doc().RadioImage());
        radioOf.push_back(i);
    }
    std::vector<std::string> labels;
    for (std::size_t index : radioOf)
        labels.push_back(targets[index].Where());
    // Names the file by display model and RadioTag, e.g. "<model>-pts-3.dat", numbered further
    // when taken; the path stored in reports[i].backup is what the success line shows.
    const CFleetTransfer::ImageHandler save = [&](std::size_t radio, FleetStep,
                                                  const Image& image) -> std::string {
        const std::size_t i = radioOf[radio];
        CDataFile& file = *fresh[i];
        TakeReadImage(file.Doc(), image);
        std::string error;
        const std::string path =
            NumberedDataPath(dir, file.DisplayModel() + "-" + RadioTag(targets[i]), error);
        if (path.empty())
            return error;
        if (file.Save(session, path) != kExitOk) {
            ::unlink(path.c_str());
            return path + " could not be saved";
        }
        reports[i].backup = path;
        return "";
    };
    const bool interrupted = RunToEnd(session, fleet, labels, save);

    // Only fleet radios are described here; radios that failed detection keep their text and count
    // as failures in FleetStatus.
    for (std::size_t radio = 0; radio < radioOf.size(); ++radio) {
        const std::size_t i = radioOf[radio];
        const FleetRadioState& state = fleet.State(radio);
        RadioReport& report = reports[i];
        if (state.outcome == FleetOutcome::Succeeded) {
            report.ok = true;
            report.result = "read into " + report.backup;
        } else if (state.outcome == FleetOutcome::Cancelled) {
            report.cancelled = true;
            report.result = "cancelled; nothing saved";
        } else {
            report.result = "failed: " + FailureReason(state, targets[i]);
        }
        report.result += "; identification " + IdentText(state);
    }
    for (std::size_t i = 0; i < targets.size(); ++i)
        std::printf("%s: %s\n", targets[i].Where().c_str(), reports[i].result.c_str());
    std::fflush(stdout);
    return FleetStatus(session, reports, targets, interrupted);
}

} // namespace torvak::cli
