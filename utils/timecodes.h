#pragma once
// The 25 time and date text formats, and writing and reading a count of
// seconds in them. Times are whole seconds: a time of day counts seconds
// since midnight, a span is a count of seconds.

#include <cstdint>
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
