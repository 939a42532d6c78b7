/*
 * Checks CApplicationState against throwaway program directories holding setting.xml and
 * lang_*.xml files. Start reads both kinds and returns an error text or nullopt; the tests then
 * read ports, display model, model index, passwords, password state and view set, and check what
 * SaveOnExit, ChangeFrequencyPassword and ChooseLanguage write back to the files. Each case builds
 * its own directory, so nothing carries between cases except where a second CApplicationState
 * reads what a first one saved.
 */
#include "app/application_state.h"

#include <gtest/gtest.h>

#include "app/password.h"
#include "temp_dir.h"
#include "text/text_catalogue.h"

namespace torvak {
namespace {

using test::CTempDir;

// A language file whose CONFIG holds disp, lang and model; the model is the index the state later
// reports.
std::string LangFile(const std::string& disp, const std::string& lang, int model) {
    return "<?xml version=\"1.0\"?>\n<root>\n  <CONFIG>\n    <disp>" + disp +
           "</disp>\n    <lang>" + lang + "</lang>\n    <model>" + std::to_string(model) +
           "</model>\n  </CONFIG>\n</root>\n";
}

// Wraps the given CONFIG children in a setting root, the layout SaveOnExit is expected to write.
std::string Settings(const std::string& config) {
    return "<?xml version=\"1.0\"?>\n<setting>\n  <CONFIG>" + config + "</CONFIG>\n</setting>\n";
}

TEST(ApplicationState, StartUpErrors) {
    CTempDir dir;
    CApplicationState noSettings;
    dir.Write("lang_en.xml", LangFile("Q5PLUS", "en", 0));
    // A trailing slash on the directory is not doubled in the reported path.
    EXPECT_EQ(noSettings.Start(dir.Path() + "/"),
              "Can not find the file " + dir.Path() + "/setting.xml !");

    CTempDir noLanguage;
    // language.xml does not match the lang_ name, so no language file is found.
    noLanguage.Write("setting.xml", "<setting/>");
    noLanguage.Write("language.xml", LangFile("Q5PLUS", "en", 0));
    CApplicationState state;
    EXPECT_EQ(state.Start(noLanguage.Path()), "Can not find the language file !");
}

// An empty root gives port and autoport 1 and the default passwords; display model, language and
// model index come from the only language file.
TEST(ApplicationState, EmptySettingsRootGivesTheDefaults) {
    CTempDir dir;
    dir.Write("setting.xml", "<setting/>");
    dir.Write("lang_a.xml", LangFile("Q5PLUS", "en", 2));
    CApplicationState state;
    ASSERT_EQ(state.Start(dir.Path()), std::nullopt);
    EXPECT_EQ(state.ProgramDir(), dir.Path());
    EXPECT_EQ(state.SettingsPath(), dir.File("setting.xml"));
    EXPECT_EQ(state.LanguageFilePath(), dir.File("lang_a.xml"));
    EXPECT_EQ(state.AutoPort(), 1);
    EXPECT_EQ(state.Port(), 1);
    EXPECT_EQ(state.DisplayModel(), "Q5PLUS");
    EXPECT_EQ(state.LanguageCode(), "en");
    EXPECT_EQ(state.ModelIndex(), 2);
    EXPECT_EQ(state.FrequencyPassword(), kDefaultPassword);
    EXPECT_EQ(state.AlignmentPassword(), kDefaultPassword);
    EXPECT_EQ(state.PasswordState(), 0);
    EXPECT_FALSE(state.FreshDocument());
    EXPECT_EQ(LoadText(state.LanguageDocument(), "CONFIG", "lang", ""), "en");
}

TEST(ApplicationState, PasswordStateFromStoredPasswords) {
    // Scrambled forms of an empty and a set password, written into setting.xml as stored text.
    std::string empty = ScramblePassword("");
    std::string set = ScramblePassword("abc");
    // State is 0 when the frequency password is set, 1 when only it is empty, and 2 when both are
    // empty.
    struct Case {
        std::string freq;
        std::string align;
        int state;
    } cases[] = {
        {set, set, 0},     {set, empty, 0}, {empty, set, 1},
        {empty, empty, 2}, {"", empty, 0}, // missing frequency password: the default, which is not
                                           // empty
    };
    for (const auto& c : cases) {
        CTempDir dir;
        dir.Write("lang_a.xml", LangFile("Q5PLUS", "en", 0));
        dir.Write("setting.xml", Settings("<pwd_freq>" + c.freq + "</pwd_freq><pwd_align>" +
                                          c.align + "</pwd_align>"));
        CApplicationState state;
        ASSERT_EQ(state.Start(dir.Path()), std::nullopt);
        EXPECT_EQ(state.PasswordState(), c.state) << c.freq << " " << c.align;
        // RaisePasswordState never lowers: the case at 2 stays 2 and the others become 1.
        state.RaisePasswordState(1);
        EXPECT_EQ(state.PasswordState(), std::max(c.state, 1));
    }
}

// The settings name model 4 in every case, yet the index comes from the chosen language file;
// model 3 gives the Q7 option, menu and radio views, while 0, 5 and -1 all give the same five
// views ending in DTMF.
TEST(ApplicationState, LanguageFileDecidesModelAndViewSet) {
    using V = ViewKind;
    struct Case {
        const char* lang;
        int model;
        std::vector<ViewKind> views;
    } cases[] = {
        {"en",
         3,
         {V::ProgramView, V::OptQ7View, V::KeyView, V::ChannelView, V::OptMenuView, V::RadioView}},
        {"de", 0, {V::ProgramView, V::OptionalView, V::KeyView, V::ChannelView, V::DtmfView}},
        {"fr", 5, {V::ProgramView, V::OptionalView, V::KeyView, V::ChannelView, V::DtmfView}},
        {"it", -1, {V::ProgramView, V::OptionalView, V::KeyView, V::ChannelView, V::DtmfView}},
    };
    CTempDir dir;
    // All four language files exist before any start, so each case picks its file only by the lang
    // code in setting.xml.
    for (const auto& c : cases)
        dir.Write(std::string("lang_") + c.lang + ".xml", LangFile("Q7", c.lang, c.model));
    for (const auto& c : cases) {
        dir.Write("setting.xml", Settings(std::string("<disp>Q7</disp><lang>") + c.lang +
                                          "</lang><model>4</model>"));
        CApplicationState state;
        ASSERT_EQ(state.Start(dir.Path()), std::nullopt);
        EXPECT_EQ(state.ModelIndex(), c.model) << c.lang;
        EXPECT_EQ(state.Views(), c.views) << c.lang;
    }
}

// No lang_sv file exists, so the last file, lang_b, is taken, and its disp, lang and model win
// over the Q5PLUS named in the settings.
TEST(ApplicationState, UnknownLanguageFallsBackToTheLastFile) {
    CTempDir dir;
    dir.Write("setting.xml", Settings("<disp>Q5PLUS</disp><lang>sv</lang>"));
    dir.Write("lang_a.xml", LangFile("Q5PLUS", "en", 1));
    dir.Write("lang_b.xml", LangFile("Q7", "de", 4));
    CApplicationState state;
    ASSERT_EQ(state.Start(dir.Path()), std::nullopt);
    EXPECT_EQ(state.LanguageFilePath(), dir.File("lang_b.xml"));
    EXPECT_EQ(state.DisplayModel(), "Q7");
    EXPECT_EQ(state.LanguageCode(), "de");
    EXPECT_EQ(state.ModelIndex(), 4);
}

TEST(ApplicationState, ExitWritesPortAndLanguageButNotPasswords) {
    CTempDir dir;
    // zz and 7D50 are stored password text that SaveOnExit must leave as it is.
    const std::string pwd = "<pwd_freq>zz</pwd_freq><pwd_align>7D50</pwd_align>";
    dir.Write("setting.xml", Settings(pwd));
    dir.Write("lang_a.xml", LangFile("Q5PLUS", "en", 0));
    CApplicationState state;
    ASSERT_EQ(state.Start(dir.Path()), std::nullopt);
    state.SetAutoPort(0);
    state.SetPort(7);
    SaveInt(state.LanguageDocument(), "CHINFO", "width_1", 80);
    ASSERT_TRUE(state.SaveOnExit());
    // Exit appends autoport, port, disp and lang after the existing password elements, and also
    // saves the language document edited through SaveInt.
    EXPECT_EQ(dir.Read("setting.xml"),
              Settings(pwd + "<autoport>0</autoport><port>7</port><disp>Q5PLUS</disp>"
                             "<lang>en</lang>"));

    XmlDocument lang;
    ASSERT_TRUE(lang.OpenAtRoot(dir.File("lang_a.xml")));
    EXPECT_EQ(LoadInt(lang, "CHINFO", "width_1", 0), 80);
    // The next start finds the same values.
    CApplicationState again;
    ASSERT_EQ(again.Start(dir.Path()), std::nullopt);
    EXPECT_EQ(again.AutoPort(), 0);
    EXPECT_EQ(again.Port(), 7);
}

// Settings files with no elements start from the defaults; the first exit must create one CONFIG
// that later starts read and later exits reuse.
TEST(ApplicationState, SettingsFileWithoutElementsKeepsWhatExitWrites) {
    struct Case {
        const char* name;
        const char* content;
    } cases[] = {
        {"empty file", ""},
        {"blank lines", "\n \n"},
        {"declaration only", "<?xml version=\"1.0\"?>\n"},
        {"comment only", "<!-- settings -->\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CTempDir dir;
        dir.Write("setting.xml", c.content);
        dir.Write("lang_a.xml", LangFile("Q5PLUS", "en", 0));
        CApplicationState first;
        ASSERT_EQ(first.Start(dir.Path()), std::nullopt);
        EXPECT_EQ(first.Port(), 1);
        first.SetPort(7);
        first.SetAutoPort(0);
        ASSERT_TRUE(first.SaveOnExit());

        // Two more runs: the values come back, and a second exit adds no second CONFIG.
        for (int run = 0; run < 2; ++run) {
            CApplicationState next;
            ASSERT_EQ(next.Start(dir.Path()), std::nullopt);
            EXPECT_EQ(next.Port(), 7) << "run " << run;
            EXPECT_EQ(next.AutoPort(), 0) << "run " << run;
            ASSERT_TRUE(next.SaveOnExit());
        }
        std::string text = dir.Read("setting.xml");
        // Equal first and last positions mean at most one CONFIG tag in the file.
        EXPECT_EQ(text.find("<CONFIG>"), text.rfind("<CONFIG>")) << text;
    }
}

TEST(ApplicationState, ExitWithUnwritableFilesKeepsThem) {
    CTempDir dir;
    dir.Write("setting.xml", "<setting><CONFIG><port>2</port></CONFIG>"); // unclosed root
    dir.Write("lang_a.xml", LangFile("Q5PLUS", "en", 0));
    CApplicationState state;
    ASSERT_EQ(state.Start(dir.Path()), std::nullopt);
    // Start still reads port 2 even though the root is never closed.
    EXPECT_EQ(state.Port(), 2);
    state.SetPort(9);
    // The failed save leaves the file byte for byte as it was, port 2 included.
    EXPECT_FALSE(state.SaveOnExit());
    EXPECT_EQ(dir.Read("setting.xml"), "<setting><CONFIG><port>2</port></CONFIG>");
}

TEST(ApplicationState, ChangeFrequencyPassword) {
    CTempDir dir;
    dir.Write("setting.xml", Settings(""));
    dir.Write("lang_a.xml", LangFile("Q5PLUS", "en", 0));
    CApplicationState state;
    ASSERT_EQ(state.Start(dir.Path()), std::nullopt);

    // The confirmation differs in case only and is refused as Mismatch.
    EXPECT_EQ(state.ChangeFrequencyPassword(kDefaultPassword, "new", "nEw"),
              PasswordChange::Mismatch);
    EXPECT_EQ(state.ChangeFrequencyPassword("vqedlnx3m8", "new", "new"), PasswordChange::WrongOld);
    // Fifteen characters is over the length limit.
    EXPECT_EQ(
        state.ChangeFrequencyPassword(kDefaultPassword, std::string(15, 'x'), std::string(15, 'x')),
        PasswordChange::TooLong);
    EXPECT_EQ(dir.Read("setting.xml"), Settings("")) << "nothing written so far";

    EXPECT_EQ(state.ChangeFrequencyPassword(kDefaultPassword, "new", "new"), PasswordChange::Saved);
    EXPECT_EQ(state.FrequencyPassword(), kDefaultPassword) << "applies from the next start";
    EXPECT_EQ(state.ChangeFrequencyPassword("new", "", ""), PasswordChange::Saved)
        << "the stored value counts, not the one read at start-up";

    CApplicationState again;
    ASSERT_EQ(again.Start(dir.Path()), std::nullopt);
    // The new start reads the empty password saved last; with the alignment password still the
    // default, the state is 1.
    EXPECT_EQ(again.FrequencyPassword(), "");
    EXPECT_EQ(again.PasswordState(), 1);
}

// ChooseLanguage saves the current language document before opening lang_de, so the width_2 edit
// lands in lang_en.xml.
TEST(ApplicationState, ChooseLanguageSwitchesTheDocument) {
    CTempDir dir;
    dir.Write("setting.xml", Settings("<lang>en</lang>"));
    dir.Write("lang_de.xml", LangFile("Q5PLUS", "de", 0));
    dir.Write("lang_en.xml", LangFile("Q5PLUS", "en", 0));
    CApplicationState state;
    ASSERT_EQ(state.Start(dir.Path()), std::nullopt);
    EXPECT_EQ(state.LanguageFilePath(), dir.File("lang_en.xml"));
    SaveInt(state.LanguageDocument(), "CHINFO", "width_2", 55);

    state.ChooseLanguage("de");
    EXPECT_EQ(state.LanguageFilePath(), dir.File("lang_de.xml"));
    EXPECT_EQ(LoadText(state.LanguageDocument(), "CONFIG", "lang", ""), "de");
    XmlDocument en;
    ASSERT_TRUE(en.OpenAtRoot(dir.File("lang_en.xml")));
    EXPECT_EQ(LoadInt(en, "CHINFO", "width_2", 0), 55) << "edits of the old file are kept";
}

} // namespace
} // namespace torvak
