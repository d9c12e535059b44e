#include "timecodes.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <stdexcept>

#include "esmall.h"
#include "utf8.h"

// Decisions for the codes and inputs that no caller of the program uses:
// - hhif writes exactly as hhmm: a zero time gives 00:00 and any other time
//   its clock text rather than nothing, so a value is never lost silently.
// - ddhhmmss with no odd seconds writes the day field too ("01:02:30"),
//   just as hhmmss leaves out only the seconds when they are 0; dropping the
//   days would show 26 hours as 02:00.
// - A digit group in nTime is read in 64 bits and saturates far above the
//   32-bit range, so a group of any length gives a clear overflow error
//   instead of a wrapped value.

namespace {

constexpr std::int32_t minutesPerDay = 1440;
constexpr std::size_t shortTextChars = 10;

std::int32_t wrapOnce(std::int32_t m) {
    return m >= minutesPerDay ? m - minutesPerDay : m;
}

std::string twoDigits(std::int32_t v) {
    return NumbStr(v, 2);
}

// A count (never negative) in at least `width` digits, zero-filled in front:
// what NumbStr gives for it, written in one go, as the day texts are made
// many times over for every month shown, summed and exported.
void appendDigits(std::string& text, std::int64_t value, std::size_t width) {
    std::array<char, 20> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    const auto digits = static_cast<std::size_t>(result.ptr - buffer.data());
    if (digits < width) text.append(width - digits, '0');
    text.append(buffer.data(), digits);
}

// Hours and minutes of m minutes (m >= 0); the hours in at least two digits.
std::string hoursMinutes(std::int32_t m) {
    std::string text;
    appendDigits(text, m / 60, 2);
    text += ':';
    appendDigits(text, m % 60, 2);
    return text;
}

// m minutes in at least `width` digits, then ":ss" always or only when s is
// not 0.
std::string minutesSeconds(std::int32_t m, std::int32_t s, std::int32_t width, bool alwaysSeconds) {
    std::string text = NumbStr(m, width);
    if (alwaysSeconds || s != 0) text += ":" + twoDigits(s);
    return text;
}

// m wrapped fully, each whole day of minutes counted into the day field.
std::string daysHoursMinutes(std::int32_t m, std::int32_t s, bool withSeconds) {
    const std::int32_t days = m / minutesPerDay;
    const std::int32_t rest = m % minutesPerDay;
    std::string text = twoDigits(days) + ":" + twoDigits(rest / 60) + ":" + twoDigits(rest % 60);
    if (withSeconds) text += ":" + twoDigits(s);
    return text;
}

// m minutes (m >= 0, wrapped once at 24 hours) as hours with two decimals,
// in at least `width` characters, zero-filled: RealStr of m / 60. A minute
// is 5/3 of a hundredth, so the hundredths are 5m/3 with a remainder of a
// third (rounded down) or two thirds (rounded up), worked out in integers.
std::string decimalHours(std::int32_t m, std::int32_t width) {
    const std::int64_t hundredths = (5 * std::int64_t{wrapOnce(m)} + 1) / 3;
    const std::size_t fraction = 3;  // the point and two decimals
    const auto w = static_cast<std::size_t>(std::max(width, 0));
    std::string text;
    appendDigits(text, hundredths / 100, w > fraction ? w - fraction : 0);
    text += '.';
    appendDigits(text, hundredths % 100, 2);
    return text;
}

std::string timeText(TidCode cS, std::int32_t m, std::int32_t s) {
    switch (cS) {
        case TidCode::hhif:
        case TidCode::hhmm:
            return hoursMinutes(wrapOnce(m));
        case TidCode::hhpoint:
            return decimalHours(m, 4);
        case TidCode::hhpoint2:
            return decimalHours(m, 5);
        case TidCode::hhmmss: {
            const std::int32_t wrapped = m % minutesPerDay;
            return s == 0 ? hoursMinutes(wrapped) : hoursMinutes(wrapped) + ":" + twoDigits(s);
        }
        case TidCode::hhmmsss:
            return hoursMinutes(m % minutesPerDay) + ":" + twoDigits(s);
        case TidCode::mmmmmmss:
            return minutesSeconds(m, s, 6, false);
        case TidCode::mmmmss:
            return minutesSeconds(m, s, 4, false);
        case TidCode::mmmss:
            return minutesSeconds(m, s, 3, false);
        case TidCode::mmmmmmsss:
            return minutesSeconds(m, s, 6, true);
        case TidCode::mmmmsss:
            return minutesSeconds(m, s, 4, true);
        case TidCode::mmmsss:
            return minutesSeconds(m, s, 3, true);
        case TidCode::ddhhmmsss:
            return daysHoursMinutes(m, s, true);
        case TidCode::ddhhmmss:
            return daysHoursMinutes(m, s, s != 0);
        default:
            return {};
    }
}

// Far above anything that fits 32 bits, yet small enough that the products
// below stay inside 64 bits.
constexpr std::int64_t groupCeiling = 1'000'000'000'000'000;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::int64_t checkedResult(std::int64_t value) {
    if (value > std::numeric_limits<std::int32_t>::max()) {
        throw std::overflow_error("nTime: time text does not fit 32 bits");
    }
    return value;
}

}  // namespace

std::string nTid(TidCode cS, std::int32_t nSek) {
    if (nSek == std::numeric_limits<std::int32_t>::min()) {
        throw std::overflow_error("nTid: -2147483648 seconds have no 32-bit magnitude");
    }
    const bool negative = nSek < 0;
    const std::int32_t magnitude = negative ? -nSek : nSek;
    std::string text = timeText(cS, magnitude / 60, magnitude % 60);
    // The texts are ASCII, so one no longer than the limit in bytes is no
    // longer in characters either and needs no cutting.
    if (text.size() > shortTextChars) text = Utf8Left(text, shortTextChars);
    // The sign takes the place of the first character rather than being put
    // in front, so the text keeps its width: -5400 s gives -1:30.
    if (negative && !text.empty()) text[0] = '-';
    return text;
}

std::int32_t nTime(TidCode cS, std::string_view TidStr) {
    // Only a text longer than the limit in bytes can be longer in characters.
    std::string cut;
    if (TidStr.size() > shortTextChars) cut = Utf8Left(TidStr, shortTextChars);
    const std::string_view text = TidStr.size() > shortTextChars ? std::string_view(cut) : TidStr;
    if (text.empty()) return 0;
    const bool negative = text.front() == '-';

    std::size_t pos = 0;
    while (pos < text.size() && !isDigit(text[pos])) pos += Utf8CharAt(text, pos).length;

    std::array<std::int64_t, 3> group{0, 0, 0};
    for (std::size_t g = 0; g < group.size() && pos < text.size(); ++g) {
        while (pos < text.size() && isDigit(text[pos])) {
            group[g] = std::min(group[g] * 10 + (text[pos] - '0'), groupCeiling);
            ++pos;
        }
        // The character that ends the run separates groups; two in a row
        // leave an empty group.
        if (pos < text.size()) pos += Utf8CharAt(text, pos).length;
    }

    std::int64_t seconds = 0;
    switch (cS) {
        case TidCode::hhmm:
            seconds = group[0] * 3600 + group[1] * 60;
            break;
        case TidCode::hhmmss:
            seconds = group[0] * 3600 + group[1] * 60 + group[2];
            break;
        case TidCode::mmmmss:
        case TidCode::mmmss:
            seconds = group[0] * 60 + group[1];
            break;
        case TidCode::hhpoint:
            // The second group counts hundredths of an hour; they become
            // whole minutes with the remainder dropped, so 07.33 reads as
            // 7 h 19 min and a one-digit 7.5 as 7 h 3 min.
            seconds = group[0] * 3600 + ((group[1] * 6) / 10) * 60;
            break;
        default:
            return 0;
    }
    seconds = checkedResult(seconds);
    return static_cast<std::int32_t>(negative ? -seconds : seconds);
}
