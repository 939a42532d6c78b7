#pragma once
// CProgramDoc: the one document of a run. It holds the radio image behind its
// data-file header, the snapshot that tells unsaved changes apart, the model
// limits and the test-mode block, and keeps them in .dat files.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "radio/image.h"
#include "radio/model_limits.h"
#include "util/file_io.h"
#include "xml/xml_document.h"

namespace torvak {

/// The 48 bytes in front of the image in a data file.
using FileHeader = std::array<std::uint8_t, kHeaderSize>;

/// The text every data file starts with (26 bytes, ending in a line feed, no terminating zero).
inline constexpr char kDataFileMagic[] = "TORVAK Radio Program data\n";
inline constexpr std::size_t kDataFileMagicLength = 26;
/// Header byte holding the model index of the file's radio family.
inline constexpr std::size_t kHeaderModelOffset = 31;
/// Title of a document that was never saved.
inline constexpr char kNewDocumentTitle[] = "default1";
/// The framework's message when a save fails.
inline constexpr char kSaveFailedMessage[] = "Failed to save document.";

/// Outcome of a file operation: on failure, the message box text and caption to show (both
/// empty when the failure is silent) and, for write errors, what the system said.
struct DocStatus {
    bool ok = false;
    std::string message;
    std::string caption;
    std::string detail;
    /// The model index a data file is for, when it is another model's file; -1 otherwise.
    int fileModel = -1;
};

/// What InitNewImage did.
enum class NewImageResult {
    Created,  ///< a new image from the model's defaults
    Declined, ///< the user declined the question; nothing changed
};

/// What LoadVariantImage did.
struct VariantResult {
    bool loaded = false;       ///< the variant file was read into the document
    bool defaultSaved = false; ///< the model's default image file now holds it
};

/// The document: file header, radio image, snapshot, model limits, test-mode block, title, path.
class CProgramDoc {
public:
    /// Asks the user a question (text, caption); true means OK.
    using AskCallback = std::function<bool(const std::string& text, const std::string& caption)>;

    /// A document for `modelIndex` whose default images lie below `programDir`; `language` is the
    /// language document (texts and profile values) and must outlive the document.
    CProgramDoc(std::string programDir, int modelIndex, XmlDocument& language);

    int ModelIndex() const { return m_modelIndex; }
    const std::string& ProgramDir() const { return m_programDir; }
    XmlDocument& Language() const { return *m_language; }

    /// The radio image; editors and the transfer write it directly.
    Image& RadioImage() { return m_image; }
    const Image& RadioImage() const { return m_image; }
    /// The image as last created, read or saved.
    const Image& Snapshot() const { return m_snapshot; }
    /// Snapshot := image.
    void TakeSnapshot() { m_snapshot = m_image; }
    /// Copies `length` image bytes from `offset` into the snapshot (stamps that are no change).
    void CopyToSnapshot(int offset, int length);
    const FileHeader& Header() const { return m_header; }
    ModelLimits& Limits() { return m_limits; }
    const ModelLimits& Limits() const { return m_limits; }
    TestModeBlock& TestMode() { return m_testMode; }
    const TestModeBlock& TestMode() const { return m_testMode; }

    const std::string& Title() const { return m_title; }
    void SetTitle(const std::string& title) { m_title = title; }
    /// The data file the document was opened from or saved to; empty for a new document.
    const std::string& Path() const { return m_path; }
    void SetPath(const std::string& path) { m_path = path; }

    /// True until the first InitNewImage: that one asks no question.
    bool IsFresh() const { return m_fresh; }
    void SetFresh(bool fresh) { m_fresh = fresh; }

    /// Header := magic, zeros and the model byte; image := 0xFF.
    void ResetImage();
    /// ApplyModelProfile with this document's image, limits, model index and language.
    void ApplyModelProfile(int parts);
    /// New: asks `ask` first unless the document is fresh (an empty callback counts as OK), then
    /// resets, applies profile parts 1, 2, 4, reads the default image file when there is one,
    /// takes the snapshot, clears the path and sets the title "default1".
    NewImageResult InitNewImage(const AskCallback& ask);
    /// Open: checks the file (magic, model byte) and reads it. On failure nothing changed and the
    /// status carries the message to show (none when the file could not be opened).
    DocStatus OpenDataFile(const std::string& path);
    /// Resets header and image, applies profile parts 1, 2, 4, then reads up to 8240 bytes over
    /// header and image (a short file leaves the rest as the reset and the profile set it), and
    /// takes the snapshot. No check of magic or model byte. False, with nothing changed, when the
    /// file cannot be read.
    bool ReadDataFile(const std::string& path);
    /// Save: writes header and image atomically, the header always with the magic and the model
    /// byte (the other header bytes as they are); then header, snapshot, path and title follow the
    /// file. On failure nothing changes and the status carries the failure message.
    DocStatus WriteDataFile(const std::string& path);
    /// True when the image differs from the snapshot.
    bool IsModified() const { return m_image != m_snapshot; }

    /// The folder of the user's own files (an installed program), or empty.
    void SetUserDir(const std::string& userDir) { m_userDir = userDir; }
    /// The user's `<userDir>/m<model>/default.dat` when there is one, else
    /// `<programDir>/m<model>/default.dat`.
    std::string DefaultImagePath() const;
    /// `<programDir>/m<model>/<name>.dat`.
    std::string VariantImagePath(const std::string& name) const;
    /// Reads a variant image file over header and image, takes the snapshot and writes the same
    /// 8240 bytes to the default image file (the user's, when there is a user folder). A name with
    /// a path separator is refused, and so is a variant file shorter than a data file (nothing
    /// loaded, nothing written).
    VariantResult LoadVariantImage(const std::string& name);

    /// Header and image as the 8240 bytes of a data file.
    Bytes DataFileBytes() const;

private:
    void LoadBytes(const Bytes& bytes);
    void TakeFileBytes(const Bytes& bytes);
    bool CheckMagic(const Bytes& bytes) const;

    std::string UserDefaultImagePath() const;

    std::string m_programDir;
    std::string m_userDir;
    int m_modelIndex;
    XmlDocument* m_language;
    FileHeader m_header{};
    Image m_image{};
    Image m_snapshot{};
    ModelLimits m_limits;
    TestModeBlock m_testMode;
    std::string m_title;
    std::string m_path;
    bool m_fresh = true;
};

} // namespace torvak
