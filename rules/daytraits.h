#pragma once
// The kinds of day an agreement's rules ask for, all taken from the holiday
// calendar: the day of the week, whether it is a working weekday, whether it
// is a public holiday, which holiday or eve it is, whether it is the first
// working weekday after a run of holidays, and whether it is a weekday
// between two days off. A date has several at once.

#include <chrono>
#include <cstdint>

#include "holidays.h"

enum class DayTrait : std::uint8_t {
    Monday,
    Tuesday,
    Wednesday,
    Thursday,
    Friday,
    Saturday,
    Sunday,
    // Monday to Friday that is neither a public holiday nor Midsummer Eve,
    // Christmas Eve or New Year's Eve.
    Weekday,
    // A public holiday of the calendar; an ordinary Sunday is not one, and
    // neither are the eves.
    PublicHoliday,
    // A weekday whose day before is no weekday, in a run of days off that
    // holds a public holiday or one of the eves (the day after Easter Monday,
    // the Monday after Midsummer, the first working day after Christmas).
    FirstWeekdayAfterHolidays,
    // A weekday between two days off: its day before and its day after are
    // each a Sunday, a public holiday, Christmas Eve or New Year's Eve (a
    // "klämdag", such as Monday 30 December 2019 between a Sunday and New
    // Year's Eve).
    BridgeDay,
};

// One bit per DayTrait, then one bit per Holiday from HolidayTraitShift on.
using DayTraits = std::uint64_t;
inline constexpr int HolidayTraitShift = 11;

constexpr DayTraits TraitBit(DayTrait t) {
    return DayTraits{1} << static_cast<int>(t);
}
constexpr DayTraits HolidayTrait(Holiday h) {
    return DayTraits{1} << (HolidayTraitShift + static_cast<int>(h));
}

// The traits of each of `count` days from `first` on, into out[0..count).
void TraitsOfDays(std::chrono::sys_days first, int count, DayTraits* out);

// The traits of one date.
DayTraits TraitsOf(std::chrono::sys_days date);

// The first weekday (DayTrait::Weekday) after date.
std::chrono::sys_days FirstWeekdayAfter(std::chrono::sys_days date);
