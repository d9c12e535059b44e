#include "timetext.h"

#include <algorithm>
#include <limits>

#include "esmall.h"
#include "timecodes.h"

std::int32_t ShownSeconds(std::uint32_t seconds) {
    constexpr auto top = static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max());
    return static_cast<std::int32_t>(seconds < top ? seconds : top);
}

std::string ETimeStr(std::int32_t tt) {
    return nTid(TidCode::hhmm, tt);
}

std::string OTimeStr(std::int32_t tt) {
    return nTid(TidCode::hhpoint2, tt);
}

std::string EClockStr(std::int32_t tt) {
    const std::int32_t minutes = std::max<std::int32_t>(tt, 0) / 60;
    return NumbStr(minutes / 60, 2) + ":" + NumbStr(minutes % 60, 2);
}

std::string EHoursStr(std::int32_t tt) {
    const std::int32_t minutes = std::max<std::int32_t>(tt, 0) / 60;
    return RealStr(static_cast<double>(minutes) / 60.0, 5);
}
