#pragma once
// Times of day and spans as text and back, the start-up clock stamp and
// small calendar helpers. Times are whole seconds: a time of day counts
// seconds since midnight, a span is a count of seconds.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The 25 time and date text formats, in their fixed order.
enum class TidCode : int {
    hhif,
    hhmm,
    mmmmmmss,
    mmmmss,
    mmmss,
    ddhhmmss,
    hhmmss,
    mmmmmmsss,
    mmmmsss,
    mmmsss,
    ddhhmmsss,
    hhmmsss,
    YrMt,
    YYMMDD,
    fulltime,
    hhpoint,
    hhpoint2,
    DyYYMMDD,
    YrMt0,
    Dt,
    Hr,
    DtTd,
    WeekDay,
    YrMtlast,
    YrMt0last,
};
inline constexpr int maxtimers = 25;

// Writes nSek seconds in format cS, at most 10 characters (UTF-8 text).
// Date codes give the empty text. Throws std::overflow_error for
// nSek = -2147483648, whose magnitude has no 32-bit form.
std::string nTid(TidCode cS, std::int32_t nSek);

// Reads a time text in format cS into seconds; only the first 10 characters
// count, any non-digit separates groups, a leading "-" negates. Never
// rejects a text. Throws std::overflow_error when the result leaves 32 bits.
std::int32_t nTime(TidCode cS, std::string_view TidStr);

// A date text cut from the start-up stamp, at most 29 characters.
std::string nDate(TidCode n);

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

// One reading of the local wall clock.
struct LocalDateTime {
    int year = 0, month = 0, day = 0;
    int isoWeekday = 0;  // 1 = Monday .. 7 = Sunday
    int hour = 0, minute = 0, second = 0, millisecond = 0;
};
using LocalClock = std::function<LocalDateTime()>;
LocalDateTime SystemLocalClock();

// Takes the start-up stamp from the clock: the date from one reading, the
// time from a second one. main runs it once, before the window exists;
// tests pass their own clock. Until then every date text is empty.
void ReadClockDate(const LocalClock& clock = SystemLocalClock);

// The start-up stamp ("Tisdag  2024-01-30 14:05:09") and the same moment as
// seconds since midnight.
extern std::string Time;
extern std::int32_t Timelong;

// A stored count of seconds as the time texts take it: a value beyond the
// signed 32-bit range (only a damaged data file holds one) is shown as the
// largest there is.
std::int32_t ShownSeconds(std::uint32_t seconds);

// Clock time of a time of day: 27000 gives 07:30.
std::string ETimeStr(std::int32_t tt);
// Decimal hours of a span, two decimals, five characters: 27000 gives 07.50.
std::string OTimeStr(std::int32_t tt);

// --- Texts a person types into a time or hours cell ---------------------------
// Both readers drop blanks, take an optional sign and then digits with at
// most one separator. Nothing (refused) for any other text, for a sign "-"
// in front of a value that is not 0, and for a value beyond 32 bits; an
// empty text, or one with no digits, is 0.

// A clock time or a span in hours and minutes: 7:30, 7.30, 7,30, 0730 and
// 730 all give 27000; one or two digits alone are whole hours (7 gives
// 25200). Minutes are taken as typed, also above 59 (07:75 is 08:15).
std::optional<std::int32_t> ReadClockText(std::string_view text);

// Decimal hours: 7.5, 7,5 and 02.50 give 2 h 30 min and 7 h 30 min; the
// part after the point is a fraction of an hour, in whole minutes with the
// remainder dropped (01.33 is 1 h 19 min). Without a separator one or two
// digits are whole hours and three or four digits end in hundredths (0250
// is 02.50). With a colon the text is hours and minutes (2:30).
std::optional<std::int32_t> ReadHoursText(std::string_view text);

// Clock time with the true hours, not wrapped at 24: 108000 gives 30:00;
// seconds below a whole minute are dropped.
std::string EClockStr(std::int32_t tt);
// Decimal hours with the true hours: 90000 gives 25.00, 27000 07.50.
std::string EHoursStr(std::int32_t tt);
