/*
 * Reads an XML file in the encoding it was written in, lets a caller walk and edit it through a
 * cursor, and writes it back in that encoding with as few byte changes as possible. DecodeFile
 * chooses the encoding from a byte order mark, a NUL pattern, the declaration or a guess, and
 * hands UTF-8 to pugixml. Parse keeps the declaration's source and marks elements written with
 * start and end tags, and AppendElement copies nearby indentation. The cursor is three nodes,
 * level, current and child, moved by FindElement, FindChild and EnterElement. Save re-encodes
 * ToString's text and skips the write when nothing changed.
 */
#include "xml/xml_document.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <pugixml.hpp>
#include <sstream>

#include "util/file_io.h"
#include "xml/text_encoding.h"

namespace torvak {

namespace {

// Keep every node kind and all whitespace, and leave line ends and attribute whitespace as
// they are, so that an unchanged document is written back as it was read. parse_fragment also
// keeps the text between the declaration and the root element and after the root.
constexpr unsigned kParseOptions = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_comments |
                                   pugi::parse_declaration | pugi::parse_doctype | pugi::parse_pi |
                                   pugi::parse_ws_pcdata | pugi::parse_fragment;
// format_raw adds no indentation, so the whitespace text nodes kept by parsing are the only layout
// written. format_no_declaration stops pugixml from adding a declaration the file never had.
constexpr unsigned kSaveOptions = pugi::format_raw | pugi::format_no_declaration;

/// How far into the file an encoding declaration is looked for.
constexpr std::size_t kDeclarationWindow = 1024;

// Result of DecodeFile: the text as UTF-8, plus what Save needs to write it back, namely the
// encoding, whether the file began with a byte order mark, and the encoding's name for iconv.
struct DecodedText {
    std::string utf8;
    XmlEncoding encoding = XmlEncoding::Utf8;
    bool byteOrderMark = false;
    std::string name = "UTF-8";
};

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Node values are read back as C strings, where an embedded NUL would cut them short.
void DropNul(std::string& s) {
    s.erase(std::remove(s.begin(), s.end(), '\0'), s.end());
}

/// The `encoding` value of an XML declaration at the start of the text, or empty.
std::string DeclaredEncoding(const std::string& bytes) {
    // Only the first kDeclarationWindow bytes are searched, and whitespace may come before
    // "<?xml".
    std::string head = bytes.substr(0, kDeclarationWindow);
    std::size_t start = head.find_first_not_of(" \t\r\n");
    if (start == std::string::npos || head.compare(start, 5, "<?xml") != 0)
        return std::string();
    std::size_t end = head.find("?>", start);
    std::string decl =
        head.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // Takes the first "encoding" in the declaration, then expects '=' and a quote after optional
    // whitespace. For example, encoding = 'ISO-8859-1' yields ISO-8859-1, whichever quote is used.
    std::size_t pos = decl.find("encoding");
    if (pos == std::string::npos)
        return std::string();
    pos = decl.find_first_not_of(" \t\r\n", pos + 8);
    if (pos == std::string::npos || decl[pos] != '=')
        return std::string();
    pos = decl.find_first_not_of(" \t\r\n", pos + 1);
    if (pos == std::string::npos || (decl[pos] != '"' && decl[pos] != '\''))
        return std::string();
    std::size_t close = decl.find(decl[pos], pos + 1);
    if (close == std::string::npos)
        return std::string();
    return decl.substr(pos + 1, close - pos - 1);
}

DecodedText Utf16Text(const std::string& bytes, bool bigEndian, bool bom) {
    DecodedText text;
    text.utf8 = Utf16ToUtf8(bytes, bigEndian);
    text.encoding = bigEndian ? XmlEncoding::Utf16BE : XmlEncoding::Utf16LE;
    text.name = bigEndian ? "UTF-16BE" : "UTF-16LE";
    text.byteOrderMark = bom;
    return text;
}

/// Undeclared 8-bit text: UTF-8 when it is valid UTF-8, otherwise Windows-1252.
DecodedText GuessedText(std::string bytes) {
    DecodedText text;
    DropNul(bytes);
    if (IsValidUtf8(bytes)) {
        text.utf8 = std::move(bytes);
    } else {
        text.utf8 = Cp1252ToUtf8(bytes);
        text.encoding = XmlEncoding::Cp1252;
        text.name = "WINDOWS-1252";
    }
    return text;
}

DecodedText DecodeFile(const std::string& bytes) {
    auto startsWith = [&](const char* mark, std::size_t n) {
        return bytes.size() >= n && bytes.compare(0, n, mark, n) == 0;
    };
    DecodedText text;
    // A byte order mark decides first. Its bytes are stripped from the text and remembered, so
    // that Save can write them again.
    if (startsWith("\xEF\xBB\xBF", 3)) {
        text.utf8 = bytes.substr(3);
        text.byteOrderMark = true;
    } else if (startsWith("\xFF\xFE", 2)) {
        text = Utf16Text(bytes.substr(2), false, true);
    } else if (startsWith("\xFE\xFF", 2)) {
        text = Utf16Text(bytes.substr(2), true, true);
    } else if (startsWith("<\0", 2)) {
        text = Utf16Text(bytes, false, false); // UTF-16 without a mark
    } else if (startsWith("\0<", 2)) {
        text = Utf16Text(bytes, true, false);
    } else {
        // The declared name is lowered, so the comparisons below ignore case, and an Other
        // encoding keeps this lowered name for Save.
        std::string declared = Lower(DeclaredEncoding(bytes));
        if (declared == "utf-8" || declared == "utf8") {
            text.utf8 = bytes;
        } else if (declared == "windows-1252" || declared == "cp1252" || declared == "x-cp1252") {
            std::string copy = bytes;
            DropNul(copy);
            text.utf8 = Cp1252ToUtf8(copy);
            text.encoding = XmlEncoding::Cp1252;
            text.name = "WINDOWS-1252";
        } else if (declared.empty() || declared.rfind("utf-16", 0) == 0 ||
                   declared.rfind("ucs-2", 0) == 0 || declared == "unicode") {
            // Nothing declared, or a 16-bit encoding claimed by 8-bit bytes: guess.
            return GuessedText(bytes);
        } else {
            // Any other name goes to iconv. If the name is unknown or the bytes are invalid in it,
            // the code falls back to the guess, which then reports UTF-8 or Windows-1252 instead
            // of the declared name.
            std::string copy = bytes;
            DropNul(copy);
            auto converted = IconvToUtf8(copy, declared);
            if (!converted)
                return GuessedText(bytes);
            text.utf8 = std::move(*converted);
            text.encoding = XmlEncoding::Other;
            text.name = declared;
        }
    }
    // The byte-order-mark, UTF-16 and declared UTF-8 paths still hold any NULs, so they are
    // dropped here for every branch that reaches this point.
    DropNul(text.utf8);
    return text;
}

bool IsBlank(const char* s) {
    for (; *s; ++s) {
        if (*s != ' ' && *s != '\t' && *s != '\r' && *s != '\n')
            return false;
    }
    return true;
}

// Layout text is a whitespace-only text node that contains a line break; spaces between content on
// one line do not count.
bool IsLayoutText(const pugi::xml_node& node) {
    return node && node.type() == pugi::node_pcdata && IsBlank(node.value()) &&
           std::string(node.value()).find('\n') != std::string::npos;
}

/// The line break and indentation written before `node`, when there is one.
std::optional<std::string> IndentBefore(const pugi::xml_node& node) {
    pugi::xml_node before = node.previous_sibling();
    if (IsLayoutText(before))
        return std::string(before.value());
    return std::nullopt;
}

/// True when the element's start tag in the source ends with "/>".
bool WrittenAsEmptyElementTag(const pugi::xml_node& element, const std::string& source) {
    // offset_debug gives the element's start in the parsed text. Without a usable offset, the
    // element is treated as written "/>", so no text is added to it.
    std::ptrdiff_t offset = element.offset_debug();
    if (offset < 0 || static_cast<std::size_t>(offset) >= source.size())
        return true;
    char quote = 0;
    char last = 0;
    for (std::size_t i = static_cast<std::size_t>(offset); i < source.size(); ++i) {
        char c = source[i];
        // Characters inside quoted attribute values are skipped, so a '>' or '/' in a value does
        // not end the tag.
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            // Whitespace never updates last, so "<a />" still counts as an empty-element tag.
            return last == '/';
        } else if (c != ' ' && c != '\t' && c != '\r' && c != '\n') {
            last = c;
        }
    }
    return true;
}

/// Gives every childless element that was written with a start and an end tag an empty text,
/// so that it is written back the same way instead of as an empty-element tag. Iterative: a
/// deeply nested file must not exhaust the stack.
void KeepEmptyElementForm(pugi::xml_node root, const std::string& source) {
    pugi::xml_node n = root.first_child();
    while (n) {
        // first_child is tested before the empty text is appended, so the new text node is never
        // visited, and the walk moves on as it would from a leaf.
        if (n.type() == pugi::node_element && !n.first_child()) {
            if (!WrittenAsEmptyElementTag(n, source))
                n.append_child(pugi::node_pcdata);
        } else if (n.type() == pugi::node_element) {
            n = n.first_child();
            continue;
        }
        // Next node in document order that is not below `n`.
        while (n && n != root && !n.next_sibling())
            n = n.parent();
        // The climb stops at root, so the walk never leaves the subtree it was given.
        if (!n || n == root)
            break;
        n = n.next_sibling();
    }
}

} // namespace

// level is the node whose children FindElement scans, current is the element found there, and
// child is the element found under current. A null current or child means the next search starts
// from the first child.
struct XmlDocument::Impl {
    pugi::xml_document doc;
    pugi::xml_node level;
    pugi::xml_node current;
    pugi::xml_node child;
    XmlEncoding encoding = XmlEncoding::Utf8;
    std::string encodingName = "UTF-8";
    bool byteOrderMark = false;
    // Set when the parser stopped at an error. Save then refuses to write the partial tree.
    bool malformed = false;
    /// The declaration exactly as the file wrote it (quotes, spacing), restored on output.
    std::string declarationSource;

    Impl() { level = doc; }

    void Clear() {
        doc.reset();
        level = doc;
        current = pugi::xml_node();
        child = pugi::xml_node();
        encoding = XmlEncoding::Utf8;
        encodingName = "UTF-8";
        byteOrderMark = false;
        malformed = false;
        declarationSource.clear();
    }

    void Parse(const std::string& utf8) {
        pugi::xml_parse_result result =
            doc.load_buffer(utf8.data(), utf8.size(), kParseOptions, pugi::encoding_utf8);
        // A fault keeps the part of the tree recognised before it; nothing is reported.
        malformed = !result;
        // Runs on the very text that was parsed, because the offsets pugixml recorded index into
        // it.
        KeepEmptyElementForm(doc, utf8);
        std::size_t declStart = utf8.find_first_not_of(" \t\r\n");
        // The whitespace test after "<?xml" keeps a processing instruction such as
        // <?xml-stylesheet ...?> from being taken for the declaration.
        if (declStart != std::string::npos && utf8.compare(declStart, 5, "<?xml") == 0 &&
            declStart + 5 < utf8.size() &&
            std::isspace(static_cast<unsigned char>(utf8[declStart + 5]))) {
            std::size_t declEnd = utf8.find("?>", declStart);
            if (declEnd != std::string::npos)
                declarationSource = utf8.substr(declStart, declEnd + 2 - declStart);
        }
        // load_buffer replaced the whole tree, so any node the cursor held is gone and the cursor
        // restarts at the document.
        level = doc;
        current = pugi::xml_node();
        child = pugi::xml_node();
    }

    /// Appends an element to `parent`, following the indentation its children already have.
    pugi::xml_node AppendElement(pugi::xml_node parent, const std::string& tag) {
        pugi::xml_node lastElement;
        for (pugi::xml_node n = parent.last_child(); n; n = n.previous_sibling()) {
            if (n.type() == pugi::node_element) {
                lastElement = n;
                break;
            }
        }
        std::optional<std::string> indent;
        std::optional<std::string> closing;
        // A new sibling copies the line break and indentation found before the last existing
        // element child. With no element child yet, the indentation is derived from the parent's
        // own.
        if (lastElement) {
            indent = IndentBefore(lastElement);
        } else if (parent.type() == pugi::node_element) {
            std::optional<std::string> parentIndent = IndentBefore(parent);
            if (parentIndent) {
                std::string unit;
                std::optional<std::string> grandIndent = IndentBefore(parent.parent());
                // The indentation step is what the parent's indent adds to its parent's. A parent
                // at "\n    " under "\n  " gives "  ", so the new element gets "\n      " and the
                // end tag returns to "\n    ". Otherwise the step is the parent's indent after its
                // last line break, or two spaces when that is empty.
                if (parent.parent().type() == pugi::node_element && grandIndent &&
                    parentIndent->size() > grandIndent->size() &&
                    parentIndent->compare(0, grandIndent->size(), *grandIndent) == 0) {
                    unit = parentIndent->substr(grandIndent->size());
                } else {
                    unit = parentIndent->substr(parentIndent->rfind('\n') + 1);
                    if (unit.empty())
                        unit = "  ";
                }
                indent = *parentIndent + unit;
                closing = *parentIndent;
            }
        }

        pugi::xml_node last = parent.last_child();
        bool trailingLayout = IsLayoutText(last);
        pugi::xml_node element;
        // If the parent already ends with a line break before its end tag, that text stays last
        // and the new element goes before it. Otherwise closing follows the element, so the end
        // tag starts on its own line.
        if (trailingLayout) {
            // Insert before the line break that precedes the parent's end tag.
            if (indent)
                parent.insert_child_before(pugi::node_pcdata, last).set_value(indent->c_str());
            element = parent.insert_child_before(pugi::node_element, last);
        } else {
            if (indent)
                parent.append_child(pugi::node_pcdata).set_value(indent->c_str());
            element = parent.append_child(pugi::node_element);
            if (closing)
                parent.append_child(pugi::node_pcdata).set_value(closing->c_str());
        }
        element.set_name(tag.c_str());
        return element;
    }
};

XmlDocument::XmlDocument() : m_impl(std::make_unique<Impl>()) {}
XmlDocument::~XmlDocument() = default;
XmlDocument::XmlDocument(XmlDocument&&) noexcept = default;
XmlDocument& XmlDocument::operator=(XmlDocument&&) noexcept = default;

bool XmlDocument::Load(const std::string& path) {
    // Clear runs first, so a file that cannot be read leaves an empty document. The result is true
    // once the file is read, even when parsing stopped early; IsMalformed tells that case apart.
    m_impl->Clear();
    std::optional<Bytes> bytes = ReadWholeFile(path);
    if (!bytes)
        return false;
    DecodedText text = DecodeFile(std::string(bytes->begin(), bytes->end()));
    m_impl->Parse(text.utf8);
    // Parse leaves the encoding fields as Clear set them; the decoding result fills them only
    // afterwards.
    m_impl->encoding = text.encoding;
    m_impl->encodingName = text.name;
    m_impl->byteOrderMark = text.byteOrderMark;
    return true;
}

bool XmlDocument::LoadFromString(const std::string& utf8Text) {
    m_impl->Clear();
    // The text is taken as UTF-8 without decoding, so a later Save writes UTF-8 without a byte
    // order mark, as Clear set.
    std::string text = utf8Text;
    DropNul(text);
    m_impl->Parse(text);
    return !m_impl->malformed;
}

std::string XmlDocument::ToString() const {
    std::ostringstream out;
    m_impl->doc.save(out, "", kSaveOptions, pugi::encoding_utf8);
    std::string text = out.str();
    // The parser normalises the declaration's quotes and spacing; put the original back.
    if (!m_impl->declarationSource.empty()) {
        for (pugi::xml_node n = m_impl->doc.first_child(); n; n = n.next_sibling()) {
            if (n.type() != pugi::node_declaration)
                continue;
            std::ostringstream decl;
            n.print(decl, "", kSaveOptions, pugi::encoding_utf8);
            // Printing the declaration node alone with the same options gives the exact text to
            // search for. Only its first occurrence in the output is replaced, and only the first
            // declaration node is handled.
            std::size_t at = text.find(decl.str());
            if (at != std::string::npos)
                text.replace(at, decl.str().size(), m_impl->declarationSource);
            break;
        }
    }
    return text;
}

bool XmlDocument::Save(const std::string& path) const {
    if (m_impl->malformed)
        return false;
    std::string text = ToString();
    std::string bytes;
    switch (m_impl->encoding) {
    case XmlEncoding::Utf8:
        // Only the UTF-8 and UTF-16 forms get a byte order mark, and only when the file had one.
        bytes = m_impl->byteOrderMark ? "\xEF\xBB\xBF" + text : text;
        break;
    case XmlEncoding::Utf16LE:
        bytes = (m_impl->byteOrderMark ? std::string("\xFF\xFE") : std::string()) +
                Utf8ToUtf16(text, false);
        break;
    case XmlEncoding::Utf16BE:
        bytes = (m_impl->byteOrderMark ? std::string("\xFE\xFF") : std::string()) +
                Utf8ToUtf16(text, true);
        break;
    case XmlEncoding::Cp1252:
        bytes = Utf8ToCp1252(text);
        break;
    case XmlEncoding::Other: {
        std::optional<std::string> converted = IconvFromUtf8(text, m_impl->encodingName);
        if (!converted)
            return false;
        bytes = std::move(*converted);
        break;
    }
    }
    // An unchanged file is left alone (no new inode, no new time stamp).
    std::optional<Bytes> existing = ReadWholeFile(path);
    // A file that is missing or unreadable fails this comparison and is simply written.
    if (existing && existing->size() == bytes.size() &&
        std::equal(existing->begin(), existing->end(), bytes.begin(),
                   [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); }))
        return true;
    return WriteFileAtomic(path, bytes);
}

void XmlDocument::RewindAll() {
    m_impl->level = m_impl->doc;
    m_impl->current = pugi::xml_node();
    m_impl->child = pugi::xml_node();
}

void XmlDocument::Rewind() {
    m_impl->current = pugi::xml_node();
    m_impl->child = pugi::xml_node();
}

void XmlDocument::RewindChildren() {
    m_impl->child = pugi::xml_node();
}

bool XmlDocument::FindElement(const std::string& tag) {
    // The search continues after the current element, so repeated calls with the same tag visit
    // each match at the level in turn. An empty tag matches any element.
    pugi::xml_node start =
        m_impl->current ? m_impl->current.next_sibling() : m_impl->level.first_child();
    for (pugi::xml_node n = start; n; n = n.next_sibling()) {
        if (n.type() == pugi::node_element && (tag.empty() || tag == n.name())) {
            m_impl->current = n;
            // The child cursor belonged to the previous element, so it restarts.
            m_impl->child = pugi::xml_node();
            return true;
        }
    }
    return false;
}

bool XmlDocument::EnterElement() {
    if (!m_impl->current)
        return false;
    // The found child becomes current at the new level, so FindElement continues after it. With no
    // child, the next FindElement starts at the old current's first child.
    m_impl->level = m_impl->current;
    m_impl->current = m_impl->child;
    m_impl->child = pugi::xml_node();
    return true;
}

bool XmlDocument::FindChild(const std::string& tag) {
    // With no current element, FindElement() first chooses one at the level, so FindChild also
    // works straight after a rewind.
    if (!m_impl->current && !FindElement())
        return false;
    pugi::xml_node start =
        m_impl->child ? m_impl->child.next_sibling() : m_impl->current.first_child();
    for (pugi::xml_node n = start; n; n = n.next_sibling()) {
        if (n.type() == pugi::node_element && tag == n.name()) {
            m_impl->child = n;
            return true;
        }
    }
    return false;
}

std::string XmlDocument::ChildText() const {
    std::string text;
    for (pugi::xml_node n = m_impl->child.first_child(); n; n = n.next_sibling()) {
        // Only direct text and CDATA children are joined; text inside nested elements is left out.
        // With no child the loop does not run and the result is empty.
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata)
            text += n.value();
    }
    return text;
}

std::string XmlDocument::ChildAttribute(const std::string& name) const {
    return m_impl->child.attribute(name.c_str()).value();
}

void XmlDocument::SetChildText(const std::string& text) {
    if (!m_impl->child)
        return;
    // Every child is removed, nested elements included, so afterwards the element holds only the
    // new text.
    m_impl->child.remove_children();
    m_impl->child.append_child(pugi::node_pcdata).set_value(text.c_str());
}

void XmlDocument::SetChildAttribute(const std::string& name, const std::string& value) {
    if (!m_impl->child)
        return;
    pugi::xml_attribute attr = m_impl->child.attribute(name.c_str());
    // An existing attribute keeps its place; a new one is appended after the others.
    if (!attr)
        attr = m_impl->child.append_attribute(name.c_str());
    attr.set_value(value.c_str());
}

void XmlDocument::AddElement(const std::string& tag) {
    // The element is appended among level's children and becomes current, so AddChild can fill it
    // next.
    m_impl->current = m_impl->AppendElement(m_impl->level, tag);
    m_impl->child = pugi::xml_node();
}

void XmlDocument::AddChild(const std::string& tag, const std::string& text) {
    if (!m_impl->current)
        return;
    pugi::xml_node element = m_impl->AppendElement(m_impl->current, tag);
    // The text node is added even for empty text, so the element is written with a start and an
    // end tag.
    element.append_child(pugi::node_pcdata).set_value(text.c_str());
    m_impl->child = element;
}

bool XmlDocument::OpenAtRoot(const std::string& path) {
    // Whatever Load returns, the cursor is then moved into the document's first element, which
    // makes level the root so FindElement walks its children. After a failed load the tree is
    // empty and EnterElement enters nothing.
    bool loaded = Load(path);
    RewindAll();
    FindElement();
    EnterElement();
    return loaded;
}

XmlEncoding XmlDocument::Encoding() const {
    return m_impl->encoding;
}

std::string XmlDocument::EncodingName() const {
    return m_impl->encodingName;
}

bool XmlDocument::HadByteOrderMark() const {
    return m_impl->byteOrderMark;
}

bool XmlDocument::IsMalformed() const {
    return m_impl->malformed;
}

} // namespace torvak
