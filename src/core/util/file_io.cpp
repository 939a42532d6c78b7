#include "util/file_io.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace torvak {

namespace {

/// Closes a descriptor when the scope ends.
class CFdGuard {
public:
    explicit CFdGuard(int fd) : m_fd(fd) {}
    ~CFdGuard() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    CFdGuard(const CFdGuard&) = delete;
    CFdGuard& operator=(const CFdGuard&) = delete;
    int Get() const { return m_fd; }
    /// Closes now and reports whether the close succeeded.
    bool Close() {
        int fd = m_fd;
        m_fd = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int m_fd;
};

void SetError(std::string* error, const std::string& what) {
    if (error)
        *error = what + ": " + std::strerror(errno);
}

std::optional<Bytes> ReadUpTo(const std::string& path, std::size_t maxBytes) {
    // Non-blocking, so that a FIFO is refused at once instead of waiting for a writer; for a
    // regular file the flag changes nothing.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    CFdGuard guard(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;

    Bytes data;
    std::size_t expected = static_cast<std::size_t>(st.st_size);
    data.reserve(expected < maxBytes ? expected : maxBytes);
    std::uint8_t buffer[65536];
    while (data.size() < maxBytes) {
        std::size_t want = maxBytes - data.size();
        if (want > sizeof buffer)
            want = sizeof buffer;
        ssize_t got = ::read(fd, buffer, want);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        if (got == 0)
            break;
        data.insert(data.end(), buffer, buffer + got);
    }
    return data;
}

std::string DirectoryOf(const std::string& path) {
    std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        ssize_t done = ::write(fd, data, size);
        if (done < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += done;
        size -= static_cast<std::size_t>(done);
    }
    return true;
}

/// The file a symbolic link finally points to, so that a save replaces that file and the link
/// stays a link; any other path unchanged.
std::string FollowLinks(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return path;
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr)
        return path;
    std::string target(resolved);
    std::free(resolved);
    return target;
}

/// True for the name of a temporary file this writer makes: "." NAME ".tmp" and the six
/// characters mkstemp fills in.
bool IsTemporaryName(const char* name) {
    const std::size_t length = std::strlen(name);
    constexpr std::size_t kSuffix = 10; // ".tmp" + six characters
    if (length < 2 + kSuffix || name[0] != '.')
        return false;
    const char* suffix = name + length - kSuffix;
    if (std::strncmp(suffix, ".tmp", 4) != 0)
        return false;
    for (const char* c = suffix + 4; *c != '\0'; ++c) {
        const bool alnum =
            (*c >= '0' && *c <= '9') || (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z');
        if (!alnum)
            return false;
    }
    return true;
}

/// Removes the temporary files that saves into `dir` killed half way left behind: regular files
/// of this user named like ours and untouched for more than kStaleTemporarySeconds, so a save
/// running now in another process keeps its own.
void RemoveStaleTemporaries(const std::string& dir) {
    DIR* folder = ::opendir(dir.c_str());
    if (folder == nullptr)
        return;
    const int dirFd = ::dirfd(folder);
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(folder)) {
        if (!IsTemporaryName(entry->d_name))
            continue;
        struct stat st {};
        if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() ||
            now - st.st_mtime <= kStaleTemporarySeconds)
            continue;
        ::unlinkat(dirFd, entry->d_name, 0);
    }
    ::closedir(folder);
}

/// True when the character device is a terminal, found without opening it (opening some
/// devices has effects of its own): the kernel lists the device numbers of its terminal drivers.
bool IsTerminalDevice(dev_t device) {
    if (FILE* drivers = std::fopen("/proc/tty/drivers", "re")) {
        char line[256];
        bool found = false;
        while (!found && std::fgets(line, sizeof line, drivers)) {
            unsigned driverMajor = 0;
            unsigned first = 0;
            unsigned last = 0;
            // name, device path, major, minor or minor range, type
            const int fields = std::sscanf(line, "%*s %*s %u %u-%u", &driverMajor, &first, &last);
            if (fields < 2)
                continue;
            if (fields == 2)
                last = first;
            found = driverMajor == major(device) && minor(device) >= first && minor(device) <= last;
        }
        std::fclose(drivers);
        if (found)
            return true;
    }
    // The terminal this program runs on is one in any case.
    for (int fd = 0; fd <= 2; ++fd) {
        struct stat st {};
        if (::isatty(fd) && ::fstat(fd, &st) == 0 && st.st_rdev == device)
            return true;
    }
    return false;
}

OutputKind KindOf(const struct stat& st) {
    if (S_ISREG(st.st_mode))
        return OutputKind::RegularFile;
    if (S_ISDIR(st.st_mode))
        return OutputKind::Folder;
    if (S_ISFIFO(st.st_mode) || (S_ISCHR(st.st_mode) && IsTerminalDevice(st.st_rdev)))
        return OutputKind::Stream;
    return OutputKind::Other;
}

bool WriteBytesAtomic(const std::string& requestedPath, const std::uint8_t* data, std::size_t size,
                      std::string* error) {
    const std::string path = FollowLinks(requestedPath);
    std::string::size_type slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string dir = DirectoryOf(path);
    std::string tempPath = (dir == "/" ? std::string() : dir) + "/." + name + ".tmpXXXXXX";
    if (slash == std::string::npos)
        tempPath = "." + name + ".tmpXXXXXX";

    // Keep the permissions of an existing target; a new file gets the usual 0666 & ~umask.
    mode_t mode = 0;
    bool keepMode = false;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            errno = EISDIR;
            SetError(error, "cannot write " + path);
            return false;
        }
        // A rename would put a file where a device, a FIFO or a socket was: never.
        if (!S_ISREG(st.st_mode)) {
            if (error)
                *error = "cannot write " + path + ": " + RefusedOutputReason(KindOf(st), false);
            return false;
        }
        // A file marked read-only stays as it is, although the folder would let a rename
        // replace it.
        if ((st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0) {
            errno = EACCES;
            SetError(error, "cannot write " + path);
            return false;
        }
        mode = st.st_mode & 07777;
        keepMode = true;
    }

    RemoveStaleTemporaries(dir);
    std::vector<char> templ(tempPath.begin(), tempPath.end());
    templ.push_back('\0');
    int fd = ::mkstemp(templ.data());
    if (fd < 0) {
        SetError(error, "cannot create a temporary file beside " + path);
        return false;
    }
    std::string actualTemp(templ.data());
    CFdGuard guard(fd);

    auto fail = [&](const std::string& what) {
        SetError(error, what);
        int savedErrno = errno;
        guard.Close();
        ::unlink(actualTemp.c_str());
        errno = savedErrno;
        return false;
    };

    if (!keepMode) {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(fd, mode) != 0)
        return fail("cannot set permissions of " + actualTemp);
    if (!WriteAll(fd, data, size))
        return fail("cannot write " + actualTemp);
    if (::fsync(fd) != 0)
        return fail("cannot flush " + actualTemp);
    if (!guard.Close()) {
        SetError(error, "cannot close " + actualTemp);
        ::unlink(actualTemp.c_str());
        return false;
    }
    if (::rename(actualTemp.c_str(), path.c_str()) != 0) {
        SetError(error, "cannot replace " + path);
        ::unlink(actualTemp.c_str());
        return false;
    }
    // Make the rename itself durable.
    int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

/// Writes to a terminal or a FIFO in place; a FIFO waits for its reader, as a shell's
/// redirection does.
bool WriteStream(const std::string& path, const std::string& data, std::string* error) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.data());
    if (path == "-") {
        if (!WriteAll(STDOUT_FILENO, bytes, data.size())) {
            SetError(error, "cannot write to standard output");
            return false;
        }
        return true;
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        SetError(error, "cannot open " + path);
        return false;
    }
    CFdGuard guard(fd);
    // What was opened must still be a stream (the path may have changed since it was looked at).
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !(S_ISFIFO(st.st_mode) || ::isatty(fd))) {
        if (error)
            *error = "cannot write " + path + ": " + RefusedOutputReason(OutputKind::Other, true);
        return false;
    }
    if (!WriteAll(fd, bytes, data.size())) {
        SetError(error, "cannot write " + path);
        return false;
    }
    if (!guard.Close()) {
        SetError(error, "cannot close " + path);
        return false;
    }
    return true;
}

} // namespace

std::optional<Bytes> ReadWholeFile(const std::string& path) {
    return ReadUpTo(path, static_cast<std::size_t>(-1));
}

std::optional<Bytes> ReadFilePrefix(const std::string& path, std::size_t maxBytes) {
    return ReadUpTo(path, maxBytes);
}

bool WriteFileAtomic(const std::string& path, const Bytes& data, std::string* error) {
    return WriteBytesAtomic(path, data.data(), data.size(), error);
}

bool WriteFileAtomic(const std::string& path, const std::string& data, std::string* error) {
    return WriteBytesAtomic(path, reinterpret_cast<const std::uint8_t*>(data.data()), data.size(),
                            error);
}

OutputKind ClassifyOutput(const std::string& path) {
    if (path == "-")
        return OutputKind::Stream;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return OutputKind::NewFile;
    return KindOf(st);
}

std::string RefusedOutputReason(OutputKind kind, bool textOutput) {
    switch (kind) {
    case OutputKind::NewFile:
    case OutputKind::RegularFile:
        return "";
    case OutputKind::Stream:
        return textOutput ? "" : "is a terminal or a pipe, not a regular file; give a file name";
    case OutputKind::Folder:
        return "is a folder; give a file name";
    case OutputKind::Other:
        break;
    }
    return "is not a regular file (a device or a socket); it is never replaced";
}

bool WriteTextOutput(const std::string& path, const std::string& data, std::string* error) {
    const OutputKind kind = ClassifyOutput(path);
    if (kind == OutputKind::Stream)
        return WriteStream(path, data, error);
    if (std::string reason = RefusedOutputReason(kind, true); !reason.empty()) {
        if (error)
            *error = "cannot write " + path + ": " + reason;
        return false;
    }
    return WriteFileAtomic(path, data, error);
}

std::optional<std::string> ReserveNewFile(const std::string& folder, const std::string& stem,
                                          const std::string& extension, std::string* error) {
    std::error_code code;
    std::filesystem::create_directories(folder, code);
    if (code) {
        if (error != nullptr)
            *error = folder + ": " + code.message();
        return std::nullopt;
    }
    std::string base = folder;
    if (!base.empty() && base.back() != '/')
        base += '/';
    base += stem;
    constexpr int kMostCopies = 10000;
    for (int n = 1; n <= kMostCopies; ++n) {
        const std::string path =
            base + (n == 1 ? std::string() : "-" + std::to_string(n)) + extension;
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        if (errno != EEXIST) {
            if (error != nullptr)
                *error = path + ": " + std::strerror(errno);
            return std::nullopt;
        }
    }
    if (error != nullptr)
        *error = base + extension + ": too many files of that name";
    return std::nullopt;
}

std::string FileNamePart(const std::string& text) {
    std::string part;
    for (const char c : text) {
        const bool safe = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                          (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
        part += safe ? c : '_';
    }
    return part;
}

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace torvak
