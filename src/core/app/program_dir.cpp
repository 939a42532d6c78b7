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
    if (error)
        return WithoutTrailingSlash(path);
    return WithoutTrailingSlash(absolute.lexically_normal().string());
}

} // namespace

std::string DirectoryOfPath(const std::string& path) {
    std::string trimmed = WithoutTrailingSlash(path);
    std::string::size_type slash = trimmed.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return trimmed.substr(0, slash);
}

std::string UserConfigDir() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && *config == '/')
        return WithoutTrailingSlash(config) + "/torvak-cps";
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0')
        return WithoutTrailingSlash(home) + "/.config/torvak-cps";
    return std::string();
}

std::string UserDataDir() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data != nullptr && *data == '/')
        return WithoutTrailingSlash(data) + "/torvak-cps";
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0')
        return WithoutTrailingSlash(home) + "/.local/share/torvak-cps";
    return "./torvak-cps";
}

std::string UserDirForRun(const std::string& appDirOption) {
    const char* fromEnvironment = std::getenv(kAppDirEnvironment);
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
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error && !self.empty())
        return DirectoryOfPath(self.string());
    if (argv0 != nullptr && *argv0 != '\0') {
        std::filesystem::path resolved = std::filesystem::canonical(argv0, error);
        return Absolute(DirectoryOfPath(error ? std::string(argv0) : resolved.string()));
    }
    return Absolute(".");
}

} // namespace torvak
