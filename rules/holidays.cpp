#include "holidays.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <stdexcept>
#include <string>

#include "etider.h"
#include "saldek.h"

namespace {

// Every holiday is worked out by rule from the year: a fixed date, a number
// of days from Easter Sunday, or a number of days from a Saturday that falls
// in a given week of dates. Each row gives the day class the date receives.

struct DatedRow {
    int month;
    int day;
    std::int32_t code;
};

// Dates that fall on the same day every year.
constexpr DatedRow everyYear[] = {
    {1, 5, 5},    // eve of Epiphany
    {1, 6, 7},    // Epiphany
    {4, 30, 5},   // eve of May Day
    {5, 1, 7},    // May Day
    {6, 5, 5},    // eve of the National Day
    {6, 6, 7},    // National Day
    {12, 23, 8},  // day before Christmas Eve
    {12, 24, 9},  // Christmas Eve
    {12, 25, 9},  // Christmas Day
    {12, 26, 9},  // Boxing Day
    {12, 31, 9},  // New Year's Eve
    {1, 1, 9},    // New Year's Day
    {1, 2, 10},   // day after New Year's Day
};

struct EasterRow {
    int offset;  // days from Easter Sunday
    std::int32_t code;
};
constexpr EasterRow fromEaster[] = {
    {-3, 8},  // Maundy Thursday
    {-2, 9},  // Good Friday
    {-1, 9},  // Easter Eve
    {0, 9},   // Easter Day
    {1, 10},  // Easter Monday
    {38, 5},  // the Wednesday before Ascension
    {39, 7},  // Ascension Day
    {49, 7},  // Whitsun, always a Sunday
};

struct SaturdayRow {
    int month;     // the first date on which the Saturday may fall
    int firstDay;  // (it falls within the seven days from it)
    int offset;    // days from that Saturday
    std::int32_t code;
};
constexpr SaturdayRow fromSaturday[] = {
    // Midsummer Day is the Saturday from 20 to 26 June.
    {6, 20, -2, 8},  // the Thursday before Midsummer Eve
    {6, 20, -1, 9},  // Midsummer Eve
    {6, 20, 0, 9},   // Midsummer Day
    {6, 20, 1, 10},  // the Sunday after
    // All Saints' Day is the Saturday from 31 October to 6 November. The
    // calendar has always classed it, and its eve, as the Saturday and
    // Friday they are: weekend supplement, no red day.
    {10, 31, -1, 5},  // All Saints' Eve
    {10, 31, 0, 6},   // All Saints' Day
};

// Gregorian Easter by the anonymous (Meeus/Jones/Butcher) computus.
constexpr MonthDay ComputeEaster(int year) {
    const int a = year % 19;
    const int b = year / 100;
    const int c = year % 100;
    const int d = b / 4;
    const int e = b % 4;
    const int f = (b + 8) / 25;
    const int g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4;
    const int k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int n = h + l - 7 * m + 114;
    return {n / 31, n % 31 + 1};
}

// A few fixed points of the computus, checked when the program is built.
static_assert(ComputeEaster(2018).month == 4 && ComputeEaster(2018).day == 1);
static_assert(ComputeEaster(2024).month == 3 && ComputeEaster(2024).day == 31);
static_assert(ComputeEaster(2030).month == 4 && ComputeEaster(2030).day == 21);

constexpr bool IsLeapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

constexpr int DaysInMonth(int y, int m) {
    constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return days[m - 1] + (m == 2 && IsLeapYear(y) ? 1 : 0);
}

// Day of the year, 0 for 1 January.
constexpr int DayOfYear(int y, int m, int d) {
    constexpr int daysBefore[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    return daysBefore[m - 1] + d - 1 + (m > 2 && IsLeapYear(y) ? 1 : 0);
}

// The Saturday among the seven days from `first`, both days of the year.
// Easter Day is a Sunday, so it gives the weekday of every day of its year.
constexpr int SaturdayFrom(int first, int easterDay) {
    const int toSaturday = (easterDay - 1 - first) % 7;
    return first + (toSaturday + 7) % 7;
}

static_assert(DayOfYear(2032, 3, 28) == 87);  // Easter Day 2032, a leap year
static_assert(SaturdayFrom(DayOfYear(2032, 6, 20), 87) == DayOfYear(2032, 6, 26));
static_assert(SaturdayFrom(DayOfYear(2032, 6, 26), 87) == DayOfYear(2032, 6, 26));
static_assert(SaturdayFrom(DayOfYear(2032, 10, 31), 87) == DayOfYear(2032, 11, 6));

// The Gregorian calendar, and with it the computus, begins in 1583; an
// earlier year gets the fixed dates only.
constexpr int firstGregorianYear = 1583;

// The holiday code of every day of a year, by day of the year; 0 for none.
using YearCodes = std::array<std::int8_t, 366>;

constexpr YearCodes CodesOfYear(int y) {
    YearCodes codes{};
    // Where two rows meet on one date, the higher code holds.
    const auto raise = [&codes](int dayOfYear, std::int32_t code) {
        std::int8_t& c = codes[static_cast<std::size_t>(dayOfYear)];
        c = std::max(c, static_cast<std::int8_t>(code));
    };
    for (const DatedRow& row : everyYear) raise(DayOfYear(y, row.month, row.day), row.code);
    if (y >= firstGregorianYear) {
        const MonthDay easterSunday = ComputeEaster(y);
        const int easter = DayOfYear(y, easterSunday.month, easterSunday.day);
        for (const EasterRow& row : fromEaster) raise(easter + row.offset, row.code);
        for (const SaturdayRow& row : fromSaturday)
            raise(SaturdayFrom(DayOfYear(y, row.month, row.firstDay), easter) + row.offset,
                  row.code);
    }
    return codes;
}

// The codes of the supported years, worked out once when the program is
// built: a date's class is then one look-up, as fast as the grid needs.
constexpr int tableYears = SupportedYearLast - SupportedYearFirst + 1;
constexpr auto supportedYearCodes = [] {
    std::array<YearCodes, tableYears> table{};
    for (int i = 0; i < tableYears; ++i)
        table[static_cast<std::size_t>(i)] = CodesOfYear(static_cast<int>(SupportedYearFirst) + i);
    return table;
}();

static_assert(supportedYearCodes[2032 - SupportedYearFirst][DayOfYear(2032, 6, 25)] == 9);
static_assert(supportedYearCodes[2032 - SupportedYearFirst][DayOfYear(2032, 6, 18)] == 0);

}  // namespace

void IsStorHelg(std::int32_t yy, std::int32_t mm, std::int32_t dd, std::int32_t /*vv*/,
                std::int32_t& k) {
    // ISO week 25 holds Midsummer only up to 2030 (not in 2032, 2060 or
    // 2088), so every holiday follows its date and the week plays no part.
    if (mm < 1 || mm > 12 || dd < 1 || dd > DaysInMonth(yy, mm)) return;  // no such date
    const int dayOfYear = DayOfYear(yy, mm, dd);
    const bool inTable = yy >= static_cast<std::int32_t>(SupportedYearFirst) &&
                         yy <= static_cast<std::int32_t>(SupportedYearLast);
    const std::int32_t code =
        inTable ? supportedYearCodes[static_cast<std::size_t>(yy - SupportedYearFirst)]
                                    [static_cast<std::size_t>(dayOfYear)]
                : CodesOfYear(yy)[static_cast<std::size_t>(dayOfYear)];

    // A holiday only ever raises the class: an eve (5) leaves a Friday,
    // Saturday or Sunday as it is, while 8..10 replace any weekday.
    if (code > k) k = code;
}

std::int32_t DayClass(int year, int month, int day) {
    if (year < static_cast<int>(SupportedYearFirst) || year > static_cast<int>(SupportedYearLast))
        throw std::out_of_range("Range check error: the holiday calendar covers the years " +
                                std::to_string(SupportedYearFirst) + " to " +
                                std::to_string(SupportedYearLast) + ", not " +
                                std::to_string(year));
    constexpr int fieldMax = std::numeric_limits<std::uint16_t>::max();
    if (month < 0 || month > fieldMax || day < 0 || day > fieldMax)
        throw std::invalid_argument("the date does not exist");
    const double date =
        EEncodeDateTime(static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month),
                        static_cast<std::uint16_t>(day), 0, 0, 0, 0);
    const std::int32_t vv = ISOWeekOfYear(date);
    std::int32_t k = ISODayOfWeek(date);
    IsStorHelg(year, month, day, vv, k);
    return k;
}

MonthDay EasterSunday(int year) {
    return ComputeEaster(year);
}
