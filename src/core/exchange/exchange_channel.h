#pragma once
// A memory channel as exchange formats carry it: frequencies as numbers, tones
// as kind and value, the few flags such files know. Fields a format may leave
// out are optional; what they do not say is kept from the channel in the image.

#include <cstdint>
#include <optional>
#include <string>

namespace torvak {

/// A CTCSS tone or DCS code of one direction.
struct ExchangeTone {
    enum class Kind { None, Ctcss, Dcs };
    Kind kind = Kind::None;
    int tenths = 0;        ///< CTCSS in 0.1 Hz (885 = 88.5 Hz)
    int code = 0;          ///< DCS code, its three octal digits read as decimal (23 = D023)
    bool inverted = false; ///< DCS polarity reversed

    bool operator==(const ExchangeTone&) const = default;
    static ExchangeTone None() { return {}; }
    static ExchangeTone Ctcss(int tenths) { return {Kind::Ctcss, tenths, 0, false}; }
    static ExchangeTone Dcs(int code, bool inverted) { return {Kind::Dcs, 0, code, inverted}; }
};

/// The tone as the channel editors write it ("88.5", "D023N", "D754I"; empty for none).
std::string ExchangeToneText(const ExchangeTone& tone);
/// Reads such a text; nothing when it is not one ("" gives ExchangeTone::None()).
std::optional<ExchangeTone> ExchangeToneFromText(const std::string& text);

/// One channel.
struct ExchangeChannel {
    int number = 0;                  ///< channel number (1-based)
    std::int64_t rx = 0;             ///< RX frequency in 10 Hz units
    std::optional<std::int64_t> tx;  ///< TX frequency in 10 Hz units; none: receive only
    ExchangeTone decode;             ///< receive tone
    ExchangeTone encode;             ///< transmit tone
    std::optional<bool> wide;        ///< bandwidth wide (true) or narrow
    std::optional<bool> scan;        ///< in the scan list
    std::optional<bool> highPower;   ///< high (true) or low transmit power
    std::optional<std::string> name; ///< channel name (8 KB models)

    bool operator==(const ExchangeChannel&) const = default;
};

} // namespace torvak
