// An installed program never writes its own folder: settings, the language document's
// changes and a changed default image live in the user's folder, seeded from the program
// folder on the first start and read from there afterwards.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/application_state.h"
#include "app/program_dir.h"
#include "radio/program_doc.h"
#include "temp_dir.h"
#include "text/text_catalogue.h"

namespace torvak {
namespace {

using test::CTempDir;

const char* const kLanguage = "<?xml version=\"1.0\"?>\n<root>\n  <CONFIG>\n    <disp>Q5PLUS</disp>"
                              "\n    <lang>en</lang>\n    <model>0</model>\n  </CONFIG>\n</root>\n";
const char* const kSettings = "<?xml version=\"1.0\"?>\n<setting>\n  <CONFIG><port>4</port>"
                              "</CONFIG>\n</setting>\n";

struct Installation {
    Installation() {
        program.Write("setting.xml", kSettings);
        program.Write("lang_a.xml", kLanguage);
    }
    std::string UserDir() const { return home.Path() + "/torvak-cps"; }
    CTempDir program;
    CTempDir home;
};

TEST(UserFolder, SettingsAreSeededThenKeptInTheUsersFolder) {
    Installation install;
    {
        CApplicationState state;
        ASSERT_EQ(state.Start(install.program.Path(), install.UserDir()), std::nullopt);
        EXPECT_EQ(state.SettingsPath(), install.UserDir() + "/setting.xml");
        EXPECT_EQ(state.Port(), 4); // seeded from the program folder
        state.SetPort(7);
        EXPECT_TRUE(state.SaveOnExit());
    }
    EXPECT_EQ(install.program.Read("setting.xml"), kSettings);
    EXPECT_EQ(install.program.Read("lang_a.xml"), kLanguage);
    // An unchanged language document makes no copy that would hide a newer installation's.
    EXPECT_FALSE(FileExists(install.UserDir() + "/lang_a.xml"));

    CApplicationState again;
    ASSERT_EQ(again.Start(install.program.Path(), install.UserDir()), std::nullopt);
    EXPECT_EQ(again.Port(), 7);
    // A change of the language document (column widths) goes to the user's copy and is read
    // from there at the next start.
    SaveInt(again.LanguageDocument(), "CHINFO", "width_1", 55);
    EXPECT_TRUE(again.SaveOnExit());
    EXPECT_EQ(install.program.Read("lang_a.xml"), kLanguage);
    CApplicationState third;
    ASSERT_EQ(third.Start(install.program.Path(), install.UserDir()), std::nullopt);
    EXPECT_EQ(LoadInt(third.LanguageDocument(), "CHINFO", "width_1", 0), 55);
}

TEST(UserFolder, ANamedProgramFolderKeepsItsOwnFiles) {
    setenv(kAppDirEnvironment, "/somewhere", 1);
    EXPECT_EQ(UserDirForRun(""), "");
    unsetenv(kAppDirEnvironment);
    EXPECT_EQ(UserDirForRun("/opt/radio"), "");
    setenv("XDG_CONFIG_HOME", "/home/u/.cfg", 1);
    EXPECT_EQ(UserDirForRun(""), "/home/u/.cfg/torvak-cps");
    unsetenv("XDG_CONFIG_HOME");
}

TEST(UserFolder, AChangedDefaultImageIsTheUsers) {
    Installation install;
    CApplicationState state;
    ASSERT_EQ(state.Start(install.program.Path(), install.UserDir()), std::nullopt);
    std::string image(8240, '\x11');
    std::filesystem::create_directories(install.program.File("m0"));
    install.program.Write("m0/vhf.dat", image);
    install.program.Write("m0/default.dat", std::string(8240, '\x22'));
    CProgramDoc doc(install.program.Path(), 0, state.LanguageDocument());
    doc.SetUserDir(state.UserDir());
    EXPECT_EQ(doc.DefaultImagePath(), install.program.File("m0/default.dat"));
    const VariantResult result = doc.LoadVariantImage("vhf");
    EXPECT_TRUE(result.loaded);
    EXPECT_TRUE(result.defaultSaved);
    EXPECT_EQ(install.program.Read("m0/default.dat"), std::string(8240, '\x22'));
    EXPECT_EQ(doc.DefaultImagePath(), install.UserDir() + "/m0/default.dat");
}

} // namespace
} // namespace torvak
