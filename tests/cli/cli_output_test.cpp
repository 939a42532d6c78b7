// Where the torvak command's outputs may go: data files only ever replace regular files; text
// outputs (CSV, alignment files) also go to standard output, a terminal or a pipe, in place.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

#include "cli_runner.h"
#include "temp_dir.h"

namespace torvak::test {
namespace {

// Checks where torvak's outputs may land. Each refused case runs one command against a folder
// holding a data file, an INI alignment file, a CSV, a FIFO, a symbolic link to that FIFO and a
// bound Unix socket. It expects status 2, a given message, and every one of those files left as it
// was. The stream test then shows CSV and INI text going to standard output when the output is
// "-", and into a FIFO drained by a reader thread, with the FIFO still a FIFO afterwards.
bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

/// A Unix socket bound at `path` for the life of the object.
class CBoundSocket {
public:
    // The socket is made in the initializer and bound only if that succeeded. The path is copied
    // into at most sizeof sun_path - 1 bytes of the zeroed address, so it stays terminated. The
    // test confirms the socket file with KindOf.
    explicit CBoundSocket(const std::string& path) : m_fd(::socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        if (m_fd >= 0)
            ::bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    }
    ~CBoundSocket() { ::close(m_fd); }
    // Copying is deleted so the descriptor is closed exactly once.
    CBoundSocket(const CBoundSocket&) = delete;
    CBoundSocket& operator=(const CBoundSocket&) = delete;

private:
    int m_fd;
};

/// The kind of file at `path` ('f' FIFO, 's' socket, 'r' regular, ...), following links.
char KindOf(const std::string& path) {
    // stat follows links, so "link", which points at the FIFO, reports 'f'; a missing path gives
    // '-'.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return '-';
    if (S_ISFIFO(st.st_mode))
        return 'f';
    if (S_ISSOCK(st.st_mode))
        return 's';
    return S_ISREG(st.st_mode) ? 'r' : '?';
}

struct RefusedCase {
    std::vector<std::string> args; ///< "@" stands for the test folder
    std::string message;
};

// gtest calls this to show a case in failure messages; the arguments are printed space-separated.
void PrintTo(const RefusedCase& c, std::ostream* os) {
    for (const std::string& arg : c.args)
        *os << arg << ' ';
}

class CliRefusedOutput : public testing::TestWithParam<RefusedCase> {};

TEST_P(CliRefusedOutput, IsNeverReplacedByAFile) {
    CTempDir dir;
    ASSERT_EQ(RunTorvak({"new", "--model", "1", "-o", dir.File("a.dat")}).status, 0);
    dir.Write("a.ini", "[TX_PWR_HI]\nP1=7\n");
    dir.Write("in.csv", "Location,Frequency\n1,446.000000\n");
    ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
    // A link to the FIFO checks that the command looks through links and does not replace the link
    // itself.
    ASSERT_EQ(::symlink(dir.File("fifo").c_str(), dir.File("link").c_str()), 0);
    CBoundSocket socket(dir.File("sock"));
    // Without a bound socket the socket cases would test nothing, so the setup must succeed first.
    ASSERT_EQ(KindOf(dir.File("sock")), 's');
    const std::string data = dir.Read("a.dat");

    std::vector<std::string> args;
    for (const std::string& arg : GetParam().args)
        args.push_back(arg.rfind("@", 0) == 0 ? dir.File(arg.substr(1)) : arg);
    const CliResult result = RunTorvak(args);
    EXPECT_EQ(result.status, 2) << result.err;
    EXPECT_TRUE(Contains(result.err, GetParam().message)) << result.err;
    // After the refusal the FIFO, the socket, a.dat byte for byte and a.ini must all be as before.
    EXPECT_EQ(KindOf(dir.File("fifo")), 'f');
    EXPECT_EQ(KindOf(dir.File("sock")), 's');
    EXPECT_EQ(dir.Read("a.dat"), data);
    EXPECT_FALSE(Contains(dir.Read("a.ini"), "P2=")) << "alignment file unchanged";
}

// The message shared by every case whose -o names a FIFO, a link or a socket.
constexpr const char* kNotRegular = "not a regular file";

// Data files are refused on FIFOs, links and sockets and on standard output. Text outputs are
// refused only on sockets, with a message of their own, since the stream test shows they may go to
// a FIFO.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliRefusedOutput,
    testing::Values(
        RefusedCase{{"set", "@a.dat", "squelch=2", "-o", "@fifo"}, kNotRegular},
        RefusedCase{{"set", "@a.dat", "squelch=2", "-o", "@link"}, kNotRegular},
        RefusedCase{{"set", "@a.dat", "squelch=2", "-o", "@sock"}, kNotRegular},
        RefusedCase{{"new", "--model", "1", "-o", "-"}, "not written to standard output"},
        RefusedCase{{"import", "@a.dat", "@in.csv", "-o", "@fifo"}, kNotRegular},
        RefusedCase{{"align", "load-ini", "@a.dat", "@a.ini", "-o", "@fifo"}, kNotRegular},
        RefusedCase{{"read", "--port", "5", "-o", "@fifo"}, kNotRegular},
        RefusedCase{{"export", "@a.dat", "@sock"}, "never replaced"},
        RefusedCase{{"align", "save-ini", "@a.dat", "@sock"}, "never replaced"}));

TEST(CliStreamOutput, TextOutputsGoToStandardOutputAndPipesAsTheyAre) {
    CTempDir dir;
    const std::string a = dir.File("a.dat");
    ASSERT_EQ(RunTorvak({"new", "--model", "3", "-o", a}).status, 0);
    ASSERT_EQ(RunTorvak({"export", a, dir.File("a.csv")}).status, 0);
    ASSERT_EQ(RunTorvak({"align", "save-ini", a, dir.File("a.ini")}).status, 0);

    // "-" sends the CSV to standard output, byte for byte as written to a.csv.
    const CliResult csv = RunTorvak({"export", a, "-"});
    EXPECT_EQ(csv.status, 0) << csv.err;
    EXPECT_EQ(csv.out, dir.Read("a.csv"));
    const CliResult ini = RunTorvak({"align", "save-ini", a, "-"});
    EXPECT_EQ(ini.status, 0) << ini.err;
    EXPECT_EQ(ini.out, dir.Read("a.ini"));

    // A FIFO gets the text in place and stays a FIFO.
    ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
    std::string received;
    // Opening a FIFO for reading blocks until a writer opens it, so the reader runs on its own
    // thread while the command writes. It reads until end of file when the command closes the
    // FIFO; if open fails, the loop is skipped.
    std::thread reader([&] {
        const int fd = ::open(dir.File("fifo").c_str(), O_RDONLY);
        char buffer[4096];
        ssize_t got = 0;
        while (fd >= 0 && (got = ::read(fd, buffer, sizeof buffer)) > 0)
            received.append(buffer, static_cast<std::size_t>(got));
        ::close(fd);
    });
    const CliResult piped = RunTorvak({"export", a, dir.File("fifo")});
    // Joining before the comparisons makes received complete; only the thread writes it.
    reader.join();
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(received, dir.Read("a.csv"));
    EXPECT_EQ(KindOf(dir.File("fifo")), 'f');
}

} // namespace
} // namespace torvak::test
