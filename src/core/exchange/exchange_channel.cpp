/*
 * Converts one tone between ExchangeTone and the text the channel editors show: CTCSS as hertz
 * with one decimal, DCS as D, three digits and N or I, none as empty text.
 */
#include "exchange/exchange_channel.h"

#include <cstdio>

namespace torvak {

std::string ExchangeToneText(const ExchangeTone& tone) {
    char text[16];
    switch (tone.kind) {
    case ExchangeTone::Kind::Ctcss:
        // Tenths are split into whole hertz and one decimal: 885 gives "88.5", 670 gives "67.0".
        std::snprintf(text, sizeof text, "%d.%d", tone.tenths / 10, tone.tenths % 10);
        return text;
    case ExchangeTone::Kind::Dcs:
        // The code is padded to three digits: code 23, not inverted, gives "D023N".
        std::snprintf(text, sizeof text, "D%03d%c", tone.code, tone.inverted ? 'I' : 'N');
        return text;
    case ExchangeTone::Kind::None:
        break;
    }
    return "";
}

std::optional<ExchangeTone> ExchangeToneFromText(const std::string& text) {
    if (text.empty())
        return ExchangeTone::None();
    if (text[0] == 'D' || text[0] == 'd') {
        if (text.size() != 5)
            return std::nullopt;
        int code = 0;
        for (int i = 1; i <= 3; ++i) {
            if (text[i] < '0' || text[i] > '7')
                return std::nullopt;
            code = code * 10 + (text[i] - '0');
        }
        const char polarity = text[4];
        if (polarity != 'N' && polarity != 'n' && polarity != 'I' && polarity != 'i')
            return std::nullopt;
        return ExchangeTone::Dcs(code, polarity == 'I' || polarity == 'i');
    }
    // Anything else is read as hertz with at most one decimal: "88.5" gives 885, "88" and "88."
    // give 880, "88.55" and "1.2.3" are refused.
    int tenths = 0;
    int decimals = -1;
    for (char c : text) {
        if (c == '.' && decimals < 0) {
            decimals = 0;
            continue;
        }
        // `decimals >= 1` refuses a second decimal digit; the `tenths` cap stops the sum from
        // growing past an int before more digits are added.
        if (c < '0' || c > '9' || decimals >= 1 || tenths > 100000)
            return std::nullopt;
        tenths = tenths * 10 + (c - '0');
        if (decimals >= 0)
            ++decimals;
    }
    if (decimals <= 0)
        tenths *= 10;
    return ExchangeTone::Ctcss(tenths);
}

} // namespace torvak
