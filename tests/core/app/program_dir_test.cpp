/*
 * Checks the order in which ResolveProgramDir picks the program folder: a non-empty option first,
 * then a non-empty TORVAK_APP_DIR, then the running executable's folder. Each result is
 * normalised, and a relative option is joined to the current directory. CEnvironmentGuard sets the
 * variable for one case and restores it afterwards.
 */
#include "app/program_dir.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace torvak {
namespace {

/// Sets or clears TORVAK_APP_DIR for one test and restores it afterwards.
class CEnvironmentGuard {
public:
    explicit CEnvironmentGuard(const char* value) {
        const char* old = std::getenv(kAppDirEnvironment);
        m_had = old != nullptr;
        if (m_had)
            m_old = old;
        if (value)
            ::setenv(kAppDirEnvironment, value, 1);
        else
            ::unsetenv(kAppDirEnvironment);
    }
    ~CEnvironmentGuard() {
        if (m_had)
            ::setenv(kAppDirEnvironment, m_old.c_str(), 1);
        else
            ::unsetenv(kAppDirEnvironment);
    }

private:
    // Tells an unset variable apart from one set to an empty string, so the destructor restores
    // the right state.
    bool m_had = false;
    std::string m_old;
};

TEST(ProgramDir, OptionThenEnvironmentThenExecutableFolder) {
    std::string exeDir = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
    struct Case {
        const char* option;
        const char* environment;
        std::string expected;
    } cases[] = {
        {"/opt/torvak/", "/env/dir", "/opt/torvak"},
        {"/opt//torvak/./app", nullptr, "/opt/torvak/app"},
        {"", "/env/dir/", "/env/dir"},
        {"", "", exeDir},
        {"", nullptr, exeDir},
        {"/", nullptr, "/"},
    };
    // The guard is declared inside the loop body, so each case's value is restored before the next
    // case starts. An empty value, like null, falls through to the executable folder.
    for (const auto& c : cases) {
        CEnvironmentGuard env(c.environment);
        EXPECT_EQ(ResolveProgramDir(c.option, "ignored"), c.expected) << c.option;
    }
    CEnvironmentGuard env(nullptr);
    EXPECT_EQ(ResolveProgramDir("rel", nullptr),
              (std::filesystem::current_path() / "rel").string());
}

TEST(ProgramDir, DirectoryOfPath) {
    EXPECT_EQ(DirectoryOfPath("/a/b/c"), "/a/b");
    EXPECT_EQ(DirectoryOfPath("/a/b/"), "/a");
    EXPECT_EQ(DirectoryOfPath("/c"), "/");
    EXPECT_EQ(DirectoryOfPath("c"), ".");
}

} // namespace
} // namespace torvak
