#pragma once
// Times and spans as the window, the report and the exports show them.

#include <cstdint>
#include <string>

// A stored count of seconds as the time texts take it: a value beyond the
// signed 32-bit range (only a damaged data file holds one) is shown as the
// largest there is.
std::int32_t ShownSeconds(std::uint32_t seconds);

// Clock time of a time of day: 27000 gives 07:30.
std::string ETimeStr(std::int32_t tt);
// Decimal hours of a span, two decimals, five characters: 27000 gives 07.50.
std::string OTimeStr(std::int32_t tt);

// Clock time with the true hours, not wrapped at 24: 108000 gives 30:00;
// seconds below a whole minute are dropped.
std::string EClockStr(std::int64_t tt);
// Decimal hours of a span: the one hours text of the grid, the sums, the
// report and every export. Hundredths of an hour, rounded half up from the
// exact seconds, with the true hours however many (90000 gives 25.00, not
// 01.00), zero-filled in front to `width` characters: 27000 gives 07.50 at
// width 5 and 7.50 at width 0. A span below zero reads as 0.
std::string EHoursStr(std::int64_t seconds, int width = 5);
