#pragma once
// What the fuzz harnesses share: the program folder of the build, the language file of each
// model loaded once, the fuzzer's bytes as a file the core can open by name, and a simulated
// radio that answers with the fuzzer's bytes over a pseudo-terminal.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "radio/image.h"
#include "xml/xml_document.h"

namespace torvak {
class CProgramDoc;
}

namespace torvak::fuzz {

/// The build's program folder (TORVAK_APP_DIR, overridable by the environment variable).
const std::string& AppDir();

/// The language file of the model as the command line finds it, loaded once per process.
XmlDocument& ModelLanguage(int modelIndex);

/// A new document of the model (its default image and limits, as an import or a load starts
/// from), made once per process.
CProgramDoc& NewDocument(int modelIndex);

/// The model's default image (m<N>/default.dat without its header), read once.
const Image& DefaultImage(int modelIndex);

/// The bytes as an anonymous in-memory file, reachable by Path() while the object lives.
class CMemoryFile {
public:
    CMemoryFile(const std::uint8_t* data, std::size_t size);
    ~CMemoryFile();
    CMemoryFile(const CMemoryFile&) = delete;
    CMemoryFile& operator=(const CMemoryFile&) = delete;
    const std::string& Path() const { return m_path; }

private:
    int m_fd = -1;
    std::string m_path;
};

/// Reads the fuzzer's bytes front to back.
class CByteReader {
public:
    CByteReader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    /// The next byte, 0 when none is left.
    std::uint8_t Byte();
    /// A length byte and that many bytes after it (fewer at the end).
    std::vector<std::uint8_t> Chunk();
    bool AtEnd() const { return m_pos >= m_size; }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

/// A radio on a fresh pseudo-terminal, reachable as COM1 (TORVAK_PORT_DIR points to a folder of
/// this process). Whenever the thread that created it waits for input with nothing left unread,
/// the radio sends the next chunk of the fuzzer's bytes. With the chunks used up it hangs the
/// line up, so that the program's waits end at once instead of running into their time-outs.
/// Create it on the thread that then runs the protocol.
class CChunkRadio {
public:
    explicit CChunkRadio(std::vector<std::vector<std::uint8_t>> chunks);
    /// Hangs up (if not done yet) and waits for the radio's thread.
    ~CChunkRadio();
    CChunkRadio(const CChunkRadio&) = delete;
    CChunkRadio& operator=(const CChunkRadio&) = delete;
    /// False when no pseudo-terminal could be set up.
    bool Valid() const;
    /// The COM number the radio answers on.
    static constexpr int kPort = 1;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

/// Reads the rest of the input as the radio's chunks.
std::vector<std::vector<std::uint8_t>> ReadChunks(CByteReader& reader);

} // namespace torvak::fuzz
