#include "util/file_io.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "temp_dir.h"

namespace torvak {
namespace {

using test::CTempDir;

std::size_t CountEntries(const std::string& dir) {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir))
        ++count;
    return count;
}

TEST(FileIo, ReadsWholeFileAndPrefix) {
    CTempDir dir;
    std::string bytes("ab\0cd\xff", 6);
    dir.Write("f.bin", bytes);

    auto whole = ReadWholeFile(dir.File("f.bin"));
    ASSERT_TRUE(whole.has_value());
    EXPECT_EQ(std::string(whole->begin(), whole->end()), bytes);

    struct Case {
        std::size_t max;
        std::size_t expected;
    } cases[] = {{0, 0}, {3, 3}, {6, 6}, {100, 6}};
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
    EXPECT_FALSE(FileExists(dir.Path()));
    dir.Write("there", "x");
    EXPECT_TRUE(FileExists(dir.File("there")));
}

TEST(FileIo, AtomicWriteReplacesAndLeavesNoTemporary) {
    CTempDir dir;
    dir.Write("t.txt", "old content");
    ::chmod(dir.File("t.txt").c_str(), 0640);
    ASSERT_TRUE(WriteFileAtomic(dir.File("t.txt"), std::string("new")));
    EXPECT_EQ(dir.Read("t.txt"), "new");
    EXPECT_EQ(CountEntries(dir.Path()), 1u);
    struct stat st {};
    ASSERT_EQ(::stat(dir.File("t.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "permissions of the replaced file are kept";

    Bytes raw = {0, 1, 2, 0xFF};
    ASSERT_TRUE(WriteFileAtomic(dir.File("new.bin"), raw));
    EXPECT_EQ(dir.Read("new.bin"), std::string("\0\1\2\xff", 4));
}

TEST(FileIo, AtomicWriteThroughASymbolicLinkKeepsTheLink) {
    CTempDir dir;
    dir.Write("real.xml", "old");
    ASSERT_EQ(::symlink("real.xml", dir.File("link.xml").c_str()), 0);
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
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string error;
    bool ok = WriteFileAtomic(dir.File("t.txt"), std::string(100000, 'z'), &error);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(ok);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(dir.Read("t.txt"), "precious");
    EXPECT_EQ(CountEntries(dir.Path()), 1u) << "temporary file removed";
}

} // namespace
} // namespace torvak
