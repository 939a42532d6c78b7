// The settings and language files that ship with the program: they parse
// cleanly, start-up works on them, and an exit without changes writes every
// file back byte for byte.

#include <filesystem>
#include <gtest/gtest.h>

#include "app/application_state.h"
#include "temp_dir.h"
#include "text/language_discovery.h"
#include "text/text_catalogue.h"

namespace torvak {
namespace {

using test::CTempDir;

// Points at the data folder of the source tree, so the tests read the files as they are checked
// in.
const std::string kDataDir = std::string(TORVAK_SOURCE_DIR) + "/data";

TEST(ShippedData, EveryFileParsesAndRoundTrips) {
    std::vector<std::string> files = ListLanguageFiles(kDataDir);
    ASSERT_FALSE(files.empty());
    files.push_back(kDataDir + "/setting.xml");
    CTempDir dir;
    // Each file is opened, saved into the temp folder and compared byte for byte with a copy of
    // itself there. setting.xml is added to the language files for the same check.
    for (const auto& path : files) {
        SCOPED_TRACE(path);
        XmlDocument doc;
        ASSERT_TRUE(doc.OpenAtRoot(path));
        EXPECT_FALSE(doc.IsMalformed());
        std::string name = std::filesystem::path(path).filename().string();
        ASSERT_TRUE(doc.Save(dir.File(name)));
        // overwrite_existing is needed because every pass copies to the same orig.xml.
        std::filesystem::copy_file(path, dir.File("orig.xml"),
                                   std::filesystem::copy_options::overwrite_existing);
        EXPECT_EQ(dir.Read(name), dir.Read("orig.xml"));
    }
}

TEST(ShippedData, StartAndExitLeaveTheFilesAsTheyWere) {
    CTempDir dir;
    // Start and SaveOnExit work on these copies, so the files in the source tree are never
    // rewritten.
    for (const auto& entry : std::filesystem::directory_iterator(kDataDir)) {
        if (entry.is_regular_file() && entry.path().extension() == ".xml")
            std::filesystem::copy_file(entry.path(), dir.File(entry.path().filename().string()));
    }
    CApplicationState state;
    ASSERT_EQ(state.Start(dir.Path()), std::nullopt);
    EXPECT_FALSE(state.DisplayModel().empty());
    EXPECT_FALSE(state.LanguageCode().empty());
    EXPECT_EQ(LoadText(state.SettingsDocument(), "CONFIG", "disp", ""), state.DisplayModel());
    std::string settingsBefore = dir.Read("setting.xml");
    // The language file that Start chose is read from the state rather than assumed.
    std::string languageFile = std::filesystem::path(state.LanguageFilePath()).filename().string();
    std::string languageBefore = dir.Read(languageFile);
    // Saving with nothing changed must leave both files byte-identical.
    ASSERT_TRUE(state.SaveOnExit());
    EXPECT_EQ(dir.Read("setting.xml"), settingsBefore);
    EXPECT_EQ(dir.Read(languageFile), languageBefore);
}

} // namespace
} // namespace torvak
