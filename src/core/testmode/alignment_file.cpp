/*
 * Converts the test-mode block to and from an INI-style alignment file through CProfileFile:
 * TX_PWR_HI, TX_PWR_LOW and RX_SQL hold one key per point, Common holds btt_adj and freq_adj, and
 * Radio may hold the identity. Reading overwrites only values whose keys are present and
 * non-empty. Writing loads an existing file first so its other keys stay. CheckAlignmentFile is a
 * stricter pass over the same keys, run on its own before a load.
 */
#include "testmode/alignment_file.h"

#include <optional>
#include <vector>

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
constexpr const char* kRadioSection = "Radio";
constexpr const char* kIdentityKey = "identity";
constexpr int kPointMaximum = 255;
constexpr int kWordMaximum = 65535;

std::string PointKey(int point) {
    return "P" + std::to_string(point);
}

/// The key's number, or nothing when the key is missing or empty.
std::optional<std::int64_t> ReadNumber(const CProfileFile& file, const char* section,
                                       const std::string& key) {
    // A missing key and a key with an empty value both leave the caller's value unchanged.
    auto text = file.GetString(section, key);
    if (!text || text->empty())
        return std::nullopt;
    return ParseLeadingInt(*text);
}

void ReadPoints(const CProfileFile& file, const char* section,
                std::array<std::uint8_t, kAlignPoints>& points) {
    // Keys run from P1 upward; the array slot is the point number minus one, and the value's low 8
    // bits are stored.
    for (int i = 1; i <= kAlignPoints; ++i) {
        if (auto value = ReadNumber(file, section, PointKey(i)))
            points[static_cast<std::size_t>(i - 1)] = static_cast<std::uint8_t>(*value);
    }
}

void WriteBlock(CProfileFile& file, const TestModeBlock& block, const std::string& radio) {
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
    if (!radio.empty())
        file.WriteString(kRadioSection, kIdentityKey, radio);
}

// One key that CheckAlignmentFile validates, with its largest allowed value: 255 for a point,
// 65535 for a word.
struct AlignmentKey {
    std::string section;
    std::string key;
    int maximum;
};

std::vector<AlignmentKey> AlignmentKeys() {
    std::vector<AlignmentKey> keys;
    for (const char* section : {kHighSection, kLowSection, kSquelchSection}) {
        for (int point = 1; point <= kAlignPoints; ++point)
            keys.push_back({section, PointKey(point), kPointMaximum});
    }
    keys.push_back({kCommonSection, kBatteryKey, kWordMaximum});
    keys.push_back({kCommonSection, kFrequencyKey, kWordMaximum});
    return keys;
}

bool Refuse(std::string* error, const std::string& reason) {
    if (error != nullptr)
        *error = reason;
    return false;
}

} // namespace

/// True when `text` is a whole number in 0..maximum, optionally followed by a blank and a note.
bool IsAlignmentValueInRange(const std::string& text, int maximum) {
    // The value is compared with the maximum after each digit, so it stops before the long can
    // overflow. With maximum 255, "255 ;note" passes, "256" fails at its third digit, and "12a"
    // and "" fail.
    std::size_t digits = 0;
    long value = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
        value = value * 10 + (text[digits] - '0');
        if (value > maximum)
            return false;
        ++digits;
    }
    if (digits == 0)
        return false;
    return digits == text.size() || text[digits] == ' ' || text[digits] == '\t' ||
           text[digits] == ';';
}

bool ReadAlignmentFile(const std::string& path, TestModeBlock& block, std::string* error) {
    CProfileFile file;
    if (!file.Load(path, error))
        return false;
    // Keys absent from the file keep the values the block already had.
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

bool WriteAlignmentFile(const std::string& path, const TestModeBlock& block, std::string* error,
                        const std::string& radio) {
    CProfileFile file;
    // An existing file is loaded so that sections and keys not written here survive the save; an
    // unreadable existing file stops the write.
    if (FileExists(path) && !file.Load(path, error))
        return false;
    WriteBlock(file, block, radio);
    return file.Save(path, error);
}

std::string AlignmentFileText(const TestModeBlock& block, const std::string& radio) {
    // Starts from an empty profile, so the text holds only the block's keys and the identity, in
    // the order WriteBlock creates them.
    CProfileFile file;
    WriteBlock(file, block, radio);
    return file.Text();
}

bool CheckAlignmentFile(const std::string& path, std::string* error) {
    CProfileFile file;
    if (!file.Load(path, error))
        return false;
    // The reader takes any text as some number and a file without a single alignment key as
    // "nothing to change"; a person loading it gets told instead.
    int found = 0;
    // Only present, non-empty keys are checked and counted; the first out-of-range one refuses the
    // whole file.
    for (const AlignmentKey& key : AlignmentKeys()) {
        std::optional<std::string> value = file.GetString(key.section, key.key);
        if (!value || value->empty())
            continue;
        ++found;
        if (!IsAlignmentValueInRange(*value, key.maximum))
            return Refuse(error, "[" + key.section + "] " + key.key + ": \"" + *value +
                                     "\" is not a number 0.." + std::to_string(key.maximum));
    }
    if (found == 0)
        return Refuse(error, "holds no alignment values (sections TX_PWR_HI, TX_PWR_LOW, RX_SQL "
                             "with P1..P16, Common with btt_adj, freq_adj)");
    return true;
}

std::string AlignmentFileRadio(const std::string& path) {
    CProfileFile file;
    // An unreadable file and a missing identity both give an empty string.
    if (!file.Load(path))
        return {};
    return file.GetString(kRadioSection, kIdentityKey).value_or("");
}

} // namespace torvak
