#pragma once
// The stored form of the two passwords in setting.xml: upper-case hex pairs,
// one per character, XOR-ed with a key, followed by a check byte.

#include <cstdint>
#include <string>

namespace torvak {

/// XOR key applied to every stored byte.
constexpr std::uint8_t kPasswordKey = 0x3C;
/// Start value of the check byte sum.
constexpr std::uint8_t kPasswordCheckStart = 0x2B;
/// What a missing or invalid stored value decodes to.
inline const std::string kDefaultPassword = "VQEDLNX3M8";
/// The longest password a stored value may decode to; longer values are invalid.
constexpr std::size_t kMaxStoredPasswordLength = 31;
/// The longest password the program lets a user set.
constexpr std::size_t kMaxPasswordLength = 14;

/// The stored form: 2 x (characters + 1) upper-case hex digits. Each character (a Unicode code
/// point decoded from the UTF-8 text) contributes its low 8 bits.
std::string ScramblePassword(const std::string& password);
/// The password (UTF-8; each stored byte is the character of that code, U+0000..U+00FF), or
/// kDefaultPassword when the value is empty, of odd length, not hex, too long or fails the check.
std::string UnscramblePassword(const std::string& stored);

} // namespace torvak
