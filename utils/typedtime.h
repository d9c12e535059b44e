#pragma once
// Reading the texts a person types into a time or an hours cell.

#include <cstdint>
#include <optional>
#include <string_view>

// Both readers drop blanks, take an optional sign and then digits with at
// most one separator. Nothing (refused) for any other text, for a sign "-"
// in front of a value that is not 0, and for a value beyond 32 bits; an
// empty text, or one with no digits, is 0.

// A clock time or a span in hours and minutes: 7:30, 7.30, 7,30, 0730 and
// 730 all give 27000; one or two digits alone are whole hours (7 gives
// 25200). Minutes are taken as typed, also above 59 (07:75 is 08:15).
std::optional<std::int32_t> ReadClockText(std::string_view text);

// Decimal hours: 7.5, 7,5 and 02.50 give 7 h 30 min and 2 h 30 min; the
// part after the point is a fraction of an hour, taken to the nearest whole
// minute (01.33 is 1 h 20 min, 00.01 is 1 min). Without a separator one or
// two digits are whole hours and three or four digits end in hundredths
// (0250 is 02.50). With a colon the text is hours and minutes (2:30).
std::optional<std::int32_t> ReadHoursText(std::string_view text);
