#pragma once
// The person as the program holds it: the data file's record, whose day
// records end with 2030, and the day records of the later years. Those are
// kept the way the continuation files beside the data file hold them: one
// block of 13 years each (2031..2043, 2044..2056, ... 2096..2108), laid out
// exactly as a data file, a 292-byte head and then the days month by month.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "saldek.h"

// Years in one continuation file: as many as the data file holds.
inline constexpr std::uint32_t ContinuationYears = TYearCount;
// The first year after the data file's.
inline constexpr std::uint32_t ContinuationFirstYear = TYearMax + 1;
// Continuation files a person can have: enough blocks to reach the last
// supported year; the last block reaches past it.
inline constexpr int ContinuationBlocks =
    static_cast<int>((SupportedYearLast - TYearMax + ContinuationYears - 1) / ContinuationYears);
static_assert(ContinuationBlocks == 6);

// First year of continuation block k (0 for 2031).
constexpr std::uint32_t BlockFirstYear(int block) {
    return ContinuationFirstYear + static_cast<std::uint32_t>(block) * ContinuationYears;
}
// The continuation block holding a year after 2030.
constexpr int BlockOfYear(std::uint32_t year) {
    return static_cast<int>((year - ContinuationFirstYear) / ContinuationYears);
}
// Byte offset of a day after 2030 in its continuation file:
// 292 + ((year - first year of the block) * 12 + (month - 1)) * 3224 + (day - 1) * 104.
constexpr std::size_t ContinuationDayOffset(std::uint32_t year, std::uint32_t month,
                                            std::uint32_t day) {
    return DayRecOffset(TYearMin + (year - ContinuationFirstYear) % ContinuationYears, month, day);
}
static_assert(ContinuationDayOffset(2031, 1, 1) == 292);
static_assert(ContinuationDayOffset(2043, 12, 31) == 503132);
static_assert(ContinuationDayOffset(2044, 1, 1) == 292);

// The person: the data file's record (its Year and Month are the month the
// window shows, which may lie after 2030) and the blocks of the later years.
// Copies are deep. Value-initialised (TPerson{} or make_unique<TPerson>())
// it is all zeros; a person with static storage is zeros too, so the
// program's one person costs nothing before it is used.
struct TPerson : TSaldek {
    TPerson() = default;
    TPerson(const TPerson& other);
    TPerson& operator=(const TPerson& other);
    TPerson(TPerson&&) noexcept = default;
    TPerson& operator=(TPerson&&) noexcept = default;
    ~TPerson() = default;

    // The blocks after 2030, block 0 first. A block is made when a day of it
    // is first written or its file is read; until then its days are empty.
    // Only the day records of a block mean anything: its head is written
    // from the person's own when the block is saved.
    std::array<std::unique_ptr<TSaldek>, ContinuationBlocks> later;
};

// The one person of the running program: the person the window shows.
extern TPerson Saldek;

// Whether Year and Month name a month of the supported years (2018..2099).
bool HasValidMonth(const TPerson& p);

// The day record of (year, month, day) of any supported year; throws
// std::out_of_range outside 2018..2099, 1..12, 1..31. Writing access makes
// the year's block when it has none yet; reading a block that was never made
// gives an empty day.
TsaldeklonRec& DayRec(TPerson& p, std::uint32_t year, std::uint32_t month, std::uint32_t day);
const TsaldeklonRec& DayRec(const TPerson& p, std::uint32_t year, std::uint32_t month,
                            std::uint32_t day);

// Whether any day record of block k holds a byte other than zero.
bool BlockHasDays(const TPerson& p, int block);

// Whether two persons hold the same data: the days of every year, the
// rates, texts and tax percent. The month shown (Year and Month) is where
// the window stands, not data, and a block never made equals empty years.
bool SameData(const TPerson& a, const TPerson& b);

// Resets p to the defaults of person slot n (as the record's SetDefaults)
// and drops every later block.
void SetDefaults(TPerson& p, int n);
