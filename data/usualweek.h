#pragma once
// A person's usual week: the start, end and break each weekday usually has,
// from which empty days of a month can be filled. Times are seconds after the
// day's midnight as in the day record; an end before the start is the next
// morning, as when typed.

#include <array>
#include <cstdint>
#include <optional>

struct UsualDay {
    std::uint32_t timeFrom = 0;
    std::uint32_t timeTo = 0;
    std::uint32_t pause = 0;
    friend bool operator==(const UsualDay&, const UsualDay&) = default;
};

// Monday first, Sunday last; a weekday without a usual day is empty.
using UsualWeek = std::array<std::optional<UsualDay>, 7>;
