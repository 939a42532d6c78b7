#pragma once
// Where the simulated radio's memory comes from and goes to: .dat files, the
// generated defaults of each model, and the COM<n> link in a port folder.

#include <array>
#include <cstdint>
#include <string>

#include "sim_image.h"

namespace torvak::sim {

class CSimStore {
public:
    explicit CSimStore(int model);

    /// A .dat file (48-byte header + image, header kept for saving) or a bare 8192-byte image.
    bool Load(const std::string& path, SimImage& image, std::string& error);
    /// A factory-fresh radio: 0xFF everywhere except the identification the model reports;
    /// with seed >= 0 the other bytes hold a pattern derived from the seed.
    void MakeDefault(SimImage& image, int seed) const;
    /// Writes header and image atomically.
    bool Save(const std::string& path, const SimImage& image, std::string& error) const;

    /// Creates (or replaces) the symlink `linkPath` to `device`.
    static bool LinkDevice(const std::string& linkPath, const std::string& device,
                           std::string& error);
    /// Removes `linkPath` when it still points to `device`.
    static void UnlinkDevice(const std::string& linkPath, const std::string& device);

private:
    static constexpr std::size_t kHeaderSize = 48;
    int m_model;
    std::array<std::uint8_t, kHeaderSize> m_header{};
};

} // namespace torvak::sim
