/*
 * Exercises whole and prefix reads, existence checks, atomic replacement by WriteFileAtomic,
 * classification of output paths, and WriteTextOutput. WriteTextOutput writes streams in place and
 * files atomically. Each test works in its own CTempDir and inspects the folder afterwards, so
 * counts from CountEntries show whether a temporary was left behind. FIFOs, sockets from
 * BindSocket, a pseudo-terminal from CPtyPair and, when creation succeeds, a device node serve as
 * targets that must not be replaced by a regular file.
 */
#include "util/file_io.h"

#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

#include "pty_pair.h"
#include "temp_dir.h"

namespace torvak {
namespace {

using test::CTempDir;

// Counts every entry, hidden ones included, so a temporary left beside a target changes the
// number.
std::size_t CountEntries(const std::string& dir) {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir))
        ++count;
    return count;
}

TEST(FileIo, ReadsWholeFileAndPrefix) {
    CTempDir dir;
    // The explicit length keeps the embedded NUL, which construction from the pointer alone would
    // stop at.
    std::string bytes("ab\0cd\xff", 6);
    dir.Write("f.bin", bytes);

    auto whole = ReadWholeFile(dir.File("f.bin"));
    ASSERT_TRUE(whole.has_value());
    EXPECT_EQ(std::string(whole->begin(), whole->end()), bytes);

    struct Case {
        std::size_t max;
        std::size_t expected;
    } cases[] = {{0, 0}, {3, 3}, {6, 6}, {100, 6}};
    // A limit of 0 still yields an empty buffer rather than no value, and a limit past the end
    // yields all six bytes.
    for (const auto& c : cases) {
        auto prefix = ReadFilePrefix(dir.File("f.bin"), c.max);
        ASSERT_TRUE(prefix.has_value());
        EXPECT_EQ(prefix->size(), c.expected) << "max " << c.max;
    }
}

TEST(FileIo, ReadFailsForMissingFilesAndFolders) {
    CTempDir dir;
    EXPECT_FALSE(ReadWholeFile(dir.File("missing")).has_value());
    EXPECT_FALSE(ReadWholeFile(dir.Path()).has_value());
    EXPECT_FALSE(ReadFilePrefix(dir.Path(), 10).has_value());
    // A FIFO nobody writes to is refused at once rather than waited on.
    ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
    EXPECT_FALSE(ReadWholeFile(dir.File("fifo")).has_value());
    EXPECT_FALSE(ReadFilePrefix(dir.File("fifo"), 48).has_value());
    EXPECT_FALSE(FileExists(dir.File("missing")));
    // A folder does not count as an existing file.
    EXPECT_FALSE(FileExists(dir.Path()));
    dir.Write("there", "x");
    EXPECT_TRUE(FileExists(dir.File("there")));
}

TEST(FileIo, AtomicWriteReplacesAndLeavesNoTemporary) {
    CTempDir dir;
    dir.Write("t.txt", "old content");
    ::chmod(dir.File("t.txt").c_str(), 0640);
    // The 0640 set above must survive the replacement. A single entry afterwards shows the
    // temporary took the target's place instead of staying beside it.
    ASSERT_TRUE(WriteFileAtomic(dir.File("t.txt"), std::string("new")));
    EXPECT_EQ(dir.Read("t.txt"), "new");
    EXPECT_EQ(CountEntries(dir.Path()), 1u);
    struct stat st {};
    ASSERT_EQ(::stat(dir.File("t.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "permissions of the replaced file are kept";

    Bytes raw = {0, 1, 2, 0xFF};
    // The byte-vector overload also creates a file that did not exist.
    ASSERT_TRUE(WriteFileAtomic(dir.File("new.bin"), raw));
    EXPECT_EQ(dir.Read("new.bin"), std::string("\0\1\2\xff", 4));
}

TEST(FileIo, AtomicWriteThroughASymbolicLinkKeepsTheLink) {
    CTempDir dir;
    dir.Write("real.xml", "old");
    ASSERT_EQ(::symlink("real.xml", dir.File("link.xml").c_str()), 0);
    // The file the link points to is rewritten, and the link itself is not swapped for a regular
    // file.
    ASSERT_TRUE(WriteFileAtomic(dir.File("link.xml"), std::string("new")));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link.xml")));
    EXPECT_EQ(dir.Read("real.xml"), "new");
}

TEST(FileIo, AtomicWriteFailureKeepsTarget) {
    CTempDir dir;
    std::string error;
    // No such folder.
    EXPECT_FALSE(WriteFileAtomic(dir.File("nope/t.txt"), std::string("x"), &error));
    EXPECT_FALSE(error.empty());
    // The target is a folder.
    std::filesystem::create_directory(dir.File("sub"));
    EXPECT_FALSE(WriteFileAtomic(dir.File("sub"), std::string("x")));
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("sub")));
    // A read-only file is not replaced, although the folder is writable.
    dir.Write("ro.xml", "keep");
    ::chmod(dir.File("ro.xml").c_str(), 0444);
    error.clear();
    // Mode 0444 makes the save fail even though a rename inside the writable folder would work.
    // The two remaining entries are sub and ro.xml.
    EXPECT_FALSE(WriteFileAtomic(dir.File("ro.xml"), std::string("x"), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(dir.Read("ro.xml"), "keep");
    EXPECT_EQ(CountEntries(dir.Path()), 2u) << "no temporary file left";
}

TEST(FileIo, FailureInTheMiddleOfWritingKeepsOldFileAndRemovesTemporary) {
    CTempDir dir;
    dir.Write("t.txt", "precious");
    // A file size limit makes write() fail with EFBIG half way (works as root too).
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // SIGXFSZ's default action ends the process once a write passes the limit. With the signal
    // ignored, the write fails with EFBIG instead.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string error;
    // The limit and handler are restored right after this one call, before any assertion could
    // return early and leave them set for later tests.
    bool ok = WriteFileAtomic(dir.File("t.txt"), std::string(100000, 'z'), &error);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(ok);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(dir.Read("t.txt"), "precious");
    EXPECT_EQ(CountEntries(dir.Path()), 1u) << "temporary file removed";
}

/// Binds a Unix socket at `path`; the descriptor, or -1.
int BindSocket(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path must also hold the terminating NUL, hence >=. The zeroed address supplies that NUL,
    // since copy writes none.
    if (fd < 0 || path.size() >= sizeof address.sun_path)
        return -1;
    path.copy(address.sun_path, path.size());
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

TEST(FileIo, TargetsThatAreNotRegularFilesAreNeverReplaced) {
    CTempDir dir;
    ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
    ASSERT_EQ(::symlink(dir.File("fifo").c_str(), dir.File("to-fifo").c_str()), 0);
    const int socketFd = BindSocket(dir.File("sock"));
    ASSERT_GE(socketFd, 0);
    std::vector<std::string> names = {"fifo", "to-fifo", "sock"};
    // A device node of our own (a copy of /dev/null's numbers), never the system's.
    if (::mknod(dir.File("null").c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0) {
        // mknod usually needs privileges, so the device node and its link are tested only when
        // creation succeeded.
        names.push_back("null");
        ASSERT_EQ(::symlink(dir.File("null").c_str(), dir.File("to-null").c_str()), 0);
        names.push_back("to-null");
    }
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        struct stat before {};
        // stat follows links, so for to-fifo and to-null the node behind the link is compared. An
        // unchanged inode and type show nothing was replaced.
        ASSERT_EQ(::stat(dir.File(name).c_str(), &before), 0);
        std::string error;
        EXPECT_FALSE(WriteFileAtomic(dir.File(name), std::string("data"), &error));
        EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
        struct stat after {};
        ASSERT_EQ(::stat(dir.File(name).c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode & S_IFMT, before.st_mode & S_IFMT);
    }
    ::close(socketFd);
    // Each name is one entry, so any extra entry would be a temporary.
    EXPECT_EQ(CountEntries(dir.Path()), names.size()) << "no temporary file left";
}

TEST(FileIo, OutputsAreClassifiedWithoutOpeningThem) {
    CTempDir dir;
    dir.Write("file", "x");
    ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
    ASSERT_EQ(::symlink(dir.File("file").c_str(), dir.File("to-file").c_str()), 0);
    std::filesystem::create_directory(dir.File("sub"));
    const int socketFd = BindSocket(dir.File("sock"));
    test::CPtyPair pty;
    ASSERT_TRUE(pty.Valid());
    const struct {
        std::string path;
        OutputKind kind;
    } cases[] = {
        {"-", OutputKind::Stream},
        {dir.File("missing"), OutputKind::NewFile},
        {dir.File("file"), OutputKind::RegularFile},
        {dir.File("to-file"), OutputKind::RegularFile},
        {dir.File("fifo"), OutputKind::Stream},
        {pty.Device(), OutputKind::Stream},
        {dir.File("sub"), OutputKind::Folder},
        {dir.File("sock"), OutputKind::Other},
        {"/dev/null", OutputKind::Other},
    };
    // Links are judged by their target. A FIFO, a terminal and the name - count as streams, while
    // /dev/null and a socket are Other. A missing path is a NewFile.
    for (const auto& c : cases)
        EXPECT_EQ(ClassifyOutput(c.path), c.kind) << c.path;
    ::close(socketFd);
    // The second argument decides whether a stream is acceptable: true gives no reason, false a
    // non-empty one.
    EXPECT_EQ(RefusedOutputReason(OutputKind::Stream, true), "");
    EXPECT_NE(RefusedOutputReason(OutputKind::Stream, false), "");
}

TEST(FileIo, TextOutputsGoToStreamsInPlace) {
    CTempDir dir;
    // A FIFO: written in place for the program reading it, and still a FIFO afterwards.
    ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
    std::string received;
    // Opening a FIFO for reading blocks until a writer opens it, so the reader runs on its own
    // thread. It reads until end of file, which arrives when the writer closes its end. join makes
    // received complete before the comparison.
    std::thread reader([&] {
        const int fd = ::open(dir.File("fifo").c_str(), O_RDONLY);
        char buffer[256];
        ssize_t got = 0;
        while (fd >= 0 && (got = ::read(fd, buffer, sizeof buffer)) > 0)
            received.append(buffer, static_cast<std::size_t>(got));
        ::close(fd);
    });
    std::string error;
    EXPECT_TRUE(WriteTextOutput(dir.File("fifo"), "a,b\n1,2\n", &error)) << error;
    reader.join();
    EXPECT_EQ(received, "a,b\n1,2\n");
    // The FIFO is still a FIFO, so it was written in place, not replaced.
    EXPECT_EQ(ClassifyOutput(dir.File("fifo")), OutputKind::Stream);

    // A terminal.
    test::CPtyPair pty;
    ASSERT_TRUE(pty.Valid());
    EXPECT_TRUE(WriteTextOutput(pty.Device(), "hello", &error)) << error;
    const std::vector<std::uint8_t> seen = pty.Receive(1000);
    EXPECT_EQ(std::string(seen.begin(), seen.end()), "hello");

    // Files are written atomically, folders and other nodes refused.
    EXPECT_TRUE(WriteTextOutput(dir.File("out.csv"), "x", &error)) << error;
    EXPECT_EQ(dir.Read("out.csv"), "x");
    std::filesystem::create_directory(dir.File("sub"));
    // Folders and other nodes are refused with distinct messages, told apart by their wording.
    EXPECT_FALSE(WriteTextOutput(dir.File("sub"), "x", &error));
    EXPECT_NE(error.find("is a folder"), std::string::npos) << error;
    const int socketFd = BindSocket(dir.File("sock"));
    EXPECT_FALSE(WriteTextOutput(dir.File("sock"), "x", &error));
    EXPECT_NE(error.find("never replaced"), std::string::npos) << error;
    ::close(socketFd);
}

TEST(FileIo, ASaveRemovesTemporariesThatKilledSavesLeftBehind) {
    CTempDir dir;
    // Sets access and modification times to the given number of seconds in the past, on the entry
    // itself rather than on anything it links to.
    auto age = [&](const std::string& name, int seconds) {
        const timespec times[2] = {{std::time(nullptr) - seconds, 0},
                                   {std::time(nullptr) - seconds, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, dir.File(name).c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
    };
    const struct {
        std::string name;
        int ageSeconds;
        bool removed;
    } cases[] = {
        {".a.dat.tmpAb12Cd", 3600, true},  // a killed save of another file in the folder
        {".b.dat.tmpZZZZZZ", 120, true},   // of the file saved now
        {".b.dat.tmpYYYYYY", 10, false},   // young: a save that may still be running
        {".b.dat.tmp12345", 3600, false},  // not a name this program makes
        {".b.dat.tmp12345-", 3600, false}, // nor this
        {"b.dat.tmpABCDEF", 3600, false},  // not hidden
        {".notes.tmpABCDEF", 3600, true},  // named as ours: taken as ours
    };
    // Per the cases, a hidden .tmp name belonging to any file of the folder is removed once old
    // enough: 120 seconds suffices, 10 does not. A five-character suffix, a suffix with a dash, or
    // a name without the leading dot is left.
    for (const auto& c : cases) {
        dir.Write(c.name, "left over");
        age(c.name, c.ageSeconds);
    }
    std::filesystem::create_directory(dir.File(".c.dat.tmpQQQQQQ"));
    age(".c.dat.tmpQQQQQQ", 3600);

    // Saving b.dat triggers the sweep. The folder carrying a temporary's name survives it.
    ASSERT_TRUE(WriteFileAtomic(dir.File("b.dat"), std::string("new")));
    for (const auto& c : cases)
        EXPECT_EQ(std::filesystem::exists(dir.File(c.name)), !c.removed) << c.name;
    EXPECT_TRUE(std::filesystem::is_directory(dir.File(".c.dat.tmpQQQQQQ"))) << "folders stay";
    EXPECT_EQ(dir.Read("b.dat"), "new");
}

} // namespace
} // namespace torvak
