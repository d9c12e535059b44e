/*
 * Tests SplitDay, which works out a day's net time and spreads the worked span over the supplement
 * categories that the day's class allows, along with NetTime and CategoryField. Each case fills a
 * record with a span and a break and puts a marker value in every category and overtime field.
 * Check then runs SplitDay and checks the returned net time, the count and order of the categories
 * it reports, and the value written to each. It also checks that every other field still holds the
 * marker. The tables cover ordinary days, holidays, the exact edges of the time windows, and
 * values large enough to wrap in 32-bit arithmetic.
 */
#include "daysplit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace {

// Seconds per hour and per minute, the unit of every time field in the record.
constexpr std::uint32_t H = 3600;
constexpr std::uint32_t M = 60;
// The extremes used by the damaged-record cases and by NetTime's clamping.
constexpr std::uint32_t u32max = std::numeric_limits<std::uint32_t>::max();
constexpr std::int32_t i32max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t i32min = std::numeric_limits<std::int32_t>::min();

// What the record holds in every category and overtime field before a
// split; a category the day class does not assign must keep it.
constexpr std::uint32_t untouched = 4242;

// All four categories, so Check can find the ones a case does not assign and require that they
// still hold the marker.
constexpr Category allCategories[] = {Category::Obvard, Category::Obvardnatt, Category::Obhelg,
                                      Category::Obstorhelg};

// Names a category in failure messages. "?" covers a value outside the four enumerators.
const char* Name(Category c) {
    switch (c) {
        case Category::Obvard:
            return "Obvard";
        case Category::Obvardnatt:
            return "Obvardnatt";
        case Category::Obhelg:
            return "Obhelg";
        case Category::Obstorhelg:
            return "Obstorhelg";
    }
    return "?";
}

using Assigned = std::vector<std::pair<Category, std::uint32_t>>;

// from, to and brk are seconds. net is the expected SplitResult::net. assigned lists each category
// SplitDay must report, with the value it must write.
struct Case {
    const char* what;
    int year, month, day;
    std::uint32_t from, to, brk;
    std::int32_t net;
    Assigned assigned;  // in the order the split writes them
};

// Builds the input record with the marker in every category and overtime field, so any write
// SplitDay makes where it should not shows up as a changed value.
TsaldeklonRec DayRecord(std::uint32_t from, std::uint32_t to, std::uint32_t brk) {
    TsaldeklonRec rec{};
    rec.TimeFrom = from;
    rec.TimeTo = to;
    rec.Break = brk;
    rec.Otenkel = untouched;
    rec.Otkval = untouched;
    for (Category c : allCategories) CategoryField(rec, c) = untouched;
    return rec;
}

void Check(const Case& c) {
    SCOPED_TRACE(c.what);
    TsaldeklonRec rec = DayRecord(c.from, c.to, c.brk);
    const SplitResult r = SplitDay(c.year, c.month, c.day, rec);

    EXPECT_EQ(r.net, c.net);
    // The count must match before the loop reads r.assigned, so a wrong count stops this case
    // instead of reading past what SplitDay filled.
    ASSERT_EQ(r.count, static_cast<int>(c.assigned.size()));
    for (int i = 0; i < r.count; ++i) {
        EXPECT_EQ(r.assigned[i], c.assigned[i].first) << "position " << i;
        EXPECT_EQ(CategoryField(rec, c.assigned[i].first), c.assigned[i].second)
            << Name(c.assigned[i].first);
    }
    // A category missing from assigned must still hold the marker, whatever value SplitDay
    // computed for it.
    for (Category cat : allCategories) {
        bool isAssigned = false;
        for (const auto& [a, value] : c.assigned) isAssigned = isAssigned || a == cat;
        if (!isAssigned) {
            EXPECT_EQ(CategoryField(rec, cat), untouched) << Name(cat);
        }
    }
    // SplitDay must leave the overtime fields and its own inputs as they were.
    EXPECT_EQ(rec.Otenkel, untouched);
    EXPECT_EQ(rec.Otkval, untouched);
    EXPECT_EQ(rec.TimeFrom, c.from);
    EXPECT_EQ(rec.TimeTo, c.to);
    EXPECT_EQ(rec.Break, c.brk);
}

using C = Category;

// For example, on Wednesday 10 January 16:00 to 23:30 less 30 minutes gives a net of 25200. The
// 18:00–22:00 window gives Obvard 14400 and the time after 22:00 gives Obvardnatt 5400, with the
// break taken from neither. Weekend and holiday supplements are net of the break: a Saturday 10–18
// less 30 minutes gives Obhelg 27000.
TEST(SplitDay, EdgeCases) {
    // 10 Jan 2018 is a Wednesday, 8 Jan a Monday, 12 Jan a Friday, 13 Jan a
    // Saturday, 14 Jan a Sunday.
    const Case cases[] = {
        {"weekday, day work",
         2018,
         1,
         10,
         8 * H,
         17 * H,
         30 * M,
         30600,
         {{C::Obvard, 0}, {C::Obvardnatt, 0}}},
        {"weekday into the night",
         2018,
         1,
         10,
         16 * H,
         23 * H + 30 * M,
         30 * M,
         25200,
         {{C::Obvard, 14400}, {C::Obvardnatt, 5400}}},
        {"break not deducted from the evening",
         2018,
         1,
         10,
         18 * H,
         22 * H,
         1 * H,
         10800,
         {{C::Obvard, 14400}, {C::Obvardnatt, 0}}},
        {"night past midnight",
         2018,
         1,
         10,
         22 * H,
         30 * H,
         0,
         28800,
         {{C::Obvard, 0}, {C::Obvardnatt, 28800}}},
        {"Monday morning",
         2018,
         1,
         8,
         5 * H,
         14 * H,
         1 * H,
         28800,
         {{C::Obvard, 0}, {C::Obvardnatt, 0}, {C::Obhelg, 7200}}},
        {"Monday, all three windows",
         2018,
         1,
         8,
         6 * H,
         23 * H,
         2 * H,
         54000,
         {{C::Obvard, 14400}, {C::Obvardnatt, 3600}, {C::Obhelg, 3600}}},
        {"Friday from 18:00", 2018, 1, 12, 14 * H, 23 * H, 30 * M, 30600, {{C::Obhelg, 18000}}},
        {"Saturday, whole day less break",
         2018,
         1,
         13,
         10 * H,
         18 * H,
         30 * M,
         27000,
         {{C::Obhelg, 27000}}},
        {"Sunday, whole day less break",
         2018,
         1,
         14,
         10 * H,
         18 * H,
         1 * H,
         25200,
         {{C::Obhelg, 25200}}},
        {"public holiday on a Wednesday",
         2019,
         5,
         1,
         8 * H,
         20 * H,
         1 * H,
         39600,
         {{C::Obhelg, 39600}}},
        {"eve of a public holiday on a Tuesday",
         2019,
         4,
         30,
         14 * H,
         20 * H,
         0,
         21600,
         {{C::Obhelg, 7200}}},
        {"first day of a major holiday on a Sunday",
         2018,
         12,
         23,
         10 * H,
         20 * H,
         0,
         36000,
         {{C::Obstorhelg, 7200}}},
        {"major-holiday day", 2018, 12, 25, 7 * H, 15 * H, 30 * M, 27000, {{C::Obstorhelg, 27000}}},
        {"last day of a major holiday",
         2019,
         1,
         2,
         5 * H,
         12 * H,
         0,
         25200,
         {{C::Obstorhelg, 7200}}},
        {"Good Friday", 2026, 4, 3, 8 * H, 12 * H, 0, 14400, {{C::Obstorhelg, 14400}}},
        {"start after end on a weekday",
         2018,
         1,
         10,
         22 * H,
         6 * H,
         0,
         -57600,
         {{C::Obvard, 0}, {C::Obvardnatt, 0}}},
        {"break longer than the span on a Saturday",
         2018,
         1,
         13,
         10 * H,
         11 * H,
         2 * H,
         -3600,
         {{C::Obhelg, 0}}},
        {"break longer than the span on a major-holiday day",
         2018,
         12,
         25,
         10 * H,
         11 * H,
         2 * H,
         -3600,
         {{C::Obstorhelg, 0}}},
        {"empty weekday", 2018, 1, 10, 0, 0, 0, 0, {{C::Obvard, 0}, {C::Obvardnatt, 0}}},
        {"empty Monday",
         2018,
         1,
         8,
         0,
         0,
         0,
         0,
         {{C::Obvard, 0}, {C::Obvardnatt, 0}, {C::Obhelg, 0}}},
        {"empty Saturday", 2018, 1, 13, 0, 0, 0, 0, {{C::Obhelg, 0}}},
    };
    // Each case runs on a fresh record, so one case cannot leak into the next.
    for (const Case& c : cases) Check(c);
}

// Window edges: a start on the edge counts fully, an end on the edge gives
// nothing beyond it.
TEST(SplitDay, WindowEdges) {
    // Edges at the second: ending at 18:00 gives no evening time, and ending one second later
    // gives Obvard 1. A Monday span from 00:00 to 07:00 puts all 25200 seconds in Obhelg, and a
    // span starting at 07:00 puts none there.
    const Case cases[] = {
        {"end exactly 18:00",
         2018,
         1,
         10,
         10 * H,
         18 * H,
         0,
         28800,
         {{C::Obvard, 0}, {C::Obvardnatt, 0}}},
        {"end one second after 18:00",
         2018,
         1,
         10,
         10 * H,
         18 * H + 1,
         0,
         28801,
         {{C::Obvard, 1}, {C::Obvardnatt, 0}}},
        {"start exactly 18:00",
         2018,
         1,
         10,
         18 * H,
         20 * H,
         0,
         7200,
         {{C::Obvard, 7200}, {C::Obvardnatt, 0}}},
        {"end exactly 22:00",
         2018,
         1,
         10,
         20 * H,
         22 * H,
         0,
         7200,
         {{C::Obvard, 7200}, {C::Obvardnatt, 0}}},
        {"start after 22:00",
         2018,
         1,
         10,
         23 * H,
         25 * H,
         0,
         7200,
         {{C::Obvard, 0}, {C::Obvardnatt, 7200}}},
        {"Friday end exactly 18:00", 2018, 1, 12, 10 * H, 18 * H, 0, 28800, {{C::Obhelg, 0}}},
        {"Friday start after 18:00", 2018, 1, 12, 19 * H, 21 * H, 0, 7200, {{C::Obhelg, 7200}}},
        {"Monday end exactly 07:00",
         2018,
         1,
         8,
         0,
         7 * H,
         0,
         25200,
         {{C::Obvard, 0}, {C::Obvardnatt, 0}, {C::Obhelg, 25200}}},
        {"Monday start exactly 07:00",
         2018,
         1,
         8,
         7 * H,
         9 * H,
         0,
         7200,
         {{C::Obvard, 0}, {C::Obvardnatt, 0}, {C::Obhelg, 0}}},
        {"last day of a major holiday, start after 07:00",
         2019,
         1,
         2,
         8 * H,
         12 * H,
         0,
         14400,
         {{C::Obstorhelg, 0}}},
        {"first day of a major holiday, end exactly 18:00",
         2018,
         12,
         23,
         8 * H,
         18 * H,
         0,
         36000,
         {{C::Obstorhelg, 0}}},
        {"first day of a major holiday past midnight",
         2018,
         12,
         23,
         20 * H,
         26 * H,
         0,
         21600,
         {{C::Obstorhelg, 21600}}},
    };
    for (const Case& c : cases) Check(c);
}

// Values only a damaged data file can hold: taken as the unsigned values
// they are, never wrapped. The net time is held to the signed 32-bit range;
// category values are exact.
TEST(SplitDay, DamagedValuesDoNotWrap) {
    // A span from 0 to u32max on a weekday gives Obvard the full 14400 of 18:00–22:00 and
    // Obvardnatt everything past 22:00, u32max − 79200. The net time clamps to i32max. A break
    // larger than the span gives a net of i32min and a category value of 0, not a wrapped one.
    const Case cases[] = {
        {"end at the largest value, weekday",
         2018,
         1,
         10,
         0,
         u32max,
         0,
         i32max,
         {{C::Obvard, 14400}, {C::Obvardnatt, u32max - 79200}}},
        {"end at the largest value, Saturday",
         2018,
         1,
         13,
         0,
         u32max,
         0,
         i32max,
         {{C::Obhelg, u32max}}},
        {"end at the largest value, Friday",
         2018,
         1,
         12,
         0,
         u32max,
         0,
         i32max,
         {{C::Obhelg, u32max - 64800}}},
        {"largest break, Saturday", 2018, 1, 13, 0, 8 * H, u32max, i32min, {{C::Obhelg, 0}}},
        {"largest start, Saturday", 2018, 1, 13, u32max, 8 * H, 0, i32min, {{C::Obhelg, 0}}},
        {"start and end above 2^31",
         2018,
         1,
         10,
         2147483648u,
         2147483648u + H,
         0,
         3600,
         {{C::Obvard, 0}, {C::Obvardnatt, 3600}}},
        {"start above 2^31, Monday",
         2018,
         1,
         8,
         2147483648u,
         10 * H,
         0,
         -2147447648,
         {{C::Obvard, 0}, {C::Obvardnatt, 0}, {C::Obhelg, 0}}},
        {"break above 2^31, major-holiday day",
         2018,
         12,
         25,
         0,
         2147483648u,
         2147483648u,
         0,
         {{C::Obstorhelg, 0}}},
        {"end at 2^31 less a break of one second",
         2018,
         12,
         25,
         0,
         2147483648u,
         1,
         i32max,
         {{C::Obstorhelg, 2147483647u}}},
        {"end at 2^31, Monday",
         2018,
         1,
         8,
         0,
         2147483648u,
         0,
         i32max,
         {{C::Obvard, 14400}, {C::Obvardnatt, 2147483648u - 79200}, {C::Obhelg, 25200}}},
    };
    // Uses the same Check as the ordinary cases, so the untouched-field rules hold for damaged
    // input too.
    for (const Case& c : cases) Check(c);
}

// The net time is end − start − break, worked out without wrapping and then clamped to the int32
// range. For example, 2^31 − 2 gives 2147483646, while 2^31 − 1 is already i32max. From 2147483647
// to 0 with a break of 1 gives exactly i32min. The span 0 to u32max less a u32max break gives 0.
TEST(NetTime, HeldToTheSignedRange) {
    struct NetCase {
        std::uint32_t from, to, brk;
        std::int32_t net;
    } const cases[] = {
        {8 * H, 17 * H, 30 * M, 30600},  {22 * H, 6 * H, 0, -57600},
        {0, 99 * H + 99 * M, 0, 362340}, {0, 2147483647u, 0, i32max},
        {0, 2147483648u, 0, i32max},     {0, 2147483648u, 1, i32max},
        {0, 2147483648u, 2, 2147483646}, {2147483648u, 0, 0, i32min},
        {2147483647u, 0, 1, i32min},     {2147483647u, 0, 0, -2147483647},
        {0, 0, u32max, i32min},          {u32max, u32max, u32max, i32min},
        {0, u32max, u32max, 0},
    };
    for (const NetCase& c : cases) {
        TsaldeklonRec rec = DayRecord(c.from, c.to, c.brk);
        EXPECT_EQ(NetTime(rec), c.net) << c.from << ' ' << c.to << ' ' << c.brk;
    }
}

// CategoryField gives a reference to the record field for a category, read through a const view or
// written through a mutable one. Writing Obhelg must leave the other fields as they were.
TEST(CategoryField, NamesTheRecordField) {
    TsaldeklonRec rec{};
    rec.Obvard = 1;
    rec.Obvardnatt = 2;
    rec.Obhelg = 3;
    rec.Obstorhelg = 4;
    const TsaldeklonRec& view = rec;
    EXPECT_EQ(CategoryField(view, C::Obvard), 1u);
    EXPECT_EQ(CategoryField(view, C::Obvardnatt), 2u);
    EXPECT_EQ(CategoryField(view, C::Obhelg), 3u);
    EXPECT_EQ(CategoryField(view, C::Obstorhelg), 4u);
    CategoryField(rec, C::Obhelg) = 30;
    EXPECT_EQ(rec.Obhelg, 30u);
    EXPECT_EQ(rec.Obvard, 1u);
    EXPECT_EQ(rec.Obstorhelg, 4u);
}

}  // namespace
