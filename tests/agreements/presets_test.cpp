// The preset rule sets, read from the files the program carries: the worked
// examples of the agreements, a table per preset over each kind of day,
// window edges, nights, month and year ends and two years' holidays, and
// grund against the built-in split for every day of 2018..2030.

#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "dayclasses_2018_2030.h"
#include "daysplit.h"
#include "ruleset.h"
#include "rulesetcatalog.h"
#include "rulesetfile.h"

namespace {

constexpr std::uint32_t H = 3600;
constexpr std::uint32_t M = 60;

const RuleSet& Preset(const char* id) {
    const RuleSet* r = FindPreset(QString::fromLatin1(id));
    if (!r) throw std::logic_error(std::string("no preset ") + id);
    return *r;
}

// "08:30" as seconds; "30:00" runs past midnight.
std::uint32_t Clock(const char* text) {
    const std::string s(text);
    const auto colon = s.find(':');
    return static_cast<std::uint32_t>(std::stoi(s.substr(0, colon)) * 3600 +
                                      std::stoi(s.substr(colon + 1)) * 60);
}

// The categories with time, in the rule set's order: "D 3:00, C 1:00".
std::string Figures(const RuleSet& rules, const RuleSplit& split) {
    std::string text;
    for (std::size_t i = 0; i < split.count; ++i) {
        const std::int64_t s = split.seconds[i];
        if (s == 0) continue;
        if (!text.empty()) text += ", ";
        char minutes[8];
        std::snprintf(minutes, sizeof minutes, "%02d", static_cast<int>(s / 60 % 60));
        text += rules.categories[i].code + ' ' + std::to_string(s / 3600) + ':' + minutes;
        if (s % 60) text += '+' + std::to_string(s % 60) + 's';
    }
    return text;
}

struct Case {
    const char* rules;
    int year, month, day;
    const char *from, *to, *brk;
    const char* figures;  // categories with time, in the set's order
    const char* why;
};

void Check(const Case& c) {
    SCOPED_TRACE(std::string(c.rules) + " " + std::to_string(c.year) + "-" +
                 std::to_string(c.month) + "-" + std::to_string(c.day) + " " + c.from + "-" + c.to +
                 ": " + c.why);
    const RuleSet& rules = Preset(c.rules);
    const RuleSplit split =
        SplitByRules(rules, c.year, c.month, c.day, Clock(c.from), Clock(c.to), Clock(c.brk));
    EXPECT_EQ(Figures(rules, split), c.figures);
}

// The examples the agreements' rules were written from.
TEST(Presets, WorkedExamples) {
    const Case cases[] = {
        {"kommunal-ab", 2025, 3, 5, "16:00", "23:00", "0:00", "D 3:00, C 1:00", "Wednesday"},
        {"kommunal-ab", 2025, 3, 7, "17:00", "23:30", "0:00", "B 3:00, Bnatt 1:30", "Friday"},
        {"kommunal-ab", 2025, 3, 9, "22:00", "07:00", "0:00", "B 9:00", "Sunday night"},
        {"kommunal-ab", 2025, 4, 17, "14:00", "23:00", "0:00", "A 4:00, Anatt 1:00",
         "Maundy Thursday"},
        {"kommunal-ab", 2025, 4, 30, "15:00", "23:00", "0:00", "B 6:00, Bnatt 1:00",
         "eve of May Day"},
        {"handels", 2025, 3, 4, "17:00", "22:00", "0:00", "ob50 1:45, ob70 2:00", "Tuesday"},
        {"handels", 2025, 12, 24, "10:00", "15:00", "0:00", "ob100 3:00", "Christmas Eve"},
        {"hrf", 2025, 3, 4, "18:00", "02:00", "0:00", "ob 6:00, natt 1:00", "Tuesday night"},
        {"hrf", 2025, 3, 9, "05:00", "10:00", "0:00", "ob 5:00, natt 1:00", "Sunday morning"},
    };
    for (const Case& c : cases) Check(c);
}

TEST(Presets, KommunalAb) {
    const Case cases[] = {
        // Ordinary weeks; a start or end exactly on a window's edge.
        {"kommunal-ab", 2025, 3, 3, "07:00", "19:00", "0:00", "",
         "Monday day from the end of B to the start of D"},
        {"kommunal-ab", 2025, 3, 3, "19:00", "22:00", "0:00", "D 3:00", "D edge to edge"},
        {"kommunal-ab", 2025, 3, 3, "19:00", "22:00", "0:30", "D 2:30",
         "the break, 20:15-20:45, earns no D"},
        {"kommunal-ab", 2025, 3, 6, "21:00", "07:00", "0:00", "D 1:00, C 8:00",
         "Thursday night ends at 06:00"},
        {"kommunal-ab", 2025, 3, 7, "18:00", "19:00", "0:00", "", "Friday has no D"},
        {"kommunal-ab", 2025, 3, 7, "19:00", "22:00", "0:00", "B 3:00", "weekend from 19:00"},
        {"kommunal-ab", 2025, 3, 7, "17:00", "23:30", "1:00", "B 2:00, Bnatt 1:30",
         "the break, 19:45-20:45, comes off B"},
        {"kommunal-ab", 2025, 3, 8, "10:00", "18:00", "0:30", "B 7:30", "Saturday, less the break"},
        {"kommunal-ab", 2025, 3, 8, "20:00", "24:00", "0:00", "B 2:00, Bnatt 2:00",
         "night before a Sunday"},
        {"kommunal-ab", 2025, 3, 9, "20:00", "24:00", "0:00", "B 4:00",
         "Sunday night is before a weekday"},
        {"kommunal-ab", 2025, 3, 10, "05:00", "08:00", "0:00", "B 2:00", "weekend ends 07:00"},
        {"kommunal-ab", 2025, 3, 10, "06:00", "07:00", "0:00", "B 1:00", "ends on the edge"},
        // Across a month end.
        {"kommunal-ab", 2025, 2, 28, "22:00", "06:00", "0:00", "Bnatt 8:00",
         "Friday night into March"},
        {"kommunal-ab", 2025, 3, 31, "20:00", "04:00", "0:00", "D 2:00, C 6:00",
         "Monday night into April"},
        // Easter 2025: A from Maundy Thursday 18:00 to Tuesday 07:00.
        {"kommunal-ab", 2025, 4, 17, "17:00", "18:00", "0:00", "", "A begins at 18:00"},
        {"kommunal-ab", 2025, 4, 18, "22:00", "06:00", "0:00", "Anatt 8:00",
         "the night towards Easter Eve is Anatt, and outranks Bnatt"},
        {"kommunal-ab", 2025, 4, 19, "22:00", "06:00", "0:00", "Anatt 8:00",
         "night before Easter Day"},
        {"kommunal-ab", 2025, 4, 21, "22:00", "07:00", "0:00", "A 9:00",
         "Easter Monday night runs to Tuesday 07:00"},
        {"kommunal-ab", 2025, 4, 22, "07:00", "19:00", "0:00", "", "Tuesday after Easter"},
        // Ascension 2025: B from Wednesday 16:00 to Friday 07:00.
        {"kommunal-ab", 2025, 5, 28, "15:00", "17:00", "0:00", "B 1:00", "B begins at 16:00"},
        {"kommunal-ab", 2025, 5, 29, "10:00", "14:00", "0:00", "B 4:00", "Ascension Day"},
        {"kommunal-ab", 2025, 5, 29, "22:00", "06:00", "0:00", "B 8:00",
         "B outranks C on Ascension night"},
        {"kommunal-ab", 2025, 5, 30, "06:00", "08:00", "0:00", "B 1:00", "B ends Friday 07:00"},
        // Midsummer 2025: A from Thursday 18:00 to Monday 07:00.
        {"kommunal-ab", 2025, 6, 19, "19:00", "23:00", "0:00", "A 3:00, Anatt 1:00",
         "night before Midsummer Eve"},
        {"kommunal-ab", 2025, 6, 21, "12:00", "20:00", "0:00", "A 8:00", "Midsummer Day"},
        {"kommunal-ab", 2025, 6, 23, "06:00", "08:00", "0:00", "A 1:00", "Monday after"},
        // Christmas and New Year 2025/26, across the year end.
        {"kommunal-ab", 2025, 12, 23, "16:00", "24:00", "0:00", "A 4:00, Anatt 2:00",
         "day before Christmas Eve"},
        {"kommunal-ab", 2025, 12, 27, "10:00", "18:00", "0:00", "A 8:00", "A outranks B"},
        {"kommunal-ab", 2025, 12, 28, "22:00", "08:00", "0:00", "A 9:00",
         "A ends on the first weekday after"},
        {"kommunal-ab", 2025, 12, 29, "19:00", "22:00", "0:00", "D 3:00", "ordinary again"},
        {"kommunal-ab", 2025, 12, 30, "17:00", "23:00", "0:00", "A 4:00, Anatt 1:00",
         "night before New Year's Eve"},
        {"kommunal-ab", 2025, 12, 31, "20:00", "08:00", "0:00", "A 4:00, Anatt 8:00",
         "New Year's night across the year end"},
        {"kommunal-ab", 2026, 1, 2, "05:00", "08:00", "0:00", "A 2:00", "A ends Friday 07:00"},
        // 2026.
        {"kommunal-ab", 2026, 1, 5, "15:00", "23:00", "0:00", "B 7:00, Bnatt 1:00",
         "eve of Epiphany on a Monday, a bridge day: B from midnight"},
        {"kommunal-ab", 2026, 4, 2, "18:00", "22:00", "0:00", "A 4:00", "Maundy Thursday 2026"},
        {"kommunal-ab", 2026, 4, 7, "06:00", "07:00", "0:00", "A 1:00", "Tuesday after Easter"},
        {"kommunal-ab", 2026, 4, 30, "16:00", "19:00", "0:00", "B 3:00",
         "eve of May Day, a Thursday"},
        {"kommunal-ab", 2026, 6, 5, "15:00", "17:00", "0:00", "B 1:00",
         "eve of a National Day on Saturday"},
        {"kommunal-ab", 2026, 10, 30, "16:00", "19:00", "0:00", "B 3:00", "All Saints' Eve"},
        {"kommunal-ab", 2026, 12, 27, "22:00", "07:00", "0:00", "A 9:00",
         "Christmas 2026 ends Monday 07:00"},
        {"kommunal-ab", 2026, 12, 28, "07:00", "08:00", "0:00", "", "Monday after Christmas"},
    };
    for (const Case& c : cases) Check(c);
}

// The holiday rules of 2026-2028, each worked out by hand from the rules:
// the night towards Easter Eve is Anatt (22:00-06:00, inside A); B begins at
// 16:00 on the weekday nearest before Epiphany, May Day, Ascension Day, the
// National Day and All Saints' Day; a weekday whose day before and day after
// are each a Sunday, public holiday, Christmas Eve or New Year's Eve is B all
// day; the break lies in the middle of the shift and earns nothing.
TEST(Presets, KommunalAbHolidays2026To2028) {
    const Case cases[] = {
        // Good Friday 3 April 2026: A from Maundy Thursday 18:00; 21-22 A,
        // 22-06 Anatt (the night towards Easter Eve), 06-07 A.
        {"kommunal-ab", 2026, 4, 3, "21:00", "07:00", "0:00", "A 2:00, Anatt 8:00",
         "the night towards Easter Eve 2026"},
        // Good Friday 26 March 2027: 22-06 all Anatt.
        {"kommunal-ab", 2027, 3, 26, "22:00", "06:00", "0:00", "Anatt 8:00",
         "the night towards Easter Eve 2027"},
        // Good Friday 14 April 2028, 20:00-06:00, break 0:30: 10 h, the break
        // 00:45-01:15 lies in Anatt; A 20-22 = 2:00, Anatt 22-06 less 0:30.
        {"kommunal-ab", 2028, 4, 14, "20:00", "06:00", "0:30", "A 2:00, Anatt 7:30",
         "the night towards Easter Eve 2028, less the break"},
        // Easter Eve 4 April 2026 by day is A; the night after it, towards
        // Easter Day, Anatt as before.
        {"kommunal-ab", 2026, 4, 4, "12:00", "24:00", "0:00", "A 10:00, Anatt 2:00",
         "Easter Eve 2026"},
        // May Day 2028 is a Monday: Friday 28 April is the weekday nearest
        // before, B from 16:00 (and from 19:00 anyway): 16-21 = 5:00.
        {"kommunal-ab", 2028, 4, 28, "15:00", "21:00", "0:00", "B 5:00",
         "Friday before May Day on a Monday"},
        // The Thursday before it is no nearest weekday: D 19-22 only.
        {"kommunal-ab", 2028, 4, 27, "16:00", "21:00", "0:00", "D 2:00",
         "Thursday before that Friday"},
        // The National Day 2027 is a Sunday: Friday 4 June from 16:00.
        {"kommunal-ab", 2027, 6, 4, "15:00", "20:00", "0:00", "B 4:00",
         "Friday before the National Day on a Sunday"},
        // Epiphany 2027 is a Wednesday: Tuesday 5 January from 16:00, and
        // 22-24 the night before a public holiday, Bnatt.
        {"kommunal-ab", 2027, 1, 5, "15:00", "24:00", "0:00", "B 6:00, Bnatt 2:00",
         "eve of Epiphany 2027"},
        // Ascension Day 2026 is Thursday 14 May: Wednesday from 16:00.
        {"kommunal-ab", 2026, 5, 13, "15:00", "18:00", "0:00", "B 2:00",
         "eve of Ascension Day 2026"},
        // All Saints' Day 2027 is Saturday 6 November: Friday from 16:00.
        {"kommunal-ab", 2027, 11, 5, "15:00", "19:00", "0:00", "B 3:00",
         "eve of All Saints' Day 2027"},
        // Monday 5 January 2026 lies between Sunday 4 January and Epiphany on
        // Tuesday: B all day. 07:00-16:00 is 9 h, less the break 11:15-11:45.
        {"kommunal-ab", 2026, 1, 5, "07:00", "16:00", "0:30", "B 8:30",
         "bridge day before Epiphany 2026"},
        // Monday 5 June 2028 lies between a Sunday and the National Day on
        // Tuesday: B all day.
        {"kommunal-ab", 2028, 6, 5, "08:00", "12:00", "0:00", "B 4:00",
         "bridge day before the National Day 2028"},
        // Friday 15 May 2026 follows Ascension Day but precedes a Saturday:
        // no bridge day, nothing before 19:00.
        {"kommunal-ab", 2026, 5, 15, "08:00", "12:00", "0:00", "",
         "the Friday after Ascension Day is no bridge day"},
        // Christmas Eve 2026, Thursday, 10:00-23:00, break 0:30: A from
        // 23 December 18:00; Anatt 22-23 (the night before Christmas Day).
        // The break, 16:15-16:45, comes off A: 12:00 - 0:30 = 11:30; with
        // Anatt 1:00 the categories add up to the net 12:30.
        {"kommunal-ab", 2026, 12, 24, "10:00", "23:00", "0:30", "A 11:30, Anatt 1:00",
         "Christmas Eve 2026"},
        // A Saturday 07:00-15:30 with half an hour's break: 8:00 worked, B
        // 8:00.
        {"kommunal-ab", 2026, 3, 7, "07:00", "15:30", "0:30", "B 8:00",
         "a Saturday's B is the time worked"},
    };
    for (const Case& c : cases) Check(c);
}

TEST(Presets, Handels) {
    const Case cases[] = {
        {"handels", 2025, 3, 3, "17:00", "18:15", "0:00", "", "ends on ob50's edge"},
        {"handels", 2025, 3, 3, "18:15", "20:00", "0:00", "ob50 1:45", "ob50 edge to edge"},
        {"handels", 2025, 3, 3, "20:00", "24:00", "0:00", "ob70 4:00", "ob70 edge to edge"},
        {"handels", 2025, 3, 7, "22:00", "02:00", "0:00", "ob70 2:00",
         "nothing after midnight into a Saturday"},
        {"handels", 2025, 3, 7, "22:00", "02:00", "0:30", "ob70 1:45",
         "the break, 23:45-00:15, takes a quarter of ob70"},
        {"handels", 2025, 3, 8, "10:00", "14:00", "0:00", "ob100 2:00", "Saturday from 12:00"},
        {"handels", 2025, 3, 9, "08:00", "12:00", "0:00", "ob100 4:00", "Sunday"},
        {"handels", 2025, 4, 19, "12:00", "13:00", "0:00", "ob100 1:00", "Easter Eve"},
        {"handels", 2025, 4, 30, "12:00", "20:00", "0:00", "ob50 1:45",
         "other eves follow their weekday"},
        {"handels", 2025, 5, 29, "17:00", "21:00", "0:00", "ob100 4:00",
         "a public holiday mid-week"},
        {"handels", 2025, 6, 20, "10:00", "20:00", "0:00", "ob100 8:00", "Midsummer Eve"},
        {"handels", 2025, 10, 31, "19:00", "25:00", "0:00", "ob50 1:00, ob70 4:00, ob100 1:00",
         "into All Saints' Day, across a month end"},
        {"handels", 2025, 11, 1, "08:00", "12:00", "0:00", "ob100 4:00", "All Saints' Day"},
        {"handels", 2025, 12, 31, "11:00", "13:00", "0:00", "ob100 1:00", "New Year's Eve"},
        {"handels", 2025, 12, 31, "22:00", "02:00", "0:00", "ob100 4:00",
         "into New Year's Day, across the year end"},
        {"handels", 2026, 4, 3, "10:00", "14:00", "0:00", "ob100 4:00", "Good Friday 2026"},
        {"handels", 2026, 12, 24, "12:00", "15:00", "0:00", "ob100 3:00", "Christmas Eve 2026"},
    };
    for (const Case& c : cases) Check(c);
}

TEST(Presets, Hrf) {
    const Case cases[] = {
        {"hrf", 2025, 3, 3, "19:00", "21:00", "0:00", "ob 1:00", "weekday from 20:00"},
        {"hrf", 2025, 3, 4, "05:00", "07:00", "0:00", "ob 1:00, natt 1:00",
         "Monday's window ends 06:00"},
        {"hrf", 2025, 3, 8, "15:00", "17:00", "0:00", "ob 1:00", "Saturday from 16:00"},
        {"hrf", 2025, 3, 8, "22:00", "07:00", "0:30", "ob 8:30, natt 4:30",
         "Saturday night into Sunday; the break, 02:15-02:45, earns neither"},
        {"hrf", 2025, 3, 9, "20:00", "08:00", "0:00", "ob 10:00, natt 5:00",
         "Sunday's window ends Monday 06:00"},
        {"hrf", 2025, 3, 31, "21:00", "03:00", "0:00", "ob 6:00, natt 2:00", "across a month end"},
        {"hrf", 2025, 5, 29, "08:00", "12:00", "0:00", "ob 4:00", "Ascension Day"},
        {"hrf", 2025, 12, 24, "15:00", "17:00", "0:00", "ob 1:00", "Christmas Eve from 16:00"},
        {"hrf", 2025, 12, 31, "14:00", "02:00", "0:00", "ob 10:00, natt 1:00",
         "New Year's Eve across the year end"},
        {"hrf", 2026, 4, 3, "06:00", "10:00", "0:00", "ob 4:00", "Good Friday 2026"},
        {"hrf", 2026, 6, 19, "16:00", "20:00", "0:00", "", "Midsummer Eve is not among HRF's days"},
        {"hrf", 2026, 6, 20, "05:00", "07:00", "0:00", "ob 2:00, natt 1:00",
         "Midsummer Day from 06:00; Friday's window until then"},
        // Midsummer Eve as a Saturday is not confirmed for the agreement of
        // 2025-2027 and is left out: Midsummer Eve 2027 and 2028 are
        // Fridays, ob from 20:00. 16:00-23:00 with a break of 0:30 lies
        // 19:15-19:45, before the ob: 20-23 = 3:00.
        {"hrf", 2027, 6, 25, "16:00", "23:00", "0:30", "ob 3:00",
         "Midsummer Eve 2027 counts as a Friday"},
        {"hrf", 2028, 6, 23, "12:00", "22:00", "0:00", "ob 2:00",
         "Midsummer Eve 2028 counts as a Friday"},
        // No rounding per shift either: 20:00-20:10 is 0:10 of ob.
        {"hrf", 2026, 3, 3, "19:00", "20:10", "0:00", "ob 0:10",
         "no rounding of a started half hour"},
    };
    for (const Case& c : cases) Check(c);
}

// Over many random shifts under every preset but grund (which keeps its
// own reading of the break), with the break in the middle and on the least
// paid minutes: the break earns no category, so the categories paid instead
// of one another add up to no more than the net time, and no category earns
// more than it. A rounding per shift counts whole half hours on purpose and
// is left out here. The seed is printed; SALDEKLON_SEED=N runs another.
TEST(Presets, CategoriesAddUpToNoMoreThanTheNetTime) {
    std::uint64_t seed = 20260403;
    if (const char* given = std::getenv("SALDEKLON_SEED")) {
        char* end = nullptr;
        seed = std::strtoull(given, &end, 10);
        ASSERT_TRUE(*given != '\0' && *end == '\0')
            << "SALDEKLON_SEED is no whole number: \"" << given << '"';
    }
    std::printf("seed %llu (SALDEKLON_SEED to repeat)\n", static_cast<unsigned long long>(seed));
    RecordProperty("seed", std::to_string(seed));
    std::mt19937_64 random(seed);
    using namespace std::chrono;
    const sys_days first = sys_days{2018y / 1 / 1};
    const int days = static_cast<int>((sys_days{2030y / 12 / 31} - first).count());
    const auto uniform = [&random](int from, int to) {
        return std::uniform_int_distribution<int>(from, to)(random);
    };
    for (const char* id : {"kommunal-ab", "handels", "hrf"}) {
        for (const BreakPlacement placement :
             {BreakPlacement::Centred, BreakPlacement::LeastPaidFirst}) {
            RuleSet rules = Preset(id);
            rules.breakPlacement = placement;
            for (RuleCategory& c : rules.categories) c.shiftRounding = ShiftRounding::None;
            for (int n = 0; n < 20000; ++n) {
                const year_month_day date{first + std::chrono::days{uniform(0, days)}};
                // Any start of the day, an end up to 30:00 (before the start:
                // the next morning), a break up to 4 h, now and then longer
                // than the shift.
                const auto from = static_cast<std::uint32_t>(uniform(0, 24 * 60 - 1) * 60);
                const auto to = static_cast<std::uint32_t>(uniform(0, 30 * 60) * 60);
                const auto brk = static_cast<std::uint32_t>(uniform(0, 4 * 60) * 60);
                const int y = static_cast<int>(date.year()),
                          m = static_cast<int>(unsigned(date.month())),
                          d = static_cast<int>(unsigned(date.day()));
                const RuleSplit split = SplitByRules(rules, y, m, d, from, to, brk);
                const std::int64_t net = std::max<std::int64_t>(split.net, 0);
                std::int64_t instead = 0;
                for (std::size_t i = 0; i < split.count; ++i) {
                    ASSERT_GE(split.seconds[i], 0);
                    ASSERT_LE(split.seconds[i], net)
                        << id << ' ' << y << '-' << m << '-' << d << ' ' << from << '-' << to
                        << " break " << brk << ' ' << rules.categories[i].code << ", seed " << seed;
                    if (rules.categories[i].pay == CategoryPay::Instead)
                        instead += split.seconds[i];
                }
                ASSERT_LE(instead, net) << id << ' ' << y << '-' << m << '-' << d << ' ' << from
                                        << '-' << to << " break " << brk << ", seed " << seed;
            }
        }
    }
}

// grund and SplitDay both give the split worked out by hand for the day's
// class, for every day of the record's years, at shifts that meet every
// window of the built-in rules; the classes come from the calendar's table
// of every date.
TEST(Presets, GrundIsTheBuiltInSplit) {
    const RuleSet& grund = GrundRuleSet();
    ASSERT_TRUE(grund.IsBuiltIn());
    ASSERT_EQ(grund.categories.size(), 4u);
    // grund's categories are the record's four fields, in their order.
    for (std::size_t i = 0; i < 4; ++i) {
        ASSERT_TRUE(grund.categories[i].builtIn.has_value()) << i;
        EXPECT_EQ(*grund.categories[i].builtIn, Categories[i]) << i;
    }
    // Each shift's net time and its time inside each window: the evening
    // 18:00-22:00, the night from 22:00, the morning before 07:00 and the
    // time from 18:00, gross of the break; by hand.
    const struct Shift {
        std::uint32_t from, to, brk;
        std::int64_t net, evening, night, morning, from18;
    } shifts[] = {
        {8 * H, 17 * H, 30 * M, 8 * H + 30 * M, 0, 0, 0, 0},
        {16 * H, 23 * H + 30 * M, 30 * M, 7 * H, 4 * H, H + 30 * M, 0, 5 * H + 30 * M},
        {22 * H, 30 * H, 0, 8 * H, 0, 8 * H, 0, 8 * H},
        {5 * H, 14 * H, H, 8 * H, 0, 0, 2 * H, 0},
        {18 * H, 22 * H, H, 3 * H, 4 * H, 0, 0, 4 * H},
        // An end before the start: negative net time and nothing in any
        // window, whose ends lie at or before their starts.
        {22 * H, 6 * H, 0, -16 * std::int64_t{H}, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0, 0},
        {14 * H, 23 * H, 30 * M, 8 * H + 30 * M, 4 * H, H, 0, 5 * H},
        // A break longer than the span: no whole-day time either.
        {10 * H, 18 * H, 9 * H, -std::int64_t{H}, 0, 0, 0, 0},
    };
    // What each day class assigns to the four fields (evening, night,
    // weekend, major holiday), by the classes' table.
    enum Source { None, Evening, Night, Morning, From18, WholeDay };
    const struct ClassSplit {
        Source fields[4];
    } byClass[11] = {
        {},
        {{Evening, Night, Morning, None}},  // Monday
        {{Evening, Night, None, None}},     // Tuesday
        {{Evening, Night, None, None}},     // Wednesday
        {{Evening, Night, None, None}},     // Thursday
        {{None, None, From18, None}},       // Friday, an eve
        {{None, None, WholeDay, None}},     // Saturday
        {{None, None, WholeDay, None}},     // Sunday, a public holiday
        {{None, None, None, From18}},       // a major holiday's first day
        {{None, None, None, WholeDay}},     // a major holiday's day
        {{None, None, None, Morning}},      // a major holiday's last day
    };
    const auto value = [](const Shift& s, Source source) -> std::int64_t {
        switch (source) {
            case Evening:
                return s.evening;
            case Night:
                return s.night;
            case Morning:
                return s.morning;
            case From18:
                return s.from18;
            case WholeDay:
                return std::max<std::int64_t>(0, s.net);
            case None:
                break;
        }
        return 0;
    };
    using namespace std::chrono;
    int days = 0;
    for (std::size_t k = 0; k < dayClasses2018To2030.size(); ++k) {
        const int y = dayClassesFirstYear + static_cast<int>(k);
        sys_days date = year{y} / January / 1;
        for (const char digit : dayClasses2018To2030[k]) {
            const year_month_day ymd{date};
            date += std::chrono::days{1};
            const int m = static_cast<int>(unsigned(ymd.month())),
                      dd = static_cast<int>(unsigned(ymd.day()));
            const int dayClass = digit == '0' ? 10 : digit - '0';
            const ClassSplit& want = byClass[dayClass];
            ++days;
            for (const Shift& s : shifts) {
                SCOPED_TRACE(std::to_string(y) + '-' + std::to_string(m) + '-' +
                             std::to_string(dd) + " class " + std::to_string(dayClass) + ", " +
                             std::to_string(s.from) + " to " + std::to_string(s.to));
                TsaldeklonRec rec{};
                rec.TimeFrom = s.from;
                rec.TimeTo = s.to;
                rec.Break = s.brk;
                const SplitResult today = SplitDay(y, m, dd, rec);
                const RuleSplit split = SplitByRules(grund, y, m, dd, s.from, s.to, s.brk);
                ASSERT_EQ(today.net, s.net);
                ASSERT_EQ(split.net, s.net);
                ASSERT_EQ(split.count, 4u);
                std::uint32_t assigned = 0;
                for (int j = 0; j < today.count; ++j)
                    assigned |= 1u << static_cast<int>(today.assigned[static_cast<std::size_t>(j)]);
                for (std::size_t i = 0; i < 4; ++i) {
                    const Source source = want.fields[i];
                    SCOPED_TRACE(grund.categories[i].code);
                    ASSERT_EQ(split.seconds[i], value(s, source));
                    ASSERT_EQ(CategoryField(rec, Categories[i]), value(s, source));
                    ASSERT_EQ((split.assigned >> i) & 1, source != None ? 1u : 0u);
                    ASSERT_EQ((assigned >> i) & 1, source != None ? 1u : 0u);
                }
            }
        }
    }
    EXPECT_EQ(days, 4748);
}

// A month's splits from the month's traits worked out once are exactly the
// splits of each day on its own: every preset, every day of the years
// around now and of the first and last supported months, shifts that reach
// back to an eve, over midnight and up to 99:99.
TEST(Presets, MonthTraitsGiveTheSameSplits) {
    const std::uint32_t latest = 99 * H + 99 * M;
    const struct Shift {
        std::uint32_t from, to, brk;
    } shifts[] = {
        {14 * H, 23 * H, 30 * M}, {22 * H, 7 * H, 0}, {0, 24 * H, 0}, {16 * H, latest, H}};
    const struct Months {
        int year, first, last;
    } months[] = {{2018, 1, 1}, {2024, 1, 12}, {2025, 1, 12}, {2099, 12, 12}};
    for (const char* id : {"kommunal-ab", "handels", "hrf"}) {
        const RuleSet& rules = Preset(id);
        for (const Months& span : months) {
            for (int m = span.first; m <= span.last; ++m) {
                const MonthTraits traits = TraitsOfMonth(span.year, m);
                const int length =
                    static_cast<int>(static_cast<unsigned>(std::chrono::year_month_day_last{
                        std::chrono::year{span.year} /
                        std::chrono::month{static_cast<unsigned>(m)} / std::chrono::last}
                                                               .day()));
                for (int d = 1; d <= length; ++d) {
                    for (const Shift& s : shifts) {
                        const RuleSplit alone =
                            SplitByRules(rules, span.year, m, d, s.from, s.to, s.brk);
                        const RuleSplit month =
                            SplitByRules(rules, span.year, m, d, s.from, s.to, s.brk, traits);
                        ASSERT_EQ(month.seconds, alone.seconds)
                            << id << ' ' << span.year << '-' << m << '-' << d << ' ' << s.from;
                        ASSERT_EQ(month.net, alone.net);
                        ASSERT_EQ(month.assigned, alone.assigned);
                    }
                }
            }
        }
    }
    EXPECT_THROW(SplitByRules(Preset("hrf"), 2025, 3, 4, 18 * H, 2 * H, 0, TraitsOfMonth(2025, 4)),
                 std::invalid_argument);
}

// The amounts of each level the sources give, kronor per hour in öre, and
// the month each level begins; the month's rule set pays its level.
TEST(Presets, DatedAmounts) {
    const auto kronor = [](std::int64_t ore) { return Rate{Rate::Kind::Kronor, ore}; };
    struct Expected {
        const char* id;
        const char* code;
        std::vector<RateLevel> levels;
    } const expected[] = {
        {"kommunal-ab",
         "D",
         {{{2024, 4}, kronor(2480)}, {{2025, 4}, kronor(2560)}, {{2026, 4}, kronor(2640)}}},
        {"kommunal-ab",
         "C",
         {{{2024, 4}, kronor(5480)}, {{2025, 4}, kronor(5670)}, {{2026, 4}, kronor(5840)}}},
        {"kommunal-ab",
         "B",
         {{{2024, 4}, kronor(6390)}, {{2025, 4}, kronor(6610)}, {{2026, 4}, kronor(6810)}}},
        {"kommunal-ab",
         "Bnatt",
         {{{2024, 4}, kronor(7350)}, {{2025, 4}, kronor(7600)}, {{2026, 4}, kronor(7830)}}},
        {"kommunal-ab",
         "A",
         {{{2024, 4}, kronor(12270)}, {{2025, 4}, kronor(12690)}, {{2026, 4}, kronor(13070)}}},
        {"kommunal-ab",
         "Anatt",
         {{{2024, 4}, kronor(14730)}, {{2025, 4}, kronor(15230)}, {{2026, 4}, kronor(15690)}}},
        {"hrf", "ob", {{{2024, 4}, kronor(2591)}, {{2026, 4}, kronor(2759)}}},
        {"hrf", "natt", {{{2024, 4}, kronor(2283)}, {{2026, 4}, kronor(2431)}}},
        {"handels", "ob50", {}},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(std::string(e.id) + " " + e.code);
        const RuleSet& r = Preset(e.id);
        const int i = r.IndexOf(e.code);
        ASSERT_GE(i, 0);
        EXPECT_EQ(r.categories[static_cast<std::size_t>(i)].levels, e.levels);
    }
    // An evening hour of D in March 2026 and in December 2026; before the
    // first level, the first.
    struct Month {
        int year, month;
        std::int64_t d;
        YearMonth from;
        bool beforeFirst;
    } const months[] = {
        {2026, 3, 2560, {2025, 4}, false}, {2026, 12, 2640, {2026, 4}, false},
        {2025, 4, 2560, {2025, 4}, false}, {2025, 3, 2480, {2024, 4}, false},
        {2023, 11, 2480, {2024, 4}, true},
    };
    for (const Month& m : months) {
        const RuleSet inForce = RuleSetForMonth(Preset("kommunal-ab"), m.year, m.month);
        EXPECT_EQ(inForce.categories[0].rate, kronor(m.d)) << m.year << '-' << m.month;
        EXPECT_EQ(inForce.ratesFrom, m.from) << m.year << '-' << m.month;
        EXPECT_EQ(inForce.ratesBeforeFirstLevel, m.beforeFirst) << m.year << '-' << m.month;
    }
}

// Every preset but grund names a PAXml time code for each category, each a
// code of the format and no two alike.
TEST(Presets, PaxmlCodes) {
    struct Expected {
        const char* id;
        std::vector<std::string> codes;
    } const expected[] = {
        {"kommunal-ab", {"OB1", "OB2", "OB3", "OB4", "OB5", "SKI"}},
        {"handels", {"OB1", "OB2", "OB3"}},
        {"hrf", {"OB1", "OB2"}},
    };
    for (const Expected& e : expected) {
        std::vector<std::string> codes;
        for (const RuleCategory& c : Preset(e.id).categories) codes.push_back(c.paxml);
        EXPECT_EQ(codes, e.codes) << e.id;
    }
    for (const RuleCategory& c : GrundRuleSet().categories) EXPECT_TRUE(c.paxml.empty());
}

// What each preset says of itself, and that the program carries each file
// exactly as the source tree holds it.
TEST(Presets, FilesAndSources) {
    const QStringList ids = PresetIds();
    EXPECT_EQ(ids, (QStringList{"grund", "kommunal-ab", "handels", "hrf"}));
    for (const QString& id : ids) {
        SCOPED_TRACE(id.toStdString());
        QFile source(QStringLiteral(PRESET_FOLDER "/") + id + QStringLiteral(".json"));
        ASSERT_TRUE(source.open(QIODevice::ReadOnly)) << source.errorString().toStdString();
        EXPECT_EQ(PresetText(id), source.readAll());
        const RuleSet* r = FindPreset(id);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->id, id.toStdString());
        EXPECT_FALSE(r->name.empty());
        EXPECT_FALSE(r->source.agreement.empty());
        EXPECT_FALSE(r->source.publisher.empty());
        EXPECT_FALSE(r->description.empty());
        EXPECT_FALSE(r->otenkel.has_value());  // left to the person
        EXPECT_FALSE(r->otkval.has_value());
        if (id != u"grund") {
            EXPECT_EQ(r->source.date, "2025-04-01");
            EXPECT_EQ(r->breakPlacement, BreakPlacement::Centred);
        }
    }
    EXPECT_TRUE(PresetText(QStringLiteral("ingen")).isEmpty());
    EXPECT_EQ(FindPreset(QStringLiteral("ingen")), nullptr);

    struct Expected {
        const char* id;
        const char* code;
        Rate rate;
        MonthRounding rounding;
        CategoryPay pay;
    } const expected[] = {
        {"grund",
         "obvard",
         {Rate::Kind::PersonField, 0},
         MonthRounding::None,
         CategoryPay::Instead},
        {"grund",
         "obsthelg",
         {Rate::Kind::PersonField, 0},
         MonthRounding::None,
         CategoryPay::Instead},
        {"kommunal-ab",
         "D",
         {Rate::Kind::Kronor, 2480},
         MonthRounding::HalfHour,
         CategoryPay::Instead},
        {"kommunal-ab",
         "C",
         {Rate::Kind::Kronor, 5480},
         MonthRounding::HalfHour,
         CategoryPay::Instead},
        {"kommunal-ab",
         "B",
         {Rate::Kind::Kronor, 6390},
         MonthRounding::HalfHour,
         CategoryPay::Instead},
        {"kommunal-ab",
         "Bnatt",
         {Rate::Kind::Kronor, 7350},
         MonthRounding::HalfHour,
         CategoryPay::Instead},
        {"kommunal-ab",
         "A",
         {Rate::Kind::Kronor, 12270},
         MonthRounding::HalfHour,
         CategoryPay::Instead},
        {"kommunal-ab",
         "Anatt",
         {Rate::Kind::Kronor, 14730},
         MonthRounding::HalfHour,
         CategoryPay::Instead},
        {"handels", "ob50", {Rate::Kind::Percent, 5000}, MonthRounding::None, CategoryPay::Instead},
        {"handels", "ob70", {Rate::Kind::Percent, 7000}, MonthRounding::None, CategoryPay::Instead},
        {"handels",
         "ob100",
         {Rate::Kind::Percent, 10000},
         MonthRounding::None,
         CategoryPay::Instead},
        {"hrf", "ob", {Rate::Kind::Kronor, 2591}, MonthRounding::None, CategoryPay::Instead},
        {"hrf", "natt", {Rate::Kind::Kronor, 2283}, MonthRounding::None, CategoryPay::OnTop},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(std::string(e.id) + " " + e.code);
        const RuleSet& r = Preset(e.id);
        const int i = r.IndexOf(e.code);
        ASSERT_GE(i, 0);
        const RuleCategory& c = r.categories[static_cast<std::size_t>(i)];
        EXPECT_EQ(c.rate, e.rate);
        EXPECT_EQ(c.rounding, e.rounding);
        EXPECT_EQ(c.pay, e.pay);
    }
    EXPECT_EQ(Preset("kommunal-ab").categories.size(), 6u);
    EXPECT_EQ(Preset("hrf").holidayPay, (HolidayPay{1272, true}));
    // Kommunal's supplements hold their holiday pay already; Handels pays
    // 13 % of all pay.
    EXPECT_EQ(Preset("kommunal-ab").holidayPay, (HolidayPay{1200, false}));
    EXPECT_EQ(Preset("handels").holidayPay, (HolidayPay{1300, true}));
    EXPECT_EQ(Preset("handels").categories.size(), 3u);
    EXPECT_EQ(Preset("hrf").categories.size(), 2u);
}

}  // namespace
