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
    HolidaySet names;  // the holiday or eve the date is, if it is one
};

// Dates that fall on the same day every year.
constexpr DatedRow everyYear[] = {
    {1, 5, 5, 0},                                 // eve of Epiphany
    {1, 6, 7, HolidayBit(Holiday::Epiphany)},     // Epiphany
    {4, 30, 5, 0},                                // eve of May Day
    {5, 1, 7, HolidayBit(Holiday::MayDay)},       // May Day
    {6, 5, 5, 0},                                 // eve of the National Day
    {6, 6, 7, HolidayBit(Holiday::NationalDay)},  // National Day
    {12, 23, 8, 0},                               // day before Christmas Eve
    {12, 24, 9, HolidayBit(Holiday::ChristmasEve)},
    {12, 25, 9, HolidayBit(Holiday::ChristmasDay)},
    {12, 26, 9, HolidayBit(Holiday::BoxingDay)},
    {12, 31, 9, HolidayBit(Holiday::NewYearsEve)},
    {1, 1, 9, HolidayBit(Holiday::NewYearsDay)},
    {1, 2, 10, 0},  // day after New Year's Day
};

struct EasterRow {
    int offset;  // days from Easter Sunday
    std::int32_t code;
    HolidaySet names;
};
constexpr EasterRow fromEaster[] = {
    {-3, 8, 0},                                  // Maundy Thursday
    {-2, 9, HolidayBit(Holiday::GoodFriday)},    // Good Friday
    {-1, 9, HolidayBit(Holiday::EasterEve)},     // Easter Eve
    {0, 9, HolidayBit(Holiday::EasterDay)},      // Easter Day
    {1, 10, HolidayBit(Holiday::EasterMonday)},  // Easter Monday
    {38, 5, 0},                                  // the Wednesday before Ascension
    {39, 7, HolidayBit(Holiday::AscensionDay)},  // Ascension Day
    {49, 7, HolidayBit(Holiday::Whitsun)},       // Whitsun, always a Sunday
};

struct SaturdayRow {
    int month;     // the first date on which the Saturday may fall
    int firstDay;  // (it falls within the seven days from it)
    int offset;    // days from that Saturday
    std::int32_t code;
    HolidaySet names;
};
constexpr SaturdayRow fromSaturday[] = {
    // Midsummer Day is the Saturday from 20 to 26 June.
    {6, 20, -2, 8, 0},                                  // the Thursday before Midsummer Eve
    {6, 20, -1, 9, HolidayBit(Holiday::MidsummerEve)},  // Midsummer Eve
    {6, 20, 0, 9, HolidayBit(Holiday::MidsummerDay)},   // Midsummer Day
    {6, 20, 1, 10, 0},                                  // the Sunday after
    // All Saints' Day is the Saturday from 31 October to 6 November. The
    // calendar has always classed it, and its eve, as the Saturday and
    // Friday they are: weekend supplement, no red day. It is a public
    // holiday all the same, which the agreements' rules ask for by name.
    {10, 31, -1, 5, 0},                                 // All Saints' Eve
    {10, 31, 0, 6, HolidayBit(Holiday::AllSaintsDay)},  // All Saints' Day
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

// Calls row(dayOfYear, code, names) for every row of the year y.
template <class Row>
constexpr void ForEachRow(int y, Row row) {
    for (const DatedRow& r : everyYear) row(DayOfYear(y, r.month, r.day), r.code, r.names);
    if (y < firstGregorianYear) return;
    const MonthDay easterSunday = ComputeEaster(y);
    const int easter = DayOfYear(y, easterSunday.month, easterSunday.day);
    for (const EasterRow& r : fromEaster) row(easter + r.offset, r.code, r.names);
    for (const SaturdayRow& r : fromSaturday)
        row(SaturdayFrom(DayOfYear(y, r.month, r.firstDay), easter) + r.offset, r.code, r.names);
}

// The holiday code of every day of a year, by day of the year; 0 for none.
using YearCodes = std::array<std::int8_t, 366>;

constexpr YearCodes CodesOfYear(int y) {
    YearCodes codes{};
    // Where two rows meet on one date, the higher code holds.
    ForEachRow(y, [&codes](int dayOfYear, std::int32_t code, HolidaySet) {
        std::int8_t& c = codes[static_cast<std::size_t>(dayOfYear)];
        c = std::max(c, static_cast<std::int8_t>(code));
    });
    return codes;
}

// The day of the year of each holiday and eve of a year, by Holiday; -1
// where the year has none (Easter and its days before the Gregorian
// calendar).
using YearHolidays = std::array<std::int16_t, HolidayCount>;

constexpr YearHolidays HolidaysOfYear(int y) {
    YearHolidays days{};
    for (std::int16_t& d : days) d = -1;
    ForEachRow(y, [&days](int dayOfYear, std::int32_t, HolidaySet names) {
        for (int h = 0; h < HolidayCount; ++h)
            if (names & (HolidaySet{1} << h))
                days[static_cast<std::size_t>(h)] = static_cast<std::int16_t>(dayOfYear);
    });
    return days;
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

// The holidays of the supported years and of the year on either side, for
// the agreements' windows, which look a few days back and ahead.
constexpr int holidayFirstYear = static_cast<int>(SupportedYearFirst) - 1;
constexpr int holidayYears = tableYears + 2;
constexpr auto supportedYearHolidays = [] {
    std::array<YearHolidays, holidayYears> table{};
    for (int i = 0; i < holidayYears; ++i)
        table[static_cast<std::size_t>(i)] = HolidaysOfYear(holidayFirstYear + i);
    return table;
}();

static_assert(supportedYearHolidays[2049 - holidayFirstYear][static_cast<int>(Holiday::Whitsun)] ==
              DayOfYear(2049, 6, 6));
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

namespace {

// The holidays of year y, from the table where it holds the year.
YearHolidays HolidayDays(int year) {
    const bool inTable = year >= holidayFirstYear && year < holidayFirstYear + holidayYears;
    return inTable ? supportedYearHolidays[static_cast<std::size_t>(year - holidayFirstYear)]
                   : HolidaysOfYear(year);
}

}  // namespace

HolidaySet HolidaysOf(int year, int month, int day) {
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return 0;
    HolidaySet set = 0;
    HolidaysOfDays(year, month, day, 1, &set);
    return set;
}

void HolidaysOfDays(int year, int month, int day, int count, HolidaySet* out) {
    for (int i = 0; i < count; ++i) out[i] = 0;
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return;
    // Year by year: each holiday of the year that falls among the days asked
    // for marks its day.
    int first = DayOfYear(year, month, day);
    for (int done = 0; done < count; first = 0, ++year) {
        const int inYear = std::min(count - done, (IsLeapYear(year) ? 366 : 365) - first);
        const YearHolidays days = HolidayDays(year);
        for (int h = 0; h < HolidayCount; ++h) {
            const int at = days[static_cast<std::size_t>(h)] - first;
            if (at >= 0 && at < inYear) out[done + at] |= HolidaySet{1} << h;
        }
        done += inYear;
    }
}
