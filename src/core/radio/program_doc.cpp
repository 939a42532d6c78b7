#include "radio/program_doc.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "radio/model_profile.h"
#include "text/text_catalogue.h"

namespace torvak {

namespace {

std::string FileNameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

constexpr int kOpenProfileParts = kProfileLimits | kProfileSettings | kProfileChannels;

} // namespace

CProgramDoc::CProgramDoc(std::string programDir, int modelIndex, XmlDocument& language)
    : m_programDir(std::move(programDir)), m_modelIndex(modelIndex), m_language(&language) {
    ResetImage();
    m_snapshot = m_image;
}

void CProgramDoc::CopyToSnapshot(int offset, int length) {
    if (offset < 0 || length <= 0 || static_cast<std::size_t>(offset) >= kImageSize)
        return;
    const std::size_t end = std::min(kImageSize, static_cast<std::size_t>(offset) + length);
    std::copy(m_image.begin() + offset, m_image.begin() + static_cast<std::ptrdiff_t>(end),
              m_snapshot.begin() + offset);
}

void CProgramDoc::ResetImage() {
    m_header.fill(0);
    std::memcpy(m_header.data(), kDataFileMagic, kDataFileMagicLength);
    m_header[kHeaderModelOffset] = static_cast<std::uint8_t>(m_modelIndex & 0xFF);
    m_image.fill(0xFF);
}

void CProgramDoc::ApplyModelProfile(int parts) {
    torvak::ApplyModelProfile(parts, m_modelIndex, m_image, m_limits, *m_language);
}

NewImageResult CProgramDoc::InitNewImage(const AskCallback& ask) {
    if (m_fresh) {
        m_fresh = false;
    } else if (ask) {
        const std::string text = LoadText(*m_language, "VIEW_MODEL", "filenew", "");
        const std::string caption = LoadText(*m_language, "CONFIG", "disp", "");
        if (!ask(text, caption))
            return NewImageResult::Declined;
    }
    ResetImage();
    m_path.clear();
    ApplyModelProfile(kOpenProfileParts);
    // The default image is taken as it is, header included: it is the program's own file.
    if (auto bytes = ReadFilePrefix(DefaultImagePath(), kDataFileSize))
        LoadBytes(*bytes);
    m_snapshot = m_image;
    m_title = kNewDocumentTitle;
    return NewImageResult::Created;
}

bool CProgramDoc::CheckMagic(const Bytes& bytes) const {
    return bytes.size() > kHeaderModelOffset &&
           std::memcmp(bytes.data(), kDataFileMagic, kDataFileMagicLength) == 0;
}

DocStatus CProgramDoc::OpenDataFile(const std::string& path) {
    DocStatus status;
    // One read, checked before anything of the document changes.
    const auto bytes = ReadFilePrefix(path, kDataFileSize);
    if (!bytes)
        return status;
    if (!CheckMagic(*bytes)) {
        status.message = LoadText(*m_language, "VIEW_MODEL", "fileerr", "");
        status.caption = LoadText(*m_language, "CONFIG", "disp", "");
        return status;
    }
    if ((*bytes)[kHeaderModelOffset] != static_cast<std::uint8_t>(m_modelIndex & 0xFF)) {
        status.message = LoadText(*m_language, "VIEW_MODEL", "modelerr", "");
        status.caption = LoadText(*m_language, "CONFIG", "disp", "");
        status.fileModel = (*bytes)[kHeaderModelOffset];
        return status;
    }
    TakeFileBytes(*bytes);
    m_path = path;
    m_title = FileNameOf(path);
    m_fresh = false;
    status.ok = true;
    return status;
}

bool CProgramDoc::ReadDataFile(const std::string& path) {
    const auto bytes = ReadFilePrefix(path, kDataFileSize);
    if (!bytes)
        return false;
    TakeFileBytes(*bytes);
    return true;
}

void CProgramDoc::TakeFileBytes(const Bytes& bytes) {
    // What a short file leaves out comes from the reset and the profile, never from the image
    // the document held before.
    ResetImage();
    ApplyModelProfile(kOpenProfileParts);
    LoadBytes(bytes);
    m_snapshot = m_image;
}

Bytes CProgramDoc::DataFileBytes() const {
    Bytes bytes(m_header.begin(), m_header.end());
    bytes.insert(bytes.end(), m_image.begin(), m_image.end());
    return bytes;
}

DocStatus CProgramDoc::WriteDataFile(const std::string& path) {
    DocStatus status;
    // A default image file is taken with whatever header it has; a saved file must still carry
    // the magic and this model's byte, or the program would refuse to open what it saved.
    Bytes bytes = DataFileBytes();
    std::memcpy(bytes.data(), kDataFileMagic, kDataFileMagicLength);
    bytes[kHeaderModelOffset] = static_cast<std::uint8_t>(m_modelIndex & 0xFF);
    if (!WriteFileAtomic(path, bytes, &status.detail)) {
        status.message = kSaveFailedMessage;
        status.caption = LoadText(*m_language, "CONFIG", "disp", "");
        return status;
    }
    std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(kHeaderSize),
              m_header.begin());
    m_snapshot = m_image;
    m_path = path;
    m_title = FileNameOf(path);
    status.ok = true;
    return status;
}

std::string CProgramDoc::DefaultImagePath() const {
    const std::string user = UserDefaultImagePath();
    return !user.empty() && FileExists(user) ? user : VariantImagePath("default");
}

std::string CProgramDoc::UserDefaultImagePath() const {
    if (m_userDir.empty())
        return std::string();
    return m_userDir + "/m" + std::to_string(m_modelIndex) + "/default.dat";
}

std::string CProgramDoc::VariantImagePath(const std::string& name) const {
    return m_programDir + "/m" + std::to_string(m_modelIndex) + "/" + name + ".dat";
}

VariantResult CProgramDoc::LoadVariantImage(const std::string& name) {
    VariantResult result;
    // The name comes from the language file; it may only name a file of the model's folder.
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
        return result;
    const auto bytes = ReadFilePrefix(VariantImagePath(name), kDataFileSize);
    // A truncated variant would leave part of the old image in the document and then in the
    // default image file: it counts as a file that cannot be read.
    if (!bytes || bytes->size() < kDataFileSize)
        return result;
    LoadBytes(*bytes);
    m_snapshot = m_image;
    result.loaded = true;
    // An installed program keeps the user's new default beside the user's settings.
    std::string target = UserDefaultImagePath();
    if (target.empty()) {
        target = VariantImagePath("default");
    } else {
        std::error_code ignored;
        std::filesystem::create_directories(std::filesystem::path(target).parent_path(), ignored);
    }
    result.defaultSaved = WriteFileAtomic(target, DataFileBytes());
    return result;
}

void CProgramDoc::LoadBytes(const Bytes& bytes) {
    const std::size_t headerBytes = std::min(bytes.size(), kHeaderSize);
    std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(headerBytes),
              m_header.begin());
    if (bytes.size() <= kHeaderSize)
        return;
    const std::size_t imageBytes = std::min(bytes.size() - kHeaderSize, kImageSize);
    std::copy(bytes.begin() + kHeaderSize,
              bytes.begin() + static_cast<std::ptrdiff_t>(kHeaderSize + imageBytes),
              m_image.begin());
}

} // namespace torvak
