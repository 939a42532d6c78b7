/*
 * Exercises the catalogue helpers, which look up a section among the root's children and a key
 * among that section's children. The text, number, indexed, next-key, save and dialog readers are
 * covered. Each test builds its document with Catalogue. Several tests rely on the cursor these
 * helpers leave behind: a found key stays the current child, so LoadNextText or ChildAttribute
 * continue from it.
 */
#include "text/text_catalogue.h"

#include <climits>
#include <gtest/gtest.h>

namespace torvak {
namespace {

// Wraps the sections in a lang root and enters it, so the sections are the elements of the current
// level, where every helper expects the cursor. A load failure is reported, but the document is
// still returned.
XmlDocument Catalogue(const std::string& sections) {
    XmlDocument doc;
    EXPECT_TRUE(doc.LoadFromString("<lang>" + sections + "</lang>"));
    doc.RewindAll();
    doc.FindElement();
    doc.EnterElement();
    return doc;
}

TEST(TextCatalogue, LoadTextUnescapesAndFallsBack) {
    XmlDocument doc = Catalogue(R"(<S><two>line\nnext\tcol</two><empty></empty>)"
                                R"(<back>c:\\new \x</back><amp>a &amp; b</amp></S>)");
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"S", "two", "line\nnext\tcol"},
        {"S", "empty", ""},      // empty key: empty text, not the default
        {"S", "missing", "DEF"}, // missing key
        {"NOPE", "two", "DEF"},  // missing section
        {"S", "back", "c:\\\new \\x"},
        {"S", "amp", "a & b"},
    };
    // In the back case, a backslash before a second backslash is copied as typed and the scan
    // moves on one character. That second backslash and the n still form a newline, while \x stays
    // two characters. The &amp; entity is already decoded by the parser.
    for (const auto& c : cases)
        EXPECT_EQ(LoadText(doc, c.section, c.key, "DEF"), c.expected) << c.key;
}

TEST(TextCatalogue, LoadIntReadsLeadingDecimal) {
    struct Case {
        const char* text;
        int expected;
    } cases[] = {
        {"42", 42},
        {"  -7", -7},
        {"+3", 3},
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {" - 5", 0},
        {"\t9 10", 9},
        {"0x1F", 0},
        {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},
    };
    // Each case gets a fresh document. Leading spaces and tabs are skipped, and a sign must touch
    // the digits. Reading stops at the first non-digit, so 0x1F gives 0. Text without digits gives
    // 0, not the default. Values past the int range clamp to INT_MAX or INT_MIN.
    for (const auto& c : cases) {
        XmlDocument doc = Catalogue(std::string("<S><k>") + c.text + "</k></S>");
        EXPECT_EQ(LoadInt(doc, "S", "k", 5), c.expected) << "'" << c.text << "'";
    }
    // Only a missing key yields the default 5. LoadIndexedInt has no default argument and answers
    // 99 for a missing key, here and below.
    XmlDocument doc = Catalogue("<S/>");
    EXPECT_EQ(LoadInt(doc, "S", "k", 5), 5);
    EXPECT_EQ(LoadIndexedInt(doc, "S", "k", 1), 99);
}

TEST(TextCatalogue, LoadNextTextWalksLikeNamedKeys) {
    XmlDocument doc = Catalogue("<LANG><eng>en</eng><local>English</local>"
                                "<eng>de</eng><local>Deutsch</local><eng>fr</eng></LANG>");
    // LoadText leaves the first eng current. LoadNextText takes no section and searches forward
    // from that child for the name, skipping other names.
    EXPECT_EQ(LoadText(doc, "LANG", "eng", ""), "en");
    EXPECT_EQ(LoadNextText(doc, "eng", ""), "de");
    EXPECT_EQ(LoadNextText(doc, "local", ""), "Deutsch");
    EXPECT_EQ(LoadNextText(doc, "eng", ""), "fr");
    // No eng follows fr, so the default comes back and fr stays current. The local search then
    // fails too, since every local entry lies before fr.
    EXPECT_EQ(LoadNextText(doc, "eng", "end"), "end");
    EXPECT_EQ(LoadNextText(doc, "local", "none"), "none");
}

TEST(TextCatalogue, IndexedTextsAndChoiceLists) {
    XmlDocument doc = Catalogue("<DLGS><on_0>Off</on_0><on_2>Third</on_2><n_1>17</n_1></DLGS>");
    // Keys prefix_0 to prefix_N are read, giving N+1 entries with a blank for each missing key: 1
    // gives Off and a blank, and 2 adds Third. A negative N gives none, while a missing section
    // still gives N+1 blanks.
    EXPECT_EQ(ChoiceListTexts(doc, "DLGS", "on", 1), (std::vector<std::string>{"Off", ""}));
    EXPECT_EQ(ChoiceListTexts(doc, "DLGS", "on", 2),
              (std::vector<std::string>{"Off", "", "Third"}));
    EXPECT_TRUE(ChoiceListTexts(doc, "DLGS", "on", -1).empty());
    EXPECT_EQ(ChoiceListTexts(doc, "MISSING", "on", 0), (std::vector<std::string>{""}));
    EXPECT_EQ(LoadIndexedText(doc, "DLGS", "on", 2), "Third");
    EXPECT_EQ(LoadIndexedInt(doc, "DLGS", "n", 1), 17);
    EXPECT_EQ(LoadIndexedInt(doc, "DLGS", "n", 2), 99);
}

TEST(TextCatalogue, SaveTextCreatesWhatIsMissing) {
    XmlDocument doc = Catalogue("<A><k>1</k></A>");
    // Missing sections are appended at the end of the root and missing keys at the end of their
    // section, in call order. Text is escaped on output and decoded on reading.
    SaveInt(doc, "CONFIG", "autoport", 1); // no section
    SaveText(doc, "A", "k2", "x<&y");      // no key
    SaveText(doc, "A", "k", "changed");    // existing key
    SaveInt(doc, "CONFIG", "port", -3);
    EXPECT_EQ(doc.ToString(), "<lang><A><k>changed</k><k2>x&lt;&amp;y</k2></A>"
                              "<CONFIG><autoport>1</autoport><port>-3</port></CONFIG></lang>");
    EXPECT_EQ(LoadText(doc, "A", "k2", ""), "x<&y");
    EXPECT_EQ(LoadInt(doc, "CONFIG", "port", 0), -3);
}

TEST(TextCatalogue, PositionedKeyStaysCurrentForAttributes) {
    XmlDocument doc = Catalogue(R"(<CONFIG><ctc lower="670" upper="2541">50</ctc></CONFIG>)");
    // The found ctc stays the current child, so ChildAttribute reads its attributes without
    // another lookup.
    EXPECT_EQ(LoadInt(doc, "CONFIG", "ctc", 38), 50);
    EXPECT_EQ(doc.ChildAttribute("lower"), "670");
    EXPECT_EQ(doc.ChildAttribute("upper"), "2541");
}

TEST(TextCatalogue, DialogTextsAreLiteral) {
    XmlDocument doc =
        Catalogue(R"(<DLG_X><id_319>Caption\n</id_319><id_1027>Two\nlines</id_1027>)"
                  R"(<id_1028 display="hide"></id_1028><id_1029 display="HIDE">t</id_1029>)"
                  R"(<id_1>OK</id_1><id_2></id_2></DLG_X>)");
    // Dialog texts come back as written, so \n stays a backslash and an n. A missing id or section
    // gives an empty caption.
    EXPECT_EQ(DialogCaption(doc, "DLG_X", 319), "Caption\\n");
    EXPECT_EQ(DialogCaption(doc, "DLG_X", 320), "");
    EXPECT_EQ(DialogCaption(doc, "OTHER", 319), "");
    struct Case {
        int id;
        bool found;
        const char* text;
        bool hide;
    } cases[] = {
        {1027, true, "Two\\nlines", false},
        {1028, true, "", true},   // hidden, keeps its built-in text
        {1029, true, "t", false}, // the value must be exactly "hide"
        {1, true, "OK", false},
        {2, true, "", false},
        {3, false, "", false},
    };
    // hide is set only when the display attribute equals hide exactly. found separates an empty
    // element (id 2) from a missing one (id 3).
    for (const auto& c : cases) {
        ControlText t = DialogControlText(doc, "DLG_X", c.id);
        EXPECT_EQ(t.found, c.found) << c.id;
        EXPECT_EQ(t.text, c.text) << c.id;
        EXPECT_EQ(t.hide, c.hide) << c.id;
    }
    EXPECT_FALSE(DialogControlText(doc, "OTHER", 1).found);
}

} // namespace
} // namespace torvak
