#include "testmode/alignment_file.h"

#include <optional>

#include "testmode/number_text.h"
#include "testmode/profile_file.h"
#include "util/file_io.h"

namespace torvak {

namespace {

constexpr const char* kHighSection = "TX_PWR_HI";
constexpr const char* kLowSection = "TX_PWR_LOW";
constexpr const char* kSquelchSection = "RX_SQL";
constexpr const char* kCommonSection = "Common";
constexpr const char* kBatteryKey = "btt_adj";
constexpr const char* kFrequencyKey = "freq_adj";

std::string PointKey(int point) {
    return "P" + std::to_string(point);
}

/// The key's number, or nothing when the key is missing or empty.
std::optional<std::int64_t> ReadNumber(const CProfileFile& file, const char* section,
                                       const std::string& key) {
    auto text = file.GetString(section, key);
    if (!text || text->empty())
        return std::nullopt;
    return ParseLeadingInt(*text);
}

void ReadPoints(const CProfileFile& file, const char* section,
                std::array<std::uint8_t, kAlignPoints>& points) {
    for (int i = 1; i <= kAlignPoints; ++i) {
        if (auto value = ReadNumber(file, section, PointKey(i)))
            points[static_cast<std::size_t>(i - 1)] = static_cast<std::uint8_t>(*value);
    }
}

} // namespace

bool ReadAlignmentFile(const std::string& path, TestModeBlock& block, std::string* error) {
    CProfileFile file;
    if (!file.Load(path, error))
        return false;
    TestModeBlock read = block;
    ReadPoints(file, kHighSection, read.txPwrHi);
    ReadPoints(file, kLowSection, read.txPwrLow);
    ReadPoints(file, kSquelchSection, read.rxSql);
    if (auto value = ReadNumber(file, kCommonSection, kBatteryKey))
        read.bttAdj = static_cast<std::uint16_t>(*value);
    if (auto value = ReadNumber(file, kCommonSection, kFrequencyKey))
        read.freqAdj = static_cast<std::uint16_t>(*value);
    block = read;
    return true;
}

namespace {

void PutBlock(const TestModeBlock& block, CProfileFile& file) {
    // Point by point, the Common keys right after point 1: a new file then holds the
    // sections in the order TX_PWR_HI, TX_PWR_LOW, RX_SQL, Common.
    for (int i = 1; i <= kAlignPoints; ++i) {
        std::size_t p = static_cast<std::size_t>(i - 1);
        file.WriteString(kHighSection, PointKey(i), std::to_string(block.txPwrHi[p]));
        file.WriteString(kLowSection, PointKey(i), std::to_string(block.txPwrLow[p]));
        file.WriteString(kSquelchSection, PointKey(i), std::to_string(block.rxSql[p]));
        if (i == 1) {
            file.WriteString(kCommonSection, kBatteryKey, std::to_string(block.bttAdj));
            file.WriteString(kCommonSection, kFrequencyKey, std::to_string(block.freqAdj));
        }
    }
}

} // namespace

bool WriteAlignmentFile(const std::string& path, const TestModeBlock& block, std::string* error) {
    CProfileFile file;
    if (FileExists(path) && !file.Load(path, error))
        return false;
    PutBlock(block, file);
    return file.Save(path, error);
}

std::string AlignmentFileText(const TestModeBlock& block) {
    CProfileFile file;
    PutBlock(block, file);
    return file.Text();
}

} // namespace torvak
