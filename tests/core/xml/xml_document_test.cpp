/*
 * Exercises XmlDocument's cursor, edits and file handling. The cursor holds a level (the element
 * whose children are walked), a current element within that level, and a current child of that
 * element. FindElement and FindChild search forward from the current position, and a failed search
 * keeps it. Rewind and RewindChildren restart a search, RewindAll returns to the document level,
 * and EnterElement descends. Edits act at the cursor and copy the surrounding layout. Files are
 * read with their encoding and byte order mark detected, written back byte for byte when
 * unchanged, and refused for saving when malformed.
 */
#include "xml/xml_document.h"

#include <gtest/gtest.h>

#include "temp_dir.h"

namespace torvak {
namespace {

using test::CTempDir;

// CONFIG lies before CHINFO, and an other element sits between the items, so forward search and
// skipping by name can both be checked.
const char* const kCatalogue = "<?xml version=\"1.0\"?>\n"
                               "<lang>\n"
                               "  <CONFIG>\n"
                               "    <disp>Q5PLUS</disp>\n"
                               "  </CONFIG>\n"
                               "  <CHINFO>\n"
                               "    <item n=\"a\">first</item>\n"
                               "    <other>x</other>\n"
                               "    <item>second</item>\n"
                               "    <item>third</item>\n"
                               "  </CHINFO>\n"
                               "</lang>\n";

// From the document level, takes the first element, the root, and enters it, so the root's
// sections form the current level.
XmlDocument AtRoot(const std::string& text) {
    XmlDocument doc;
    EXPECT_TRUE(doc.LoadFromString(text));
    doc.RewindAll();
    EXPECT_TRUE(doc.FindElement());
    EXPECT_TRUE(doc.EnterElement());
    return doc;
}

TEST(XmlCursor, FindChildWalksLikeNamedKeysAndKeepsTheLastOne) {
    XmlDocument doc = AtRoot(kCatalogue);
    ASSERT_TRUE(doc.FindElement("CHINFO"));
    std::vector<std::string> seen;
    // The loop ends on the first failed lookup, which leaves the last item current.
    while (doc.FindChild("item"))
        seen.push_back(doc.ChildText());
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_EQ(doc.ChildText(), "third") << "the failed lookup keeps the cursor";
    // RewindChildren restarts the child search within the same element.
    doc.RewindChildren();
    ASSERT_TRUE(doc.FindChild("item"));
    EXPECT_EQ(doc.ChildText(), "first");
}

TEST(XmlCursor, FailedLookupsLeaveTheCursorAlone) {
    XmlDocument doc = AtRoot(kCatalogue);
    ASSERT_TRUE(doc.FindElement("CHINFO"));
    ASSERT_TRUE(doc.FindChild("other"));
    EXPECT_FALSE(doc.FindChild("missing"));
    EXPECT_EQ(doc.ChildText(), "x");
    EXPECT_TRUE(doc.FindChild("item")) << "search continues after the current child";
    EXPECT_EQ(doc.ChildText(), "second");

    // FindElement searches after the current element: CONFIG lies before CHINFO.
    EXPECT_FALSE(doc.FindElement("CONFIG"));
    EXPECT_EQ(doc.ChildText(), "second") << "current child kept too";
    // Rewind clears the current element and child, so the next search starts at the level's first
    // element.
    doc.Rewind();
    EXPECT_EQ(doc.ChildText(), "");
    EXPECT_TRUE(doc.FindElement("CONFIG"));
}

TEST(XmlCursor, ReadsTextsAndAttributes) {
    // The text joins the decoded entities, the character reference and the CDATA content. A
    // missing attribute or an empty element reads as an empty string.
    XmlDocument doc = AtRoot("<r><S><k a=\"1 &amp; 2\">a &lt;b&gt; &#65;<![CDATA[<raw>]]></k>"
                             "<e></e></S></r>");
    struct Case {
        const char* key;
        const char* attribute;
        const char* text;
        const char* attributeValue;
    } cases[] = {
        {"k", "a", "a <b> A<raw>", "1 & 2"},
        {"k", "missing", "a <b> A<raw>", ""},
        {"e", "a", "", ""},
    };
    for (const auto& c : cases) {
        // FindElement would otherwise search after S, so each case rewinds first.
        doc.Rewind();
        ASSERT_TRUE(doc.FindElement("S"));
        ASSERT_TRUE(doc.FindChild(c.key)) << c.key;
        EXPECT_EQ(doc.ChildText(), c.text) << c.key;
        EXPECT_EQ(doc.ChildAttribute(c.attribute), c.attributeValue) << c.key;
    }
    doc.Rewind();
    EXPECT_EQ(doc.ChildText(), "") << "no current child";
    EXPECT_EQ(doc.ChildAttribute("a"), "");
}

TEST(XmlCursor, FindChildWithoutCurrentElementTakesTheFirstElement) {
    XmlDocument doc = AtRoot(kCatalogue);
    // With no current element, the level's first element, CONFIG, is searched.
    EXPECT_TRUE(doc.FindChild("disp"));
    EXPECT_EQ(doc.ChildText(), "Q5PLUS");
}

TEST(XmlCursor, EnterElementMovesDownOneLevel) {
    XmlDocument doc = AtRoot("<r><A><B><C>deep</C></B><D/></A></r>");
    XmlDocument empty;
    // A document with nothing loaded cannot be entered.
    EXPECT_FALSE(empty.EnterElement());

    ASSERT_TRUE(doc.FindElement("A"));
    ASSERT_TRUE(doc.FindChild("B"));
    ASSERT_TRUE(doc.EnterElement()); // level A, current element B, no child
    EXPECT_TRUE(doc.FindChild("C"));
    EXPECT_EQ(doc.ChildText(), "deep");
    EXPECT_TRUE(doc.FindElement("D")) << "siblings of B are now elements of the level";

    // Entering without a current child leaves no current element: the search starts at the
    // new level's first child.
    doc.RewindAll();
    ASSERT_TRUE(doc.FindElement());
    ASSERT_TRUE(doc.EnterElement());
    ASSERT_TRUE(doc.FindElement("A"));
    ASSERT_TRUE(doc.EnterElement());
    EXPECT_TRUE(doc.FindChild("C")) << "FindChild takes the first element, B";
    EXPECT_EQ(doc.ChildText(), "deep");

    // AddElement appends at the end of the level, not after the current element.
    doc.RewindAll();
    ASSERT_TRUE(doc.FindElement());
    ASSERT_TRUE(doc.EnterElement());
    ASSERT_TRUE(doc.FindElement("A"));
    ASSERT_TRUE(doc.EnterElement()); // level A
    ASSERT_TRUE(doc.FindElement("B"));
    // AddElement makes E the current element, so the next FindElement finds nothing after it. D
    // keeps its self-closing form in the output.
    doc.AddElement("E");
    EXPECT_FALSE(doc.FindElement()) << "E is the last element of A";
    EXPECT_EQ(doc.ToString(), "<r><A><B><C>deep</C></B><D/><E/></A></r>");
    doc.RewindAll();
    EXPECT_TRUE(doc.FindElement());
    EXPECT_FALSE(doc.FindElement()) << "only one element at the document level";
}

TEST(XmlEdit, SaveTextShapeAddsSectionAndKeyFollowingTheLayout) {
    XmlDocument doc =
        AtRoot("<?xml version=\"1.0\"?>\n<set>\n  <A>\n    <k>1</k>\n  </A>\n</set>\n");
    // AddElement makes CONFIG current. Each AddChild appends a key and makes it current, so
    // ChildText reads the last one.
    doc.AddElement("CONFIG");
    doc.AddChild("autoport", "1");
    doc.AddChild("port", "3");
    EXPECT_EQ(doc.ChildText(), "3");
    // CONFIG is now the last element, so A, which lies before it, is not found.
    ASSERT_TRUE(doc.FindElement("A") == false);
    doc.Rewind();
    ASSERT_TRUE(doc.FindElement("A"));
    // New sections and keys take the line breaks and two- and four-space indents of their
    // siblings. The compact document below gets no whitespace.
    doc.AddChild("k2", "2");
    EXPECT_EQ(doc.ToString(), "<?xml version=\"1.0\"?>\n<set>\n"
                              "  <A>\n    <k>1</k>\n    <k2>2</k2>\n  </A>\n"
                              "  <CONFIG>\n    <autoport>1</autoport>\n    <port>3</port>\n"
                              "  </CONFIG>\n</set>\n");

    XmlDocument compact = AtRoot("<set></set>");
    compact.AddElement("CONFIG");
    compact.AddChild("autoport", "1");
    EXPECT_EQ(compact.ToString(), "<set><CONFIG><autoport>1</autoport></CONFIG></set>");
}

TEST(XmlEdit, SpecialCharactersRoundTrip) {
    CTempDir dir;
    // Holds every character XML escapes plus the CDATA end marker, used in both text and an
    // attribute.
    const std::string value = "a < b && c > d \"q\" 'x' ]]>";
    XmlDocument doc = AtRoot("<r><S><k>old</k></S></r>");
    ASSERT_TRUE(doc.FindChild("k"));
    doc.SetChildText(value);
    doc.SetChildAttribute("at", value);
    // Setting the same attribute again replaces its value.
    doc.SetChildAttribute("at", value + "!");
    EXPECT_EQ(doc.ChildText(), value);
    ASSERT_TRUE(doc.Save(dir.File("s.xml")));

    XmlDocument back;
    // OpenAtRoot reads the file and positions the cursor as AtRoot does.
    ASSERT_TRUE(back.OpenAtRoot(dir.File("s.xml")));
    ASSERT_TRUE(back.FindChild("k"));
    EXPECT_EQ(back.ChildText(), value);
    EXPECT_EQ(back.ChildAttribute("at"), value + "!");
}

TEST(XmlEdit, EditsWithoutCursorDoNothing) {
    XmlDocument doc = AtRoot("<r><S/></r>");
    // Without a current child the setters do nothing. After Rewind there is no current element
    // either, so AddChild is ignored, whereas FindChild would fall back to the first element.
    doc.SetChildText("x");
    doc.SetChildAttribute("a", "b");
    doc.Rewind();
    doc.AddChild("k", "v");
    EXPECT_EQ(doc.ToString(), "<r><S/></r>");
}

// A UTF-16 text as bytes in the wanted byte order, without the code under test.
std::string Utf16Bytes(const std::u16string& text, bool bigEndian) {
    std::string out;
    for (char16_t u : text) {
        // A char16_t holds one UTF-16 unit, so a character outside the basic plane already arrives
        // as two units and needs no pair handling.
        char hi = static_cast<char>(u >> 8);
        char lo = static_cast<char>(u & 0xFF);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    }
    return out;
}

TEST(XmlFile, EncodingsRoundTripByteForByte) {
    const std::u16string wide =
        u"<?xml version=\"1.0\" "
        u"encoding=\"UTF-16\"?>\r\n<r>\r\n\t<S><k>\u00e9\u4e2d\U0001F600</k></S>\r\n</r>\r\n";
    struct Case {
        const char* name;
        std::string bytes;
        XmlEncoding encoding;
        bool bom;
        std::string text; // UTF-8 value of S/k
    } cases[] = {
        {"utf-8 plain", "<r><S><k>\xC3\xA9</k></S></r>\n", XmlEncoding::Utf8, false, "\xC3\xA9"},
        {"utf-8 bom",
         "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<r><!-- c --><S><k>\xC3\xA9</k></S></r>",
         XmlEncoding::Utf8, true, "\xC3\xA9"},
        {"utf-16le bom", "\xFF\xFE" + Utf16Bytes(wide, false), XmlEncoding::Utf16LE, true,
         "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80"},
        {"utf-16be bom", "\xFE\xFF" + Utf16Bytes(wide, true), XmlEncoding::Utf16BE, true,
         "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80"},
        {"utf-16le no bom", Utf16Bytes(wide, false), XmlEncoding::Utf16LE, false,
         "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80"},
        {"windows-1252 declared",
         "<?xml version=\"1.0\" encoding=\"windows-1252\"?><r><S><k>\x80\xE9\x81</k></S></r>",
         XmlEncoding::Cp1252, false, "\xE2\x82\xAC\xC3\xA9\xC2\x81"},
        {"8-bit undeclared", "<r><S><k>caf\xE9 \x93q\x94</k></S></r>", XmlEncoding::Cp1252, false,
         "caf\xC3\xA9 \xE2\x80\x9Cq\xE2\x80\x9D"},
        {"declared utf-16 but 8-bit",
         "<?xml version=\"1.0\" encoding=\"utf-16\"?><r><S><k>a</k></S></r>", XmlEncoding::Utf8,
         false, "a"},
        {"iso-8859-5 through iconv",
         "<?xml version='1.0' encoding='ISO-8859-5'?><r><S><k>\xB0\xB1</k></S></r>",
         XmlEncoding::Other, false, "\xD0\x90\xD0\x91"},
        {"gb2312 through iconv",
         "<?xml version=\"1.0\" encoding=\"gb2312\"?>\n<r><S><k>\xD6\xD0\xCE\xC4</k></S></r>\n",
         XmlEncoding::Other, false, "\xE4\xB8\xAD\xE6\x96\x87"},
    };
    CTempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dir.Write("in.xml", c.bytes);
        XmlDocument doc;
        ASSERT_TRUE(doc.OpenAtRoot(dir.File("in.xml")));
        EXPECT_FALSE(doc.IsMalformed());
        // UTF-16 without a mark is recognised from its bytes, and a file declaring UTF-16 but
        // holding 8-bit text is read as UTF-8. Undeclared 8-bit text is read as Windows-1252, and
        // other declared encodings go through iconv as Other.
        EXPECT_EQ(doc.Encoding(), c.encoding);
        EXPECT_EQ(doc.HadByteOrderMark(), c.bom);
        ASSERT_TRUE(doc.FindElement("S"));
        ASSERT_TRUE(doc.FindChild("k"));
        EXPECT_EQ(doc.ChildText(), c.text);
        ASSERT_TRUE(doc.Save(dir.File("out.xml")));
        // With no edits, Save reproduces the mark, declaration, line ends and encoding of the
        // original.
        EXPECT_EQ(dir.Read("out.xml"), c.bytes);
    }
}

TEST(XmlFile, EightBitTargetsWriteQuestionMarksForMissingCharacters) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string expected;
    } cases[] = {
        {"windows-1252", "<r><S><k>\xE9</k></S></r>", "<r><S><k>\xE9?\x80?</k></S></r>"},
        {"iso-8859-5", "<?xml version=\"1.0\" encoding=\"iso-8859-5\"?><r><S><k/></S></r>",
         "<?xml version=\"1.0\" encoding=\"iso-8859-5\"?><r><S><k>\xE9?\xA4?</k></S></r>"},
    };
    CTempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dir.Write("f.xml", c.bytes);
        XmlDocument doc;
        ASSERT_TRUE(doc.OpenAtRoot(dir.File("f.xml")));
        ASSERT_TRUE(doc.FindChild("k"));
        std::string text = doc.ChildText();
        // é or щ (which the Cyrillic page has), then a CJK character, € / Є, and an emoji.
        doc.SetChildText(std::string(c.name) == "windows-1252"
                             ? "\xC3\xA9\xE4\xB8\xAD\xE2\x82\xAC\xF0\x9F\x98\x80"
                             : "\xD1\x89\xE4\xB8\xAD\xD0\x84\xF0\x9F\x98\x80");
        ASSERT_TRUE(doc.Save(dir.File("f.xml")));
        // Each character becomes one byte: those the page has are mapped, and every other one, the
        // emoji included, becomes a single '?'.
        EXPECT_EQ(dir.Read("f.xml"), c.expected);
    }
}

TEST(XmlFile, NulCharactersAreDropped) {
    CTempDir dir;
    // The lengths 25 and 24 keep the embedded and trailing NULs in the strings. Both the 8-bit and
    // the UTF-16 NULs are removed on reading.
    dir.Write("a.xml", std::string("<r><S><k>a\0b</k></S></r>\0", 25));
    dir.Write("w.xml",
              "\xFF\xFE" + Utf16Bytes(std::u16string(u"<r><S><k>c\0d</k></S></r>", 24), false));
    struct Case {
        const char* file;
        const char* text;
    } cases[] = {{"a.xml", "ab"}, {"w.xml", "cd"}};
    for (const auto& c : cases) {
        XmlDocument doc;
        ASSERT_TRUE(doc.OpenAtRoot(dir.File(c.file)));
        ASSERT_TRUE(doc.FindChild("k")) << c.file;
        EXPECT_EQ(doc.ChildText(), c.text);
    }
}

TEST(XmlFile, SaveKeepsWhatWasNotChanged) {
    CTempDir dir;
    const std::string before = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                               "<!-- settings -->\r\n"
                               "<set>\r\n"
                               "\t<CONFIG>\r\n"
                               "\t\t<port>1</port>   <!-- the COM number -->\r\n"
                               "\t\t<empty></empty><short/>\r\n"
                               "\t\t<spaced>  x  </spaced>\r\n"
                               "\t</CONFIG>\r\n"
                               "</set>\r\n";
    dir.Write("s.xml", before);
    XmlDocument doc;
    ASSERT_TRUE(doc.OpenAtRoot(dir.File("s.xml")));
    ASSERT_TRUE(doc.FindChild("port"));
    doc.SetChildText("7");
    ASSERT_TRUE(doc.Save(dir.File("s.xml")));
    std::string expected = before;
    // Only the edited text may differ. Line ends, tabs, comments, empty and self-closing elements
    // and padded text are written back as they were. 7 is the length of <port>1.
    expected.replace(expected.find("<port>1"), 7, "<port>7");
    EXPECT_EQ(dir.Read("s.xml"), expected);
}

TEST(XmlFile, MalformedFileAnswersWhatItCanAndIsNotOverwritten) {
    CTempDir dir;
    // The unescaped < inside s_x breaks the file. Elements before it are found, but late, after
    // it, is not.
    const std::string broken = "<lang><CONFIG><disp>Q5PLUS</disp><lang>en</lang></CONFIG>"
                               "<DLGS><s_err>Error</s_err><s_x>a < b</s_x><late>no</late></DLGS>";
    dir.Write("l.xml", broken);
    XmlDocument doc;
    ASSERT_TRUE(doc.OpenAtRoot(dir.File("l.xml")));
    EXPECT_TRUE(doc.IsMalformed());
    struct Case {
        const char* section;
        const char* key;
        bool found;
        const char* text;
    } cases[] = {
        {"CONFIG", "disp", true, "Q5PLUS"},
        {"CONFIG", "lang", true, "en"},
        {"DLGS", "s_err", true, "Error"},
        {"DLGS", "late", false, ""},
    };
    for (const auto& c : cases) {
        doc.Rewind();
        bool found = doc.FindElement(c.section) && doc.FindChild(c.key);
        EXPECT_EQ(found, c.found) << c.key;
        if (found) {
            EXPECT_EQ(doc.ChildText(), c.text);
        }
    }
    EXPECT_FALSE(doc.Save(dir.File("l.xml"))) << "the partial tree would lose the rest";
    EXPECT_EQ(dir.Read("l.xml"), broken);

    // Not XML at all: nothing to find, nothing crashes.
    dir.Write("bin.xml", std::string("\x01\xFF<<>>&&\0\x80", 10));
    XmlDocument junk;
    // OpenAtRoot succeeds even for junk; only the missing file below makes it fail.
    EXPECT_TRUE(junk.OpenAtRoot(dir.File("bin.xml")));
    EXPECT_FALSE(junk.FindChild("k"));
}

TEST(XmlFile, DeepNestingDoesNotExhaustTheStack) {
    CTempDir dir;
    // 200000 levels of nesting. Loading, FindChild and ToString must finish both for the closed
    // file and for the one never closed.
    const int depth = 200000;
    std::string text = "<r><S>";
    for (int i = 0; i < depth; ++i)
        text += "<a>";
    text += "x";
    for (int i = 0; i < depth; ++i)
        text += "</a>";
    dir.Write("deep.xml", text + "</S></r>");
    dir.Write("open.xml", text); // never closed
    for (const char* name : {"deep.xml", "open.xml"}) {
        XmlDocument doc;
        ASSERT_TRUE(doc.OpenAtRoot(dir.File(name)));
        EXPECT_TRUE(doc.FindChild("a")) << name;
        EXPECT_FALSE(doc.ToString().empty());
    }
}

TEST(XmlFile, MissingFileGivesAnEmptyDocument) {
    CTempDir dir;
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadFromString("<r><S><k>1</k></S></r>"));
    // A failed open discards the previously loaded content, leaving nothing to find or print.
    EXPECT_FALSE(doc.OpenAtRoot(dir.File("none.xml")));
    EXPECT_FALSE(doc.FindElement());
    EXPECT_FALSE(doc.FindChild("k"));
    EXPECT_EQ(doc.ToString(), "");
}

TEST(XmlFile, SaveToUnwritablePlaceFailsAndKeepsTheOldFile) {
    CTempDir dir;
    dir.Write("s.xml", "<r><S><k>old</k></S></r>");
    XmlDocument doc;
    ASSERT_TRUE(doc.OpenAtRoot(dir.File("s.xml")));
    ASSERT_TRUE(doc.FindChild("k"));
    doc.SetChildText("new");
    // Neither a missing folder nor a folder as the target is written. The old file and the
    // document's edited text both stay.
    EXPECT_FALSE(doc.Save(dir.File("no/such/folder.xml")));
    EXPECT_FALSE(doc.Save(dir.Path())) << "a folder is not replaced";
    EXPECT_EQ(dir.Read("s.xml"), "<r><S><k>old</k></S></r>");
    EXPECT_EQ(doc.ChildText(), "new") << "the document keeps its content";
}

} // namespace
} // namespace torvak
