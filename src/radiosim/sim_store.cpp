/*
 * Keeps a 48-byte file header beside the model and moves memory images between .dat files,
 * generated defaults and the image in use. The constructor writes the magic text and model index
 * into the header. Load replaces that header with the file's own, and Save writes whichever header
 * it holds in front of the image. The two link functions manage the COM symlink and share no
 * state.
 */
#include "sim_store.h"

#include <climits>
#include <cstring>
#include <unistd.h>

#include "util/file_io.h"

namespace torvak::sim {

namespace {

constexpr char kMagic[] = "TORVAK Radio Program data\n";
// Leaves out the terminating NUL, so only the text is compared and copied.
constexpr std::size_t kMagicLength = sizeof kMagic - 1;
constexpr std::size_t kModelByte = 31;

/// The identification each model's radio reports about itself.
constexpr std::uint8_t kSmallIdent[3][kIdentLength] = {
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x00},
    {0x31, 0x35, 0x03, 0xFF, 0x90, 0x01, 0xE0, 0x01},
    {0x32, 0x35, 0x03, 0xFF, 0x90, 0x01, 0xE0, 0x01},
};
constexpr std::uint8_t kLargeIdent[2][kIdentLength] = {
    {'V', 'R', '-', '3', '1', '7', '9', 0xFF},
    {'V', 'R', '-', '3', '1', '7', 'K', 0xFF},
};

} // namespace

CSimStore::CSimStore(int model) : m_model(model) {
    std::memcpy(m_header.data(), kMagic, kMagicLength);
    m_header[kModelByte] = static_cast<std::uint8_t>(model);
}

bool CSimStore::Load(const std::string& path, SimImage& image, std::string& error) {
    auto bytes = torvak::ReadWholeFile(path);
    if (!bytes) {
        error = path + ": cannot be read";
        return false;
    }
    // Filled first, so a short .dat leaves the rest at 0xFF. A failed load also leaves the image
    // filled this way.
    image.fill(0xFF);
    // A file of exactly the image size counts as a bare image before any magic check, and m_header
    // stays as constructed.
    if (bytes->size() == kSimImageSize) {
        std::memcpy(image.data(), bytes->data(), kSimImageSize);
        return true;
    }
    if (bytes->size() < kHeaderSize || std::memcmp(bytes->data(), kMagic, kMagicLength) != 0) {
        error = path + ": not a data file";
        return false;
    }
    std::memcpy(m_header.data(), bytes->data(), kHeaderSize);
    const std::size_t imageBytes = std::min(bytes->size() - kHeaderSize, kSimImageSize);
    std::memcpy(image.data(), bytes->data() + kHeaderSize, imageBytes);
    return true;
}

void CSimStore::MakeDefault(SimImage& image, int seed) const {
    image.fill(0xFF);
    if (seed >= 0) {
        // Each byte takes bits 16 to 23 of the advancing state. The identification is copied in
        // afterwards, so the pattern never replaces it.
        std::uint32_t state = static_cast<std::uint32_t>(seed) * 2654435761u + 1u;
        for (auto& byte : image) {
            state = state * 1103515245u + 12345u;
            byte = static_cast<std::uint8_t>(state >> 16);
        }
    }
    if (IsLargeSimModel(m_model)) {
        // The large table is indexed from model 3, and the small one from model 0.
        std::memcpy(image.data() + kLargeIdentOffset, kLargeIdent[m_model - 3], kIdentLength);
    } else {
        std::memcpy(image.data() + kSmallIdentOffset, kSmallIdent[m_model], kIdentLength);
    }
}

bool CSimStore::Save(const std::string& path, const SimImage& image, std::string& error) const {
    torvak::Bytes bytes(m_header.begin(), m_header.end());
    bytes.insert(bytes.end(), image.begin(), image.end());
    return torvak::WriteFileAtomic(path, bytes, &error);
}

bool CSimStore::LinkDevice(const std::string& linkPath, const std::string& device,
                           std::string& error) {
    // The link is made under a temporary name and then renamed onto linkPath, so readers see
    // either the old link or the new one. The pid keeps the temporary names of separate processes
    // apart.
    const std::string temp = linkPath + ".tmp" + std::to_string(getpid());
    ::unlink(temp.c_str());
    if (::symlink(device.c_str(), temp.c_str()) != 0 ||
        ::rename(temp.c_str(), linkPath.c_str()) != 0) {
        // Built before the cleanup unlink, so the message reports errno from symlink or rename.
        error = linkPath + ": " + std::strerror(errno);
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

void CSimStore::UnlinkDevice(const std::string& linkPath, const std::string& device) {
    char target[PATH_MAX] = {};
    ssize_t length = ::readlink(linkPath.c_str(), target, sizeof target - 1);
    // readlink adds no NUL, so the returned length bounds the compare. A link that now points
    // elsewhere is left in place.
    if (length > 0 && device == std::string(target, static_cast<std::size_t>(length))) {
        ::unlink(linkPath.c_str());
    }
}

} // namespace torvak::sim
