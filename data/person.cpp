#include "person.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <string>

TPerson Saldek;

namespace {

std::unique_ptr<TSaldek> CopyOf(const std::unique_ptr<TSaldek>& block) {
    return block ? std::make_unique<TSaldek>(*block) : nullptr;
}

void CheckDay(std::uint32_t year, std::uint32_t month, std::uint32_t day) {
    if (year < SupportedYearFirst || year > SupportedYearLast || month < 1 || month > 12 ||
        day < 1 || day > 31) {
        throw std::out_of_range("Range check error: day " + std::to_string(year) + "-" +
                                std::to_string(month) + "-" + std::to_string(day) +
                                " outside the day records");
    }
}

// The record of a later year inside its block, which holds the block's
// first year where the data file holds 2018.
TsaldeklonRec& InBlock(TSaldek& block, std::uint32_t year, std::uint32_t month, std::uint32_t day) {
    return block.tt[(year - ContinuationFirstYear) % ContinuationYears][month - 1][day - 1];
}

}  // namespace

TPerson::TPerson(const TPerson& other) : TSaldek(other) {
    for (int k = 0; k < ContinuationBlocks; ++k) later[k] = CopyOf(other.later[k]);
}

TPerson& TPerson::operator=(const TPerson& other) {
    if (this == &other) return *this;
    static_cast<TSaldek&>(*this) = other;
    for (int k = 0; k < ContinuationBlocks; ++k) {
        if (!other.later[k]) {
            later[k].reset();
        } else if (later[k]) {
            *later[k] = *other.later[k];  // no new half megabyte where one is there
        } else {
            later[k] = std::make_unique<TSaldek>(*other.later[k]);
        }
    }
    return *this;
}

bool HasValidMonth(const TPerson& p) {
    return p.Year >= SupportedYearFirst && p.Year <= SupportedYearLast && p.Month >= 1 &&
           p.Month <= 12;
}

TsaldeklonRec& DayRec(TPerson& p, std::uint32_t year, std::uint32_t month, std::uint32_t day) {
    if (year <= TYearMax) return DayRec(static_cast<TSaldek&>(p), year, month, day);
    CheckDay(year, month, day);
    std::unique_ptr<TSaldek>& block = p.later[BlockOfYear(year)];
    if (!block) block = std::make_unique<TSaldek>();
    return InBlock(*block, year, month, day);
}

const TsaldeklonRec& DayRec(const TPerson& p, std::uint32_t year, std::uint32_t month,
                            std::uint32_t day) {
    if (year <= TYearMax) return DayRec(static_cast<const TSaldek&>(p), year, month, day);
    CheckDay(year, month, day);
    const std::unique_ptr<TSaldek>& block = p.later[BlockOfYear(year)];
    static const TsaldeklonRec empty{};
    return block ? InBlock(*block, year, month, day) : empty;
}

bool BlockHasDays(const TPerson& p, int block) {
    const std::unique_ptr<TSaldek>& b = p.later.at(static_cast<std::size_t>(block));
    if (!b) return false;
    const auto* first = reinterpret_cast<const unsigned char*>(&b->tt);
    return std::any_of(first, first + sizeof b->tt, [](unsigned char c) { return c != 0; });
}

bool SameData(const TPerson& a, const TPerson& b) {
    constexpr std::size_t from = offsetof(TSaldek, timlon);
    if (std::memcmp(reinterpret_cast<const unsigned char*>(&a) + from,
                    reinterpret_cast<const unsigned char*>(&b) + from, sizeof(TSaldek) - from) != 0)
        return false;
    for (int k = 0; k < ContinuationBlocks; ++k) {
        const auto& x = a.later[static_cast<std::size_t>(k)];
        const auto& y = b.later[static_cast<std::size_t>(k)];
        if (x && y) {
            if (std::memcmp(&x->tt, &y->tt, sizeof x->tt) != 0) return false;
        } else if (BlockHasDays(x ? a : b, k)) {
            return false;
        }
    }
    return true;
}

void SetDefaults(TPerson& p, int n) {
    SetDefaults(static_cast<TSaldek&>(p), n);
    for (auto& block : p.later) block.reset();
}
