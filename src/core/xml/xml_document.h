#pragma once
// XmlDocument: one small XML file (settings or language file) in memory, walked
// with a three-position cursor (level, current element, current child).

#include <memory>
#include <string>

namespace torvak {

/// How a file was encoded when it was read; Save writes it back the same way.
enum class XmlEncoding {
    Utf8,
    Utf16LE,
    Utf16BE,
    Cp1252, ///< the 8-bit code page used when a file is neither declared nor valid UTF-8
    Other,  ///< a declared encoding converted with iconv (name kept in encodingName)
};

class XmlDocument {
public:
    XmlDocument();
    ~XmlDocument();
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;
    XmlDocument(XmlDocument&&) noexcept;
    XmlDocument& operator=(XmlDocument&&) noexcept;

    /// Reads and parses a file (tolerant). False when it cannot be read; the document is then
    /// empty.
    bool Load(const std::string& path);
    /// Parses text already in memory (UTF-8); used by tests and generated documents.
    bool LoadFromString(const std::string& utf8Text);
    /// Writes the document in the encoding it was read with, atomically. False on failure.
    bool Save(const std::string& path) const;
    /// The document serialised as UTF-8 text (what Save would write before encoding).
    std::string ToString() const;

    void RewindAll();
    void Rewind();
    void RewindChildren();
    /// Next element among the level's children after the current element; empty tag = any element.
    bool FindElement(const std::string& tag = std::string());
    bool EnterElement();
    bool FindChild(const std::string& tag);
    std::string ChildText() const;
    std::string ChildAttribute(const std::string& name) const;
    void SetChildText(const std::string& text);
    void SetChildAttribute(const std::string& name, const std::string& value);
    void AddElement(const std::string& tag);
    void AddChild(const std::string& tag, const std::string& text);

    /// Load, RewindAll, FindElement(), EnterElement: the level becomes the root element.
    bool OpenAtRoot(const std::string& path);

    /// The encoding the file was read with (UTF-8 for a new or string-built document).
    XmlEncoding Encoding() const;
    /// The encoding's name as iconv knows it ("UTF-8", "UTF-16LE", "WINDOWS-1252", or the declared
    /// name for XmlEncoding::Other).
    std::string EncodingName() const;
    bool HadByteOrderMark() const;
    /// True when the last Load or LoadFromString met a fault in the XML. The tree holds what was
    /// recognised before it, and Save refuses to write that partial tree over a file.
    bool IsMalformed() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace torvak
