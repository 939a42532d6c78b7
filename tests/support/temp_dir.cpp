/*
 * Makes a unique directory under /tmp with mkdtemp and removes it recursively on destruction.
 * File, Write and Read address entries inside it by name.
 */
#include "temp_dir.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <vector>

#include <filesystem>

namespace torvak::test {

CTempDir::CTempDir() {
    std::string templ = "/tmp/torvak-test-XXXXXX";
    // mkdtemp rewrites the XXXXXX in place, so it needs a writable, NUL-terminated copy of the
    // template.
    std::vector<char> buffer(templ.begin(), templ.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr) {
        std::perror("mkdtemp");
        std::abort();
    }
    m_path = buffer.data();
}

CTempDir::~CTempDir() {
    std::error_code ignored;
    // Tests may have made parts read-only; give write permission back first.
    for (auto it = std::filesystem::recursive_directory_iterator(m_path, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        // Directory symlinks are skipped so a linked-to directory outside the folder keeps its
        // permissions.
        if (it->is_directory(ignored) && !it->is_symlink(ignored))
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
    }
    // The iterator visits only entries below m_path, so the root is handled separately.
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(m_path, ignored);
}

std::string CTempDir::File(const std::string& name) const {
    return m_path + "/" + name;
}

void CTempDir::Write(const std::string& name, const std::string& bytes) {
    std::ofstream out(File(name), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open or write throws rather than leaving a fixture silently missing.
    if (!out)
        throw std::runtime_error("cannot write test file " + File(name));
}

std::string CTempDir::Read(const std::string& name) const {
    std::ifstream in(File(name), std::ios::binary);
    // A missing file and an empty file both yield an empty string.
    if (!in)
        return std::string();
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

} // namespace torvak::test
