/*
 * Saves a radio's alignment block as a new text file under the user's data folder, named after the
 * radio and the local time. RadioIdentity supplies the name part; SaveAlignmentBackup creates the
 * folder, renders the text once with AlignmentFileText and tries numbered names through
 * CreateNewFile until one is created, so an existing file is never opened for writing.
 */
#include "testmode/alignment_backup.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "app/program_dir.h"
#include "testmode/alignment_file.h"

namespace torvak {

namespace {

constexpr std::size_t kMaxNameChars = 60;
constexpr int kMaxNumberedNames = 1000;

// Returns from `start` up to but not including the next CR or LF, or to the end of the text when
// there is none.
std::string Line(const std::string& text, std::size_t start) {
    const std::size_t end = text.find_first_of("\r\n", start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Strips spaces and tabs at both ends; an all-blank text becomes empty.
std::string Trimmed(std::string text) {
    const char* blanks = " \t";
    text.erase(0, text.find_first_not_of(blanks) == std::string::npos
                      ? text.size()
                      : text.find_first_not_of(blanks));
    text.erase(text.find_last_not_of(blanks) + 1);
    return text;
}

/// Letters, digits, '.', '-' kept; runs of anything else become one '_'.
std::string FileNamePart(const std::string& identity) {
    std::string name;
    // Characters that are not kept add nothing while `name` is still empty, so the name never
    // starts with '_'; "SN 12/34" becomes "SN_12_34".
    for (unsigned char c : identity) {
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                          (c >= '0' && c <= '9') || c == '.' || c == '-';
        if (keep)
            name += static_cast<char>(c);
        else if (!name.empty() && name.back() != '_')
            name += '_';
        if (name.size() >= kMaxNameChars)
            break;
    }
    // A name never ends in '_' or '.' nor starts with '.', and an identity with no usable
    // character gives "radio".
    while (!name.empty() && (name.back() == '_' || name.back() == '.'))
        name.pop_back();
    while (!name.empty() && name.front() == '.')
        name.erase(0, 1);
    return name.empty() ? "radio" : name;
}

std::string TimeText(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

/// Creates `path` only when it does not exist yet and writes `text` into it. False with
/// `exists` set when the name is taken.
bool CreateNewFile(const std::string& path, const std::string& text, bool& exists,
                   std::string* error) {
    exists = false;
    // O_EXCL makes the open fail with EEXIST when the path exists, which is how the caller tells a
    // taken name from another failure.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        exists = errno == EEXIST;
        if (error != nullptr)
            *error = path + ": " + std::strerror(errno);
        return false;
    }
    std::size_t done = 0;
    bool ok = true;
    while (ok && done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        // An interrupted write is retried; a write of zero bytes counts as a failure so the loop
        // cannot spin.
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            done += static_cast<std::size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    // The errno of a failed write or fsync is kept before close can change it; EIO is reported
    // when it is zero.
    const int savedErrno = errno;
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        ::unlink(path.c_str()); // a half-written backup is worse than none
        if (error != nullptr)
            *error = path + ": " + std::strerror(savedErrno != 0 ? savedErrno : EIO);
    }
    return ok;
}

} // namespace

std::string AlignmentBackupFolder() {
    return UserDataDir() + "/alignment-backups";
}

std::string RadioIdentity(const std::string& infoText, const std::string& serialNumber) {
    if (!serialNumber.empty())
        return "SN " + serialNumber;
    std::string line;
    // The firmware line starts at the "FW:" marker itself, so any text before the marker on that
    // line is left out.
    if (const std::size_t firmware = infoText.find("FW:"); firmware != std::string::npos)
        line = Trimmed(Line(infoText, firmware));
    else
        line = Trimmed(Line(infoText, 0));
    return line.empty() ? "unknown radio" : line;
}

std::optional<std::string> SaveAlignmentBackup(const std::string& folder,
                                               const TestModeBlock& block,
                                               const std::string& identity, std::time_t when,
                                               std::string* error) {
    std::error_code code;
    std::filesystem::create_directories(folder, code);
    if (code) {
        if (error != nullptr)
            *error = folder + ": " + code.message();
        return std::nullopt;
    }
    const std::string text = AlignmentFileText(block, identity);
    // Names run stem.ini, stem-2.ini up to stem-1000.ini. A failure other than a taken name stops
    // at once with `error` from CreateNewFile. When every name is taken, `error` holds the last
    // "exists" message.
    const std::string stem = folder + "/" + FileNamePart(identity) + "_" + TimeText(when);
    for (int number = 1; number <= kMaxNumberedNames; ++number) {
        const std::string path =
            stem + (number == 1 ? std::string() : "-" + std::to_string(number)) + ".ini";
        bool exists = false;
        if (CreateNewFile(path, text, exists, error))
            return path;
        if (!exists)
            return std::nullopt;
    }
    return std::nullopt;
}

} // namespace torvak
