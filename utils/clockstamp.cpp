#include "clockstamp.h"

#include <chrono>
#include <ctime>
#include <limits>
#include <stdexcept>

#include "calendar.h"
#include "esmall.h"
#include "utf8.h"

// nDate with a time code gives the empty text, as nTid does for a date code;
// so does every code of a stamp read from no clock.

namespace {

constexpr std::size_t dateTextChars = 29;

// Positions in the stamp count from 1, as the stamp's layout is described.
std::string stampPiece(const std::string& stamp, std::size_t first, std::size_t last) {
    return Utf8Slice(stamp, first - 1, last - first + 1);
}

std::int32_t stampNumber(const std::string& stamp, std::size_t first, std::size_t last) {
    std::int32_t value = 0;
    for (const char c : stampPiece(stamp, first, last)) {
        if (c < '0' || c > '9') break;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

std::string nDate(const ClockStamp& stamp, TidCode n) {
    const std::string& Time = stamp.Time;
    // A stamp read from no clock has no date to cut from.
    if (Time.empty()) return {};
    std::string text;
    switch (n) {
        case TidCode::YrMt:
            text = stampPiece(Time, 9, 15);
            break;
        case TidCode::YYMMDD:
            text = stampPiece(Time, 11, 12) + stampPiece(Time, 14, 15) + stampPiece(Time, 17, 18);
            break;
        case TidCode::fulltime:
            text = Time;
            break;
        case TidCode::DyYYMMDD:
            text = stampPiece(Time, 1, 8) + stampPiece(Time, 11, 12) + stampPiece(Time, 14, 15) +
                   stampPiece(Time, 17, 18);
            break;
        case TidCode::YrMt0:
            text = stampPiece(Time, 9, 13) + "00";
            break;
        case TidCode::Dt:
            text = stampPiece(Time, 9, 18);
            break;
        case TidCode::Hr:
            text = stampPiece(Time, 20, 21);
            break;
        case TidCode::DtTd:
            text = stampPiece(Time, 9, 27);
            break;
        case TidCode::WeekDay:
            text = stampPiece(Time, 1, 8);
            break;
        case TidCode::YrMtlast: {
            std::int32_t year = stampNumber(Time, 9, 12);
            std::int32_t month = stampNumber(Time, 14, 15) - 1;
            if (month == 0) {
                month = 12;
                year -= 1;
            }
            text = NumbStr(year, 4) + "-" + NumbStr(month, 2);
            break;
        }
        case TidCode::YrMt0last:
            text = NumbStr(stampNumber(Time, 9, 12) - 1, 4) + "-00";
            break;
        default:
            break;
    }
    return Utf8Left(text, dateTextChars);
}

LocalDateTime SystemLocalClock() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    LocalDateTime reading;
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) return reading;
    reading.year = local.tm_year + 1900;
    reading.month = local.tm_mon + 1;
    reading.day = local.tm_mday;
    reading.isoWeekday = local.tm_wday == 0 ? 7 : local.tm_wday;
    reading.hour = local.tm_hour;
    reading.minute = local.tm_min;
    reading.second = local.tm_sec;
    const auto sinceSecond = now - system_clock::from_time_t(seconds);
    reading.millisecond = static_cast<int>(duration_cast<milliseconds>(sinceSecond).count());
    if (reading.millisecond < 0 || reading.millisecond > 999) reading.millisecond = 0;
    return reading;
}

ClockStamp ReadClockDate(const LocalClock& clock) {
    // The date and the time come from two separate readings, as they always
    // have.
    const LocalDateTime dateReading = clock();
    const std::int32_t dayIndex =
        dateReading.isoWeekday >= 0 &&
                dateReading.isoWeekday < static_cast<int>(WeekdayNames.size())
            ? dateReading.isoWeekday
            : 0;
    std::string stamp = std::string(WeekdayNames[static_cast<std::size_t>(dayIndex)]) +
                        NumbStr(dateReading.year, 4) + "-" + NumbStr(dateReading.month, 2) + "-" +
                        NumbStr(dateReading.day, 2) + " ";

    const LocalDateTime timeReading = clock();
    stamp += NumbStr(timeReading.hour, 2) + ":" + NumbStr(timeReading.minute, 2) + ":" +
             NumbStr(timeReading.second, 2);

    const std::int64_t sinceMidnight = std::int64_t{timeReading.hour} * 3600 +
                                       std::int64_t{timeReading.minute} * 60 + timeReading.second;
    if (sinceMidnight < std::numeric_limits<std::int32_t>::min() ||
        sinceMidnight > std::numeric_limits<std::int32_t>::max()) {
        throw std::overflow_error("ReadClockDate: clock time does not fit 32 bits");
    }
    return {Utf8Left(stamp, dateTextChars), static_cast<std::int32_t>(sinceMidnight)};
}
