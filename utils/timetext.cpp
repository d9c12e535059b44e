/*
 * Turns stored counts of seconds into the clock and decimal-hour texts shown to the user. ETimeStr
 * and OTimeStr pass their value to nTid, while EClockStr and EHoursStr build their texts from
 * 64-bit counts, so hours past 24 are kept.
 */
#include "timetext.h"

#include <algorithm>
#include <limits>

#include "esmall.h"
#include "timecodes.h"

std::int32_t ShownSeconds(std::uint32_t seconds) {
    constexpr auto top = static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max());
    // Any value at or above the largest signed value gives that value: 4294967295 gives
    // 2147483647.
    return static_cast<std::int32_t>(seconds < top ? seconds : top);
}

std::string ETimeStr(std::int32_t tt) {
    return nTid(TidCode::hhmm, tt);
}

std::string OTimeStr(std::int32_t tt) {
    return nTid(TidCode::hhpoint2, tt);
}

std::string EClockStr(std::int64_t tt) {
    // Spans below zero become 0, and the division drops leftover seconds: 27059 gives 450 minutes,
    // so 07:30.
    const std::int64_t minutes = std::max<std::int64_t>(tt, 0) / 60;
    const std::int64_t hours = minutes / 60, rest = minutes % 60;
    return (hours < 10 ? "0" : "") + std::to_string(hours) + (rest < 10 ? ":0" : ":") +
           std::to_string(rest);
}

std::string EHoursStr(std::int64_t seconds, int width) {
    // Half a hundredth is 18 seconds; whole minutes never fall on it, since a
    // minute is 5/3 of a hundredth.
    const std::int64_t hundredths = (std::max<std::int64_t>(seconds, 0) * 100 + 1800) / 3600;
    // For 27000 seconds, (2700000 + 1800) / 3600 gives 750 hundredths, so the text is 7.50.
    std::string text = std::to_string(hundredths / 100);
    const std::int64_t cents = hundredths % 100;
    text += cents < 10 ? ".0" : ".";
    text += std::to_string(cents);
    // Only a shorter text is filled; one already at or past width stays whole.
    if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), '0');
    return text;
}
