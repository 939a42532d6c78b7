#pragma once
// A scratch folder for one test: created fresh under /tmp, removed with
// everything in it when the object goes out of scope.

#include <string>

namespace torvak::test {

class CTempDir {
public:
    /// Creates a new unique folder under /tmp (aborts the test program if that fails).
    CTempDir();
    /// Removes the folder and everything below it.
    ~CTempDir();
    CTempDir(const CTempDir&) = delete;
    CTempDir& operator=(const CTempDir&) = delete;

    /// The folder's absolute path, without a trailing slash.
    const std::string& Path() const { return m_path; }
    /// Path() + "/" + name.
    std::string File(const std::string& name) const;
    /// Writes the bytes to File(name), replacing it (plain write, for fixtures).
    void Write(const std::string& name, const std::string& bytes);
    /// The whole content of File(name); empty when it cannot be read.
    std::string Read(const std::string& name) const;

private:
    std::string m_path;
};

} // namespace torvak::test
