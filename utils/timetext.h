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
std::string EClockStr(std::int32_t tt);
// Decimal hours with the true hours: 90000 gives 25.00, 27000 07.50.
std::string EHoursStr(std::int32_t tt);
