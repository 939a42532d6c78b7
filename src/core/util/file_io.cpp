#include "util/file_io.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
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

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace torvak
