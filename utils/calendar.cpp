#include "calendar.h"

#include <array>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <string_view>

#include "esmall.h"
#include "utf8.h"

namespace {

constexpr std::array<std::string_view, 13> MonthNames = {
    "",     "Januari", "Februari",  "Mars",    "April",    "Maj",      "Juni",
    "Juli", "Augusti", "September", "Oktober", "November", "December",
};

constexpr std::array<std::uint16_t, 13> MonthNr = {0,  31, 28, 31, 30, 31, 30,
                                                   31, 31, 30, 31, 30, 31};

constexpr std::size_t weekdayNameChars = 10;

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

std::string GetWeekDay(std::int32_t dd) {
    if (dd < 0 || dd >= static_cast<std::int32_t>(WeekdayNames.size())) dd = 0;
    return Utf8Left(OEMtoAnsiStr(WeekdayNames[static_cast<std::size_t>(dd)]), weekdayNameChars);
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
