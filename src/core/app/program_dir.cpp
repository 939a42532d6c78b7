/*
 * Finds the program folder and the per-user folders. An explicit option or environment variable
 * wins; otherwise the executable's own path is used. Paths come back absolute where possible and
 * without a trailing slash, except the root itself.
 */
#include "app/program_dir.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace torvak {

namespace {

std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string Absolute(const std::string& path) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    // When no absolute path can be formed, the given path is returned as it is, only trimmed.
    if (error)
        return WithoutTrailingSlash(path);
    return WithoutTrailingSlash(absolute.lexically_normal().string());
}

} // namespace

std::string DirectoryOfPath(const std::string& path) {
    std::string trimmed = WithoutTrailingSlash(path);
    std::string::size_type slash = trimmed.rfind('/');
    // "a/b/" gives "a", "file" gives "." and "/x" gives "/".
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return trimmed.substr(0, slash);
}

namespace {

/// The program's folder under an XDG base directory: `$variable/torvak-cps` when the variable
/// holds an absolute path, else `$HOME/<homeRelative>/torvak-cps`; "" when neither is set.
std::string XdgProgramDir(const char* variable, const char* homeRelative) {
    const char* base = std::getenv(variable);
    // A relative value in the variable is ignored, and the home folder is used instead.
    if (base != nullptr && *base == '/')
        return WithoutTrailingSlash(base) + "/torvak-cps";
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0')
        return WithoutTrailingSlash(home) + "/" + homeRelative + "/torvak-cps";
    return std::string();
}

} // namespace

std::string UserConfigDir() {
    return XdgProgramDir("XDG_CONFIG_HOME", ".config");
}

std::string UserDataDir() {
    const std::string dir = XdgProgramDir("XDG_DATA_HOME", ".local/share");
    // Without either variable, the data folder is relative to the current working directory.
    return dir.empty() ? "./torvak-cps" : dir;
}

std::string UserDirForRun(const std::string& appDirOption) {
    const char* fromEnvironment = std::getenv(kAppDirEnvironment);
    // A named program folder keeps its own files, so it gets no user folder.
    if (!appDirOption.empty() || (fromEnvironment != nullptr && *fromEnvironment != '\0'))
        return std::string();
    return UserConfigDir();
}

std::string ResolveProgramDir(const std::string& appDirOption, const char* argv0) {
    if (!appDirOption.empty())
        return Absolute(appDirOption);
    const char* fromEnvironment = std::getenv(kAppDirEnvironment);
    if (fromEnvironment != nullptr && *fromEnvironment != '\0')
        return Absolute(fromEnvironment);

    std::error_code error;
    // On Linux this link names the running executable, whatever the current directory is.
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error && !self.empty())
        return DirectoryOfPath(self.string());
    if (argv0 != nullptr && *argv0 != '\0') {
        std::filesystem::path resolved = std::filesystem::canonical(argv0, error);
        // If canonical fails, argv0's own text is used and made absolute against the current
        // directory.
        return Absolute(DirectoryOfPath(error ? std::string(argv0) : resolved.string()));
    }
    return Absolute(".");
}

} // namespace torvak
