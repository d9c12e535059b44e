#pragma once
// The split of one day's hours into supplement categories. All values are
// whole seconds.

#include <array>
#include <cstdint>

#include "saldek.h"

inline constexpr std::int32_t ob3 = 25200;  // 07:00
inline constexpr std::int32_t ob1 = 64800;  // 18:00
inline constexpr std::int32_t ob2 = 79200;  // 22:00

enum class Category { Obvard, Obvardnatt, Obhelg, Obstorhelg };

// Every category, in the order the grid, the sums and the exports list them.
inline constexpr std::array<Category, 4> Categories = {Category::Obvard, Category::Obvardnatt,
                                                       Category::Obhelg, Category::Obstorhelg};
inline constexpr std::size_t CategoryCount = Categories.size();

// The record field of a category.
std::uint32_t& CategoryField(TsaldeklonRec& rec, Category c);
std::uint32_t CategoryField(const TsaldeklonRec& rec, Category c);

// Net working time (TimeTo - TimeFrom) - Break, in seconds; may be zero or
// negative. Values only a damaged file can hold are worked out in 64 bits
// and the result is held to the signed 32-bit range.
std::int32_t NetTime(const TsaldeklonRec& rec);
// The same, exact in 64 bits whatever the stored values.
std::int64_t NetSeconds(const TsaldeklonRec& rec);

struct SplitResult {
    std::int32_t net = 0;                  // net time, seconds
    std::array<Category, 3> assigned{};  // categories written, in order
    int count = 0;                         // how many of `assigned` are used
};

// Works out the net time of the day (year, month, day) and writes the
// categories its day class assigns into rec; the other categories keep
// their values. Overtime is neither read nor written.
SplitResult SplitDay(int year, int month, int day, TsaldeklonRec& rec);
