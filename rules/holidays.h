#pragma once
// The holiday calendar: the day class of a date, 1..10. Classes 1..7 are
// the ISO weekdays; holidays raise them: 5 eve of a public holiday, 7 public
// holiday, 8 first day of a major holiday, 9 major-holiday day, 10 last day
// of a major holiday.

#include <cstdint>

// The day classes by name.
enum class DayKind : std::int32_t {
    Monday = 1,
    Tuesday = 2,
    Wednesday = 3,
    Thursday = 4,
    FridayOrEve = 5,  // a Friday, or the eve of a public holiday
    Saturday = 6,
    SundayOrHoliday = 7,    // a Sunday or a public holiday
    MajorHolidayFirst = 8,  // the first day of a major holiday, from 18:00
    MajorHoliday = 9,       // a whole major-holiday day
    MajorHolidayLast = 10,  // the last day of a major holiday, until 07:00
};

constexpr DayKind KindOf(std::int32_t dayClass) {
    return static_cast<DayKind>(dayClass);
}

// Sundays, public holidays and whole major-holiday days: the red days.
constexpr bool IsRedDay(std::int32_t dayClass) {
    return KindOf(dayClass) == DayKind::SundayOrHoliday ||
           KindOf(dayClass) == DayKind::MajorHoliday;
}

// k comes in as the ISO weekday of (yy, mm, dd), vv is its ISO week number;
// k leaves as the day class. The holidays follow from the date alone, worked
// out by rule for any year (Easter by the Gregorian computus); vv plays no
// part. Never fails: a month or day outside 1..12, 1..31 is no holiday.
void IsStorHelg(std::int32_t yy, std::int32_t mm, std::int32_t dd, std::int32_t vv,
                std::int32_t& k);

// The day class of a date of SupportedYearFirst..SupportedYearLast: builds
// the date at midnight, takes its ISO week and weekday, and asks IsStorHelg.
// Throws std::out_of_range for another year, std::invalid_argument for a
// date that does not exist.
std::int32_t DayClass(int year, int month, int day);

// The holidays and holiday eves by name, in the order of the year. All but
// the four eves (Easter Eve, Midsummer Eve, Christmas Eve, New Year's Eve)
// are public holidays. They come from the same rules as the day classes.
enum class Holiday : std::uint8_t {
    NewYearsDay,
    Epiphany,
    GoodFriday,
    EasterEve,
    EasterDay,
    EasterMonday,
    MayDay,
    AscensionDay,
    NationalDay,
    Whitsun,
    MidsummerEve,
    MidsummerDay,
    AllSaintsDay,
    ChristmasEve,
    ChristmasDay,
    BoxingDay,
    NewYearsEve,
};
inline constexpr int HolidayCount = 17;

// A set of holidays, one bit per Holiday. One date can be two holidays:
// Whitsun falls on 6 June in 2049, 2055 and 2060.
using HolidaySet = std::uint32_t;

constexpr HolidaySet HolidayBit(Holiday h) {
    return HolidaySet{1} << static_cast<int>(h);
}

inline constexpr HolidaySet HolidayEves =
    HolidayBit(Holiday::EasterEve) | HolidayBit(Holiday::MidsummerEve) |
    HolidayBit(Holiday::ChristmasEve) | HolidayBit(Holiday::NewYearsEve);
inline constexpr HolidaySet PublicHolidays = ((HolidaySet{1} << HolidayCount) - 1) & ~HolidayEves;

// The holidays and eves the date is, by the same rules for any year; none
// for a date that does not exist.
HolidaySet HolidaysOf(int year, int month, int day);

// The same for `count` days in a row from year-month-day on, into
// out[0..count); all none when that date does not exist.
void HolidaysOfDays(int year, int month, int day, int count, HolidaySet* out);

// Month and day of Easter Sunday in the Gregorian calendar.
struct MonthDay {
    int month;
    int day;
};
MonthDay EasterSunday(int year);
