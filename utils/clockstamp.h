#pragma once
// A clock stamp: one reading of the local wall clock, kept as the text the
// date texts are cut from. Whoever needs the time reads the clock and hands
// the stamp on; nothing keeps one for the whole run.

#include <cstdint>
#include <functional>
#include <string>

#include "timecodes.h"

// One reading of the local wall clock.
struct LocalDateTime {
    int year = 0, month = 0, day = 0;
    int isoWeekday = 0;  // 1 = Monday .. 7 = Sunday
    int hour = 0, minute = 0, second = 0, millisecond = 0;
};
using LocalClock = std::function<LocalDateTime()>;
LocalDateTime SystemLocalClock();

// A stamp: the weekday, date and time as text ("Tisdag  2024-01-30
// 14:05:09", at most 29 characters) and the same moment as seconds since
// midnight. A default stamp has been read from no clock: every date text of
// it is empty.
struct ClockStamp {
    std::string Time;
    std::int32_t Timelong = 0;
};

// A stamp read from the clock: the date from one reading, the time from a
// second one. Tests pass their own clock.
ClockStamp ReadClockDate(const LocalClock& clock = SystemLocalClock);

// A date text cut from the stamp, at most 29 characters.
std::string nDate(const ClockStamp& stamp, TidCode n);
