#include "etider.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>
#include <stdexcept>

#include "esmall.h"

// Decisions for the codes and inputs that no caller of the program uses:
// - hhif writes exactly as hhmm: a zero time gives 00:00 and any other time
//   its clock text rather than nothing, so a value is never lost silently.
// - ddhhmmss with no odd seconds writes the day field too ("01:02:30"),
//   just as hhmmss leaves out only the seconds when they are 0; dropping the
//   days would show 26 hours as 02:00.
// - nDate with a time code gives the empty text, as nTid does for a date
//   code; so does every code before a stamp has been taken.
// - A digit group in nTime is read in 64 bits and saturates far above the
//   32-bit range, so a group of any length gives a clear overflow error
//   instead of a wrapped value.

namespace {

constexpr std::array<std::string_view, 13> MonthNames = {
    "",     "Januari", "Februari",  "Mars",    "April",    "Maj",      "Juni",
    "Juli", "Augusti", "September", "Oktober", "November", "December",
};

// Each name is blank-filled to 8 characters. 0 and 7 are both Sunday, so a
// Sunday-first number (0..6) and an ISO number (1..7) both index correctly.
constexpr std::array<std::string_view, 14> DayNames = {
    "Söndag  ", "Måndag  ", "Tisdag  ", "Onsdag  ", "Torsdag ", "Fredag  ", "Lördag  ",
    "Söndag  ", "Måndag  ", "Tisdag  ", "Onsdag  ", "Torsdag ", "Fredag  ", "Lördag  ",
};

constexpr std::array<std::uint16_t, 13> MonthNr = {0,  31, 28, 31, 30, 31, 30,
                                                   31, 31, 30, 31, 30, 31};

constexpr std::int32_t minutesPerDay = 1440;
constexpr std::size_t shortTextChars = 10;
constexpr std::size_t dateTextChars = 29;

// Byte length of the UTF-8 character starting at text[pos]. A byte that does
// not start a well-formed sequence counts as a character of its own.
std::size_t charLength(std::string_view text, std::size_t pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    std::size_t len = 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        len = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        len = 3;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        len = 4;
    }
    if (pos + len > text.size()) return 1;
    for (std::size_t k = 1; k < len; ++k) {
        const auto cont = static_cast<unsigned char>(text[pos + k]);
        if ((cont & 0xC0) != 0x80) return 1;
    }
    return len;
}

// Characters from..from+count-1 (0-based, counting characters, not bytes);
// whatever lies beyond the end of the text is simply absent.
std::string charSlice(std::string_view text, std::size_t from, std::size_t count) {
    std::size_t pos = 0;
    std::size_t index = 0;
    while (pos < text.size() && index < from) {
        pos += charLength(text, pos);
        ++index;
    }
    const std::size_t start = pos;
    std::size_t taken = 0;
    while (pos < text.size() && taken < count) {
        pos += charLength(text, pos);
        ++taken;
    }
    return std::string(text.substr(start, pos - start));
}

std::string charLeft(std::string_view text, std::size_t count) {
    return charSlice(text, 0, count);
}

// Positions in the stamp count from 1, as the stamp's layout is described.
std::string stampPiece(std::size_t first, std::size_t last) {
    return charSlice(Time, first - 1, last - first + 1);
}

std::int32_t stampNumber(std::size_t first, std::size_t last) {
    std::int32_t value = 0;
    for (const char c : stampPiece(first, last)) {
        if (c < '0' || c > '9') break;
        value = value * 10 + (c - '0');
    }
    return value;
}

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

constexpr std::chrono::sys_days dayZero =
    std::chrono::sys_days{std::chrono::year{1899} / std::chrono::December / 30};

// The calendar day of an encoded date: its whole part, cut toward zero, so a
// time of day on a day before 1899-12-30 still belongs to that day.
std::chrono::sys_days calendarDay(double dateTime) {
    // About ±27 million years: far beyond any date, well inside int32 days.
    constexpr double limit = 1.0e10;
    if (!std::isfinite(dateTime) || std::fabs(dateTime) > limit) {
        throw std::invalid_argument("encoded date out of range");
    }
    return dayZero + std::chrono::days{static_cast<std::int64_t>(std::trunc(dateTime))};
}

}  // namespace

std::string Time;
std::int32_t Timelong = 0;

std::string nTid(TidCode cS, std::int32_t nSek) {
    if (nSek == std::numeric_limits<std::int32_t>::min()) {
        throw std::overflow_error("nTid: -2147483648 seconds have no 32-bit magnitude");
    }
    const bool negative = nSek < 0;
    const std::int32_t magnitude = negative ? -nSek : nSek;
    std::string text = timeText(cS, magnitude / 60, magnitude % 60);
    // The texts are ASCII, so one no longer than the limit in bytes is no
    // longer in characters either and needs no cutting.
    if (text.size() > shortTextChars) text = charLeft(text, shortTextChars);
    // The sign takes the place of the first character rather than being put
    // in front, so the text keeps its width: -5400 s gives -1:30.
    if (negative && !text.empty()) text[0] = '-';
    return text;
}

std::int32_t nTime(TidCode cS, std::string_view TidStr) {
    // Only a text longer than the limit in bytes can be longer in characters.
    std::string cut;
    if (TidStr.size() > shortTextChars) cut = charLeft(TidStr, shortTextChars);
    const std::string_view text = TidStr.size() > shortTextChars ? std::string_view(cut) : TidStr;
    if (text.empty()) return 0;
    const bool negative = text.front() == '-';

    std::size_t pos = 0;
    while (pos < text.size() && !isDigit(text[pos])) pos += charLength(text, pos);

    std::array<std::int64_t, 3> group{0, 0, 0};
    for (std::size_t g = 0; g < group.size() && pos < text.size(); ++g) {
        while (pos < text.size() && isDigit(text[pos])) {
            group[g] = std::min(group[g] * 10 + (text[pos] - '0'), groupCeiling);
            ++pos;
        }
        // The character that ends the run separates groups; two in a row
        // leave an empty group.
        if (pos < text.size()) pos += charLength(text, pos);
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

std::string nDate(TidCode n) {
    // Before any stamp is taken there is no date to cut from.
    if (Time.empty()) return {};
    std::string text;
    switch (n) {
        case TidCode::YrMt:
            text = stampPiece(9, 15);
            break;
        case TidCode::YYMMDD:
            text = stampPiece(11, 12) + stampPiece(14, 15) + stampPiece(17, 18);
            break;
        case TidCode::fulltime:
            text = Time;
            break;
        case TidCode::DyYYMMDD:
            text = stampPiece(1, 8) + stampPiece(11, 12) + stampPiece(14, 15) + stampPiece(17, 18);
            break;
        case TidCode::YrMt0:
            text = stampPiece(9, 13) + "00";
            break;
        case TidCode::Dt:
            text = stampPiece(9, 18);
            break;
        case TidCode::Hr:
            text = stampPiece(20, 21);
            break;
        case TidCode::DtTd:
            text = stampPiece(9, 27);
            break;
        case TidCode::WeekDay:
            text = stampPiece(1, 8);
            break;
        case TidCode::YrMtlast: {
            std::int32_t year = stampNumber(9, 12);
            std::int32_t month = stampNumber(14, 15) - 1;
            if (month == 0) {
                month = 12;
                year -= 1;
            }
            text = NumbStr(year, 4) + "-" + NumbStr(month, 2);
            break;
        }
        case TidCode::YrMt0last:
            text = NumbStr(stampNumber(9, 12) - 1, 4) + "-00";
            break;
        default:
            break;
    }
    return charLeft(text, dateTextChars);
}

std::string GetWeekDay(std::int32_t dd) {
    if (dd < 0 || dd >= static_cast<std::int32_t>(DayNames.size())) dd = 0;
    return charLeft(OEMtoAnsiStr(DayNames[static_cast<std::size_t>(dd)]), shortTextChars);
}

std::int32_t GetDaysOfMonth(std::uint16_t yy, std::uint16_t mm) {
    if (mm < 1 || mm > 12) mm = 1;
    std::int32_t days = MonthNr[mm];
    // The full Gregorian rule; for the years the program keeps (2018 to
    // 2030) it is the same as "every fourth year".
    if (mm == 2 && std::chrono::year{yy}.is_leap()) days += 1;
    return days;
}

std::string GetMonthName(std::int32_t mnr) {
    if (mnr < 1 || mnr > 12) mnr = 1;
    return std::string(MonthNames[static_cast<std::size_t>(mnr)]);
}

double EEncodeDateTime(std::uint16_t AYear, std::uint16_t AMonth, std::uint16_t ADay,
                       std::uint16_t AHour, std::uint16_t AMinute, std::uint16_t ASecond,
                       std::uint16_t AMilliSecond) {
    using namespace std::chrono;
    const year_month_day date{year{AYear}, month{AMonth}, day{ADay}};
    if (AYear < 1 || AYear > 9999 || !date.ok() || AHour > 23 || AMinute > 59 || ASecond > 59 ||
        AMilliSecond > 999) {
        throw std::invalid_argument("EEncodeDateTime: no such date or time");
    }
    const double days = static_cast<double>((sys_days{date} - dayZero).count());
    const double fraction =
        ((AHour * 3600.0 + AMinute * 60.0 + ASecond) * 1000.0 + AMilliSecond) / 86'400'000.0;
    // Before day zero the value counts backwards while its fraction still
    // counts forward through the day: -1.25 is 1899-12-29 at 06:00.
    return days >= 0 ? days + fraction : days - fraction;
}

int ISODayOfWeek(double dateTime) {
    return static_cast<int>(std::chrono::weekday{calendarDay(dateTime)}.iso_encoding());
}

int ISOWeekOfYear(double dateTime) {
    using namespace std::chrono;
    const sys_days day = calendarDay(dateTime);
    // A week belongs to the year that holds its Thursday.
    const unsigned isoDay = weekday{day}.iso_encoding();
    const sys_days thursday = day + days{4 - static_cast<int>(isoDay)};
    const year_month_day thursdayDate{thursday};
    const sys_days yearStart{thursdayDate.year() / January / 1};
    return static_cast<int>((thursday - yearStart).count() / 7 + 1);
}

LocalDateTime SystemLocalClock() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    LocalDateTime reading;
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) return reading;
    reading.year = local.tm_year + 1900;
    reading.month = local.tm_mon + 1;
    reading.day = local.tm_mday;
    reading.isoWeekday = local.tm_wday == 0 ? 7 : local.tm_wday;
    reading.hour = local.tm_hour;
    reading.minute = local.tm_min;
    reading.second = local.tm_sec;
    const auto sinceSecond = now - system_clock::from_time_t(seconds);
    reading.millisecond = static_cast<int>(duration_cast<milliseconds>(sinceSecond).count());
    if (reading.millisecond < 0 || reading.millisecond > 999) reading.millisecond = 0;
    return reading;
}

void ReadClockDate(const LocalClock& clock) {
    // The date and the time come from two separate readings, as they always
    // have; the stamp is built whole before it replaces the old one.
    const LocalDateTime dateReading = clock();
    const std::int32_t dayIndex =
        dateReading.isoWeekday >= 0 && dateReading.isoWeekday < static_cast<int>(DayNames.size())
            ? dateReading.isoWeekday
            : 0;
    std::string stamp = std::string(DayNames[static_cast<std::size_t>(dayIndex)]) +
                        NumbStr(dateReading.year, 4) + "-" + NumbStr(dateReading.month, 2) + "-" +
                        NumbStr(dateReading.day, 2) + " ";

    const LocalDateTime timeReading = clock();
    stamp += NumbStr(timeReading.hour, 2) + ":" + NumbStr(timeReading.minute, 2) + ":" +
             NumbStr(timeReading.second, 2);

    const std::int64_t sinceMidnight = std::int64_t{timeReading.hour} * 3600 +
                                       std::int64_t{timeReading.minute} * 60 + timeReading.second;
    if (sinceMidnight < std::numeric_limits<std::int32_t>::min() ||
        sinceMidnight > std::numeric_limits<std::int32_t>::max()) {
        throw std::overflow_error("ReadClockDate: clock time does not fit 32 bits");
    }
    Time = charLeft(stamp, dateTextChars);
    Timelong = static_cast<std::int32_t>(sinceMidnight);
}

std::int32_t ShownSeconds(std::uint32_t seconds) {
    constexpr auto top = static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max());
    return static_cast<std::int32_t>(seconds < top ? seconds : top);
}

std::string ETimeStr(std::int32_t tt) {
    return nTid(TidCode::hhmm, tt);
}

std::string OTimeStr(std::int32_t tt) {
    return nTid(TidCode::hhpoint2, tt);
}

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
    const std::int64_t minutes = *f * 60 / scale;
    return Finish(t->negative, *h * 3600 + minutes * 60);
}

std::string EClockStr(std::int32_t tt) {
    const std::int32_t minutes = std::max<std::int32_t>(tt, 0) / 60;
    return NumbStr(minutes / 60, 2) + ":" + NumbStr(minutes % 60, 2);
}

std::string EHoursStr(std::int32_t tt) {
    const std::int32_t minutes = std::max<std::int32_t>(tt, 0) / 60;
    return RealStr(static_cast<double>(minutes) / 60.0, 5);
}
