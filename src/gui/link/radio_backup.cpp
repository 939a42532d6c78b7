/*
 * Saves a radio's read image as a new backup data file. KeepRadioBackup builds a separate document
 * of the radio's model, loads the image into it and writes it to a file name reserved in the
 * backup folder. The name joins the display model, an identification tag and the local time, and
 * ReserveNewFile picks the final name. The result is an empty string on success, otherwise the
 * sentence shown to the user.
 */
#include "link/radio_backup.h"

#include <QDateTime>

#include <cstdio>
#include <unistd.h>

#include "app/program_app.h"
#include "app/program_dir.h"
#include "link/fleet_transfer.h"
#include "link/transfer_steps.h"
#include "radio/program_doc.h"
#include "text/dialog_texts.h"
#include "util/file_io.h"

namespace torvak {

namespace {

/// The identification as a file name part: the 8 KB family's text, the 1 KB family's digits.
std::string IdentificationTag(const FleetRadioState& state) {
    std::string tag;
    for (int i = 0; i < state.identificationLength; ++i) {
        const std::uint8_t byte = state.identification[static_cast<std::size_t>(i)];
        // Large models keep printable ASCII bytes, and the first byte outside 0x20 to 0x7E ends
        // the tag, so any bytes after it are ignored.
        if (IsLargeModel(state.modelIndex)) {
            if (byte < 0x20 || byte > 0x7E) {
                break;
            }
            tag += static_cast<char>(byte);
        } else {
            // Other models turn each byte into two uppercase hex digits; for example, bytes 0x01
            // 0xA2 give "01A2".
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02X", byte);
            tag += hex;
        }
    }
    // The tag still passes through FileNamePart, so even the printable text is made fit for a file
    // name.
    return FileNamePart(tag);
}

} // namespace

QString RadioBackupFolder() {
    return Q(UserDataDir() + "/backups");
}

std::string KeepRadioBackup(CProgramApp& app, const FleetRadioState& radio, const Image& image,
                            QString& path) {
    CProgramDoc backup(app.State().ProgramDir(), radio.modelIndex, app.Language());
    backup.SetUserDir(app.State().UserDir());
    backup.InitNewImage(nullptr);
    TakeReadImage(backup, image);
    std::string stem = FileNamePart(app.State().DisplayModel());
    if (const std::string tag = IdentificationTag(radio); !tag.empty()) {
        stem += "-" + tag;
    }
    stem += "-" + S(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    std::string error;
    const std::optional<std::string> reserved =
        ReserveNewFile(S(RadioBackupFolder()), stem, ".dat", &error);
    if (!reserved) {
        return "no backup could be made (" + error + "); the radio was not changed";
    }
    // unlink removes whatever the failed write left at the reserved name, so no unusable file is
    // left looking like a backup.
    if (!backup.WriteDataFile(*reserved).ok) {
        ::unlink(reserved->c_str());
        return "the backup " + *reserved + " could not be saved; the radio was not changed";
    }
    // path is set only on success; on failure it keeps whatever the caller passed in.
    path = Q(*reserved);
    return std::string();
}

} // namespace torvak
