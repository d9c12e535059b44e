#pragma once
// The start-up clock stamp: one reading of the local wall clock taken before
// the window exists, and the date texts cut from it.

#include <cstdint>
#include <functional>
#include <string>

#include "timecodes.h"

// A date text cut from the start-up stamp, at most 29 characters.
std::string nDate(TidCode n);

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
