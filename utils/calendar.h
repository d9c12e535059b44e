#pragma once
// Calendar arithmetic: weekday and month names, month lengths, encoded
// dates and their ISO weekday and week number.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The Swedish weekday names, each blank-filled to 8 characters. 0 and 7 are
// both Sunday, so a Sunday-first number (0..6) and an ISO number (1..7) both
// index correctly.
inline constexpr std::array<std::string_view, 14> WeekdayNames = {
    "Söndag  ", "Måndag  ", "Tisdag  ", "Onsdag  ", "Torsdag ", "Fredag  ", "Lördag  ",
    "Söndag  ", "Måndag  ", "Tisdag  ", "Onsdag  ", "Torsdag ", "Fredag  ", "Lördag  ",
};

// Weekday name for 0..13 (0 and 7 Sunday, ISO 1..7 Monday..Sunday), filled
// with blanks to 8 characters; anything else counts as 0.
std::string GetWeekDay(std::int32_t dd);

// Days in month mm of year yy; a month outside 1..12 counts as January.
std::int32_t GetDaysOfMonth(std::uint16_t yy, std::uint16_t mm);

// Swedish month name for 1..12; anything else counts as 1.
std::string GetMonthName(std::int32_t mnr);

// Days since 1899-12-30, the time of day as the fraction. Throws
// std::invalid_argument for a date or time that does not exist.
double EEncodeDateTime(std::uint16_t AYear, std::uint16_t AMonth, std::uint16_t ADay,
                       std::uint16_t AHour, std::uint16_t AMinute, std::uint16_t ASecond,
                       std::uint16_t AMilliSecond);

// ISO weekday (1 = Monday .. 7 = Sunday) and ISO 8601 week number (1..53)
// of an encoded date.
int ISODayOfWeek(double dateTime);
int ISOWeekOfYear(double dateTime);
