#include "typedtime.h"

#include <limits>
#include <string>

namespace {

// A typed time text taken apart: sign, the digits before the separator,
// the separator (0 for none) and the digits after it.
struct TypedTime {
    bool negative = false;
    std::string whole;
    char separator = 0;
    std::string part;
};

std::optional<TypedTime> SplitTyped(std::string_view text) {
    TypedTime t;
    std::size_t i = 0;
    auto skipBlanks = [&] {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    };
    skipBlanks();
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) t.negative = text[i++] == '-';
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ' || c == '\t') continue;
        if (c >= '0' && c <= '9') {
            (t.separator ? t.part : t.whole) += c;
        } else if ((c == ':' || c == '.' || c == ',') && !t.separator) {
            t.separator = c;
        } else {
            return std::nullopt;
        }
    }
    return t;
}

// Digits as a number, or nothing when they are too many for any time.
std::optional<std::int64_t> Number(const std::string& digits) {
    std::int64_t value = 0;
    for (const char c : digits) {
        value = value * 10 + (c - '0');
        if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    }
    return value;
}

std::optional<std::int32_t> Finish(bool negative, std::int64_t seconds) {
    if (seconds > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    if (negative && seconds != 0) return std::nullopt;
    return static_cast<std::int32_t>(seconds);
}

}  // namespace

std::optional<std::int32_t> ReadClockText(std::string_view text) {
    const auto t = SplitTyped(text);
    if (!t) return std::nullopt;
    std::string hours = t->whole, minutes = t->part;
    if (!t->separator && hours.size() > 2) {
        // 730 and 0730: the last two digits are the minutes.
        minutes = hours.substr(hours.size() - 2);
        hours.resize(hours.size() - 2);
    }
    const auto h = Number(hours), m = Number(minutes);
    if (!h || !m) return std::nullopt;
    return Finish(t->negative, *h * 3600 + *m * 60);
}

std::optional<std::int32_t> ReadHoursText(std::string_view text) {
    const auto t = SplitTyped(text);
    if (!t) return std::nullopt;
    if (t->separator == ':') return ReadClockText(text);
    std::string hours = t->whole, fraction = t->part;
    if (!t->separator && hours.size() > 2) {
        // 0250 and 750: the last two digits are hundredths, as in 02.50.
        fraction = hours.substr(hours.size() - 2);
        hours.resize(hours.size() - 2);
    }
    const auto h = Number(hours);
    if (!h) return std::nullopt;
    // Only the first nine digits of the fraction can change a whole minute.
    if (fraction.size() > 9) fraction.resize(9);
    const auto f = Number(fraction);
    std::int64_t scale = 1;
    for (std::size_t i = 0; i < fraction.size(); ++i) scale *= 10;
    // The fraction is taken to the nearest minute, half a minute up: 01.33
    // is the 1 h 20 min that the hours texts write as 01.33, so a figure
    // typed as it was shown means the same time again.
    const std::int64_t minutes = (*f * 120 + scale) / (2 * scale);
    return Finish(t->negative, *h * 3600 + minutes * 60);
}
