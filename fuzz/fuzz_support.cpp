#include "fuzz_support.h"

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

#include "exchange/model_language.h"
#include "radio/program_doc.h"
#include "util/file_io.h"

namespace torvak::fuzz {

const std::string& AppDir() {
    static const std::string dir = [] {
        const char* env = std::getenv("TORVAK_APP_DIR");
        return std::string(env && *env ? env : TORVAK_APP_DIR);
    }();
    return dir;
}

XmlDocument& ModelLanguage(int modelIndex) {
    static std::array<std::unique_ptr<XmlDocument>, 5> documents;
    auto& document = documents.at(static_cast<std::size_t>(modelIndex));
    if (!document) {
        document = std::make_unique<XmlDocument>();
        const std::string path = FindLanguageFileForModel(AppDir(), modelIndex, "", "en");
        if (path.empty() || !document->OpenAtRoot(path)) {
            std::fprintf(stderr, "fuzz: no language file for model %d in %s\n", modelIndex,
                         AppDir().c_str());
            std::abort();
        }
    }
    return *document;
}

CProgramDoc& NewDocument(int modelIndex) {
    static std::array<std::unique_ptr<CProgramDoc>, 5> documents;
    auto& doc = documents.at(static_cast<std::size_t>(modelIndex));
    if (!doc) {
        doc = std::make_unique<CProgramDoc>(AppDir(), modelIndex, ModelLanguage(modelIndex));
        doc->InitNewImage(nullptr);
    }
    return *doc;
}

const Image& DefaultImage(int modelIndex) {
    static std::array<std::unique_ptr<Image>, 5> images;
    auto& image = images.at(static_cast<std::size_t>(modelIndex));
    if (!image) {
        image = std::make_unique<Image>();
        image->fill(0xFF);
        const std::string path = AppDir() + "/m" + std::to_string(modelIndex) + "/default.dat";
        if (std::optional<Bytes> bytes = ReadWholeFile(path); bytes && bytes->size() > kHeaderSize)
            std::copy(bytes->begin() + static_cast<std::ptrdiff_t>(kHeaderSize),
                      bytes->begin() + static_cast<std::ptrdiff_t>(
                                           std::min(bytes->size(), kHeaderSize + image->size())),
                      image->begin());
    }
    return *image;
}

CMemoryFile::CMemoryFile(const std::uint8_t* data, std::size_t size)
    : m_fd(::memfd_create("fuzz-input", MFD_CLOEXEC)) {
    if (m_fd < 0) {
        std::perror("memfd_create");
        std::abort();
    }
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(m_fd, data + done, size - done);
        if (n <= 0)
            std::abort();
        done += static_cast<std::size_t>(n);
    }
    m_path = "/proc/self/fd/" + std::to_string(m_fd);
}

CMemoryFile::~CMemoryFile() {
    ::close(m_fd);
}

std::uint8_t CByteReader::Byte() {
    return m_pos < m_size ? m_data[m_pos++] : 0;
}

std::vector<std::uint8_t> CByteReader::Chunk() {
    const std::size_t want = Byte();
    const std::size_t take = std::min(want, m_size - m_pos);
    std::vector<std::uint8_t> chunk(m_data + m_pos, m_data + m_pos + take);
    m_pos += take;
    return chunk;
}

std::vector<std::vector<std::uint8_t>> ReadChunks(CByteReader& reader) {
    std::vector<std::vector<std::uint8_t>> chunks;
    while (!reader.AtEnd())
        chunks.push_back(reader.Chunk());
    return chunks;
}

namespace {

constexpr int kDeliveryWaitMs = 100; ///< how long a sent chunk may take to reach the program

/// The folder TORVAK_PORT_DIR names, created once per process.
const std::string& PortDir() {
    static const std::string dir = [] {
        char templ[] = "/tmp/torvak-fuzz-ports-XXXXXX";
        if (::mkdtemp(templ) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        ::setenv("TORVAK_PORT_DIR", templ, 1);
        return std::string(templ);
    }();
    return dir;
}

/// True when the system call number is one a thread waits for input in.
bool IsInputWait(long call) {
    switch (call) {
    case SYS_ppoll:
    case SYS_pselect6:
    case SYS_read:
#ifdef SYS_poll
    case SYS_poll:
#endif
#ifdef SYS_select
    case SYS_select:
#endif
        return true;
    default:
        return false;
    }
}

void PauseBriefly() {
    const timespec pause{0, 200000};
    ::nanosleep(&pause, nullptr);
}

} // namespace

// The radio answers when the program asks, not after guessed pauses: the thread that runs the
// protocol is watched through /proc, and a chunk goes out when that thread waits for input with
// nothing left unread. Under any load the replies then come in the order of the requests.
struct CChunkRadio::Impl {
    int master = -1;
    int slave = -1;          ///< kept open to see how much the program has not read yet
    std::string syscallFile; ///< /proc/self/task/<program thread>/syscall
    std::vector<std::vector<std::uint8_t>> chunks;
    std::atomic<bool> stop{false};
    std::atomic<bool> hungUp{false};
    std::thread thread;

    /// Reads and drops whatever the program sent, so that its writes never block.
    void Drain() {
        std::uint8_t buffer[4096];
        while (::read(master, buffer, sizeof buffer) > 0) {
        }
    }

    int Unread() const {
        int count = 0;
        return ::ioctl(slave, FIONREAD, &count) == 0 ? count : 0;
    }

    bool ProgramWaitsForInput() const {
        char text[64] = {};
        const int fd = ::open(syscallFile.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        const ssize_t got = ::read(fd, text, sizeof text - 1);
        ::close(fd);
        if (got <= 0 || text[0] < '0' || text[0] > '9')
            return false; // "running", or blocked outside a system call
        return IsInputWait(std::strtol(text, nullptr, 10));
    }

    /// Waits until the program waits for input with nothing unread (twice in a row, so that a
    /// poll without time-out does not count); false when told to stop.
    bool WaitTurn() {
        while (!stop) {
            Drain();
            if (Unread() == 0 && ProgramWaitsForInput()) {
                PauseBriefly();
                if (Unread() == 0 && ProgramWaitsForInput())
                    return true;
            }
            PauseBriefly();
        }
        return false;
    }

    /// After a chunk went out: waits until it has reached the program's side (or the program
    /// took it already), so that the next turn is not taken before this one.
    void WaitDelivered() {
        for (int i = 0; i < kDeliveryWaitMs * 5 && !stop; ++i) {
            if (Unread() > 0 || !ProgramWaitsForInput())
                return;
            PauseBriefly();
        }
    }

    void Send(const std::vector<std::uint8_t>& chunk) {
        std::size_t done = 0;
        while (done < chunk.size() && !stop) {
            const ssize_t n = ::write(master, chunk.data() + done, chunk.size() - done);
            if (n > 0)
                done += static_cast<std::size_t>(n);
            else
                PauseBriefly();
        }
        WaitDelivered();
    }

    void HangUp() {
        if (!hungUp.exchange(true))
            ::close(master);
    }

    void Run() {
        for (const std::vector<std::uint8_t>& chunk : chunks) {
            if (!WaitTurn())
                return;
            Send(chunk);
        }
        // Out of replies: a hang-up ends the program's wait at once.
        if (WaitTurn())
            HangUp();
    }
};

CChunkRadio::CChunkRadio(std::vector<std::vector<std::uint8_t>> chunks)
    : m_impl(std::make_unique<Impl>()) {
    m_impl->chunks = std::move(chunks);
    const std::string& dir = PortDir();
    int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        if (master >= 0)
            ::close(master);
        return;
    }
    const char* name = ::ptsname(master);
    const int slave = name ? ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC) : -1;
    if (slave < 0) {
        ::close(master);
        return;
    }
    termios raw{};
    if (::tcgetattr(slave, &raw) == 0) {
        ::cfmakeraw(&raw);
        ::tcsetattr(slave, TCSANOW, &raw);
    }
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    const std::string link = dir + "/COM" + std::to_string(kPort);
    const std::string fresh = link + ".new";
    ::unlink(fresh.c_str());
    if (::symlink(name, fresh.c_str()) != 0 || ::rename(fresh.c_str(), link.c_str()) != 0) {
        ::close(slave);
        ::close(master);
        return;
    }
    m_impl->master = master;
    m_impl->slave = slave;
    m_impl->syscallFile = "/proc/self/task/" + std::to_string(::gettid()) + "/syscall";
    m_impl->thread = std::thread([impl = m_impl.get()] { impl->Run(); });
}

CChunkRadio::~CChunkRadio() {
    if (!Valid())
        return;
    m_impl->stop = true;
    m_impl->thread.join();
    m_impl->HangUp();
    ::close(m_impl->slave);
}

bool CChunkRadio::Valid() const {
    return m_impl->master >= 0;
}

} // namespace torvak::fuzz
