/*
 * Tests how language files are found and chosen: listing lang_*.xml files, picking the file that
 * matches a display model and language, building a selection list with names taken from the
 * current document, and choosing a language for a model. LangFile builds each file's CONFIG block,
 * and CTempDir holds the files for one test.
 */
#include "text/language_discovery.h"

#include <filesystem>
#include <gtest/gtest.h>

#include "temp_dir.h"

namespace torvak {
namespace {

using test::CTempDir;

// Empty arguments leave their key out instead of writing an empty element, so the cases can cover
// missing keys; extra follows CONFIG inside root.
std::string LangFile(const std::string& disp, const std::string& lang,
                     const std::string& extra = std::string()) {
    std::string config;
    if (!disp.empty())
        config += "<disp>" + disp + "</disp>";
    if (!lang.empty())
        config += "<lang>" + lang + "</lang>";
    return "<?xml version=\"1.0\"?>\n<root><CONFIG>" + config + "</CONFIG>" + extra + "</root>\n";
}

// Only regular files named lang_, then any text, then .xml are listed, and the match is
// case-sensitive: lang_.xml counts, while Lang_fr.xml, the .bak file and the directory do not.
// Sorting is by byte, so "lang_Z" comes before "lang_en". A missing folder gives an empty list.
TEST(LanguageDiscovery, ListsOnlyMatchingRegularFilesInByteOrder) {
    CTempDir dir;
    for (const char* name : {"lang_zh.xml", "lang_Z.xml", "lang_en.xml", "lang_.xml",
                             "language.xml", "lang_en.xml.bak", "Lang_fr.xml", "setting.xml"})
        dir.Write(name, "<r/>");
    std::filesystem::create_directory(dir.File("lang_dir.xml"));
    std::vector<std::string> expected;
    for (const char* name : {"lang_.xml", "lang_Z.xml", "lang_en.xml", "lang_zh.xml"})
        expected.push_back(dir.File(name));
    EXPECT_EQ(ListLanguageFiles(dir.Path()), expected);
    EXPECT_TRUE(ListLanguageFiles(dir.File("missing")).empty());
}

// The first listed file whose disp and lang both equal the wanted names wins. With no match, the
// last listed file is chosen, and with no language file at all the passed path comes back
// unchanged. Missing keys never match, not even against empty names.
TEST(LanguageDiscovery, ChoosesTheFirstMatchOrTheLastFile) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files; // name, content
        const char* disp;
        const char* lang;
        const char* expected; // file name, or "" for the unchanged path
    } cases[] = {
        {"exact match",
         {{"lang_a.xml", LangFile("Q5PLUS", "de")},
          {"lang_b.xml", LangFile("Q5PLUS", "en")},
          {"lang_c.xml", LangFile("Q7", "en")}},
         "Q5PLUS",
         "en",
         "lang_b.xml"},
        {"two matches: first listed wins",
         {{"lang_b.xml", LangFile("Q5PLUS", "en")}, {"lang_a.xml", LangFile("Q5PLUS", "en")}},
         "Q5PLUS",
         "en",
         "lang_a.xml"},
        {"no match: last listed, whatever its model",
         {{"lang_a.xml", LangFile("Q5PLUS", "de")}, {"lang_z.xml", LangFile("Q7", "fr")}},
         "Q5PLUS",
         "en",
         "lang_z.xml"},
        {"missing keys never match",
         {{"lang_a.xml", LangFile("", "en")},
          {"lang_b.xml", LangFile("Q5PLUS", "")},
          {"lang_c.xml", "not xml at all"}},
         "Q5PLUS",
         "en",
         "lang_c.xml"},
        {"missing keys against empty names",
         {{"lang_a.xml", LangFile("", "")}, {"lang_b.xml", LangFile("X", "y")}},
         "",
         "",
         "lang_b.xml"},
        {"case matters",
         {{"lang_a.xml", LangFile("q5plus", "EN")},
          {"lang_b.xml", LangFile("Q5PLUS", "en")},
          {"lang_c.xml", LangFile("Q7", "en")}},
         "Q5PLUS",
         "en",
         "lang_b.xml"},
        {"no language file", {{"setting.xml", "<r/>"}}, "Q5PLUS", "en", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CTempDir dir;
        for (const auto& [name, content] : c.files)
            dir.Write(name, content);
        std::string chosen = DiscoverLanguageFile(dir.Path(), c.disp, c.lang, "previous");
        EXPECT_EQ(chosen, *c.expected ? dir.File(c.expected) : std::string("previous"));
    }
}

// Only files whose disp is Q5PLUS are listed, in listing order, and duplicate codes are kept.
// Names come from the current document's eng and local pairs, and a code without a pair, such as
// xx, is named by itself. selected is the index of the first item with the wanted code: 1 for de,
// -1 for fr.
TEST(LanguageDiscovery, LanguageListNamesCodesAndSelection) {
    CTempDir dir;
    dir.Write("lang_1.xml", LangFile("Q5PLUS", "en"));
    dir.Write("lang_2.xml", LangFile("Q5PLUS", "de"));
    dir.Write("lang_3.xml", LangFile("Q7", "it"));
    dir.Write("lang_4.xml", LangFile("Q5PLUS", "xx"));
    dir.Write("lang_5.xml", LangFile("Q5PLUS", "de"));

    XmlDocument current;
    ASSERT_TRUE(
        current.LoadFromString(LangFile("Q5PLUS", "en",
                                        "<LANG><eng>en</eng><local>English</local><eng>it</eng>"
                                        "<local>Italiano</local><eng>de</eng><local>Deutsch</local>"
                                        "</LANG>")));
    current.RewindAll();
    current.FindElement();
    current.EnterElement();

    LanguageList list = BuildLanguageList(dir.Path(), "Q5PLUS", current, "de");
    ASSERT_EQ(list.items.size(), 4u) << "the Q7 file is not listed";
    std::vector<std::pair<std::string, std::string>> got;
    for (const auto& item : list.items)
        got.emplace_back(item.name, item.code);
    EXPECT_EQ(got, (std::vector<std::pair<std::string, std::string>>{
                       {"English", "en"}, {"Deutsch", "de"}, {"xx", "xx"}, {"Deutsch", "de"}}));
    EXPECT_EQ(list.selected, 1);

    EXPECT_EQ(BuildLanguageList(dir.Path(), "Q5PLUS", current, "fr").selected, -1);

    // Without a LANG section every item is named by its code, and en is selected at index 0.
    XmlDocument noLang; // a current file without LANG lists every language under its code
    ASSERT_TRUE(noLang.LoadFromString(LangFile("Q5PLUS", "en")));
    noLang.RewindAll();
    noLang.FindElement();
    noLang.EnterElement();
    LanguageList codes = BuildLanguageList(dir.Path(), "Q5PLUS", noLang, "en");
    ASSERT_EQ(codes.items.size(), 4u);
    EXPECT_EQ(codes.items[0].name, "en");
    EXPECT_EQ(codes.items[1].name, "de");
    EXPECT_EQ(codes.selected, 0);
}

TEST(LanguageDiscovery, LanguageNameIsTheLocalKeyAfterTheMatchingEng) {
    struct Case {
        const char* lang; // content of section LANG
        const char* code;
        const char* name;
    } cases[] = {
        {"<eng>en</eng><local>English</local><eng>de</eng><local>Deutsch</local>", "de", "Deutsch"},
        // The local key that follows, even past an eng key without its own.
        {"<eng>de</eng><eng>fr</eng><local>Francais</local>", "de", "Francais"},
        {"<eng>it</eng><local></local>", "it", ""}, // empty local key: empty name
        {"<eng>en</eng><local>English</local><eng>nl</eng>", "nl", ""}, // no local key after it
        // An empty eng key ends the walk: the code is not found.
        {"<eng>en</eng><eng></eng><eng>es</eng><local>Espanol</local>", "es", "es"},
        {"<eng>en</eng><local>English</local>", "EN", "EN"}, // codes compare exactly
        {"", "en", "en"},
    };
    // Entering the root puts LANG at the current level, where LanguageName looks for it.
    for (const auto& c : cases) {
        XmlDocument doc;
        ASSERT_TRUE(doc.LoadFromString(std::string("<root><LANG>") + c.lang + "</LANG></root>"));
        doc.RewindAll();
        doc.FindElement();
        doc.EnterElement();
        EXPECT_EQ(LanguageName(doc, c.code), c.name) << c.lang << " / " << c.code;
    }
}

} // namespace
} // namespace torvak

namespace torvak {
namespace {

// Choosing a model in a language it has no file for runs it in a language it has, instead of
// whatever file discovery lists last.
TEST(LanguageForModel, KeepsTheLanguageWhereItCanElseTheModelsFirst) {
    // A model keeps the preferred language when it has a file in it. Otherwise it gets the
    // language of its first listed file, so Q7PLUS with fr gets de because lang_Q7PLUS_de.xml
    // sorts first. An unknown model gets an empty code.
    test::CTempDir dir;
    const auto file = [](const std::string& disp, const std::string& lang, int model) {
        return "<root><CONFIG><disp>" + disp + "</disp><lang>" + lang + "</lang><model>" +
               std::to_string(model) + "</model></CONFIG></root>";
    };
    dir.Write("lang_Q5PLUS_en.xml", file("Q5PLUS", "en", 0));
    dir.Write("lang_Q7PLUS_de.xml", file("Q7PLUS", "de", 3));
    dir.Write("lang_Q7PLUS_en.xml", file("Q7PLUS", "en", 3));
    dir.Write("lang_Q7PRO_de.xml", file("Q7PRO", "de", 4));
    struct Case {
        const char* model;
        const char* preferred;
        const char* expected;
    } cases[] = {
        {"Q5PLUS", "de", "en"},
        {"Q7PLUS", "de", "de"},
        {"Q7PLUS", "fr", "de"},
        {"Q9", "en", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LanguageCodeForModel(dir.Path(), c.model, c.preferred), c.expected)
            << c.model << " " << c.preferred;
    // DisplayModelOfIndex gives the disp of a file whose model index matches, and an empty string
    // when no file has that index.
    EXPECT_EQ(DisplayModelOfIndex(dir.Path(), 3), "Q7PLUS");
    EXPECT_EQ(DisplayModelOfIndex(dir.Path(), 2), "");
}

} // namespace
} // namespace torvak
