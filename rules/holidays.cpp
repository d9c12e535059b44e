#include "holidays.h"

#include <array>
#include <chrono>
#include <limits>
#include <stdexcept>

#include "etider.h"

namespace {

struct HolidayRow {
    int month;
    int day;
    std::int32_t code;
};

// Dates that fall on the same day every year.
constexpr HolidayRow everyYear[] = {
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

// Easter and Ascension move with Easter Sunday: each row is an offset in
// days from it and the code the date receives.
struct MovingRow {
    int offset;
    std::int32_t code;
};
constexpr MovingRow movingFromEaster[] = {
    {-3, 8},  // Maundy Thursday
    {-2, 9},  // Good Friday
    {-1, 9},  // Easter Eve
    {0, 9},   // Easter Day
    {1, 10},  // Easter Monday
    {38, 5},  // the Wednesday before Ascension
    {39, 7},  // Ascension Day
};
constexpr int movingCount = std::size(movingFromEaster);

// The moving rows are kept for the years the record holds.
constexpr int firstMovingYear = 2018;
constexpr int lastMovingYear = 2030;
constexpr int movingYears = lastMovingYear - firstMovingYear + 1;

using MovingTable = std::array<std::array<HolidayRow, movingCount>, movingYears>;

constexpr MovingTable BuildMovingTable() {
    using namespace std::chrono;
    MovingTable table{};
    for (int y = firstMovingYear; y <= lastMovingYear; ++y) {
        const MonthDay easter = ComputeEaster(y);
        const sys_days easterDay = year{y} / month{static_cast<unsigned>(easter.month)} /
                                   day{static_cast<unsigned>(easter.day)};
        for (int r = 0; r < movingCount; ++r) {
            const year_month_day date{easterDay + days{movingFromEaster[r].offset}};
            table[y - firstMovingYear][r] = {static_cast<int>(unsigned{date.month()}),
                                             static_cast<int>(unsigned{date.day()}),
                                             movingFromEaster[r].code};
        }
    }
    return table;
}
constexpr MovingTable moving = BuildMovingTable();

// A few fixed points of the computus, checked when the program is built.
static_assert(ComputeEaster(2018).month == 4 && ComputeEaster(2018).day == 1);
static_assert(ComputeEaster(2024).month == 3 && ComputeEaster(2024).day == 31);
static_assert(ComputeEaster(2030).month == 4 && ComputeEaster(2030).day == 21);

}  // namespace

void IsStorHelg(std::int32_t yy, std::int32_t mm, std::int32_t dd, std::int32_t vv,
                std::int32_t& k) {
    std::int32_t code = 0;  // no holiday
    for (const HolidayRow& row : everyYear)
        if (row.month == mm && row.day == dd) code = row.code;
    if (yy >= firstMovingYear && yy <= lastMovingYear)
        for (const HolidayRow& row : moving[yy - firstMovingYear])
            if (row.month == mm && row.day == dd) code = row.code;

    // Midsummer is keyed on the week, not a date: in 2018..2030 the Friday of
    // ISO week 25 is always Midsummer Eve. It comes last and wins over any
    // dated row.
    if (vv == 25 && k >= 4 && k <= 7) {
        constexpr std::int32_t midsummer[] = {8, 9, 9, 10};
        code = midsummer[k - 4];
    }

    // A holiday only ever raises the class: an eve (5) leaves a Friday,
    // Saturday or Sunday as it is, while 8..10 replace any weekday.
    if (code > k) k = code;
}

std::int32_t DayClass(int year, int month, int day) {
    constexpr int fieldMax = std::numeric_limits<std::uint16_t>::max();
    if (year < 0 || year > fieldMax || month < 0 || month > fieldMax || day < 0 || day > fieldMax)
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
