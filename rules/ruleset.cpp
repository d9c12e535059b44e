#include "ruleset.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <string>
#include <tuple>

namespace {

using Seconds = std::int64_t;
constexpr Seconds secondsPerDay = 86400;

// 99:99, the latest start or end the editor lets through.
constexpr Seconds latestClock = 362340;

// A window begins at most this many days before a piece it covers: one
// for a window past midnight; "until the first weekday after" reaches at
// most five days on (Maundy Thursday to the Tuesday after Easter), which
// the calendar's tests check for every year.
constexpr int lookBack = 7;
// The traits are needed this many days beyond the last piece: the next
// day's (for "the day before ...") and the first weekday after each anchor.
constexpr int lookAhead = lookBack + 1;
// Pieces of one day's work: the end may lie up to 99:99 plus a day on.
constexpr int maxPieces = static_cast<int>((latestClock + secondsPerDay - 1) / secondsPerDay) + 1;
constexpr int traitDays = lookBack + maxPieces + lookAhead;

// A span of time in seconds after the midnight of the day the work begins on.
struct Span {
    Seconds from, to;
};

// The spans one category covers within one piece: at most one per window
// and day the window may begin on.
constexpr std::size_t maxCategorySpans = MaxCategoryWindows * (lookBack + 1);
struct CategorySpans {
    std::array<Span, maxCategorySpans> spans;
    std::size_t count;
};

// Whether the window begins on day traits[t]; the days after it up to its
// first weekday after are in traits too (within lookAhead).
bool Qualifies(const RuleWindow& w, const DayTraits* traits, int t) {
    const DayTraits own = traits[t], next = traits[t + 1];
    if ((own & w.exceptDays) != 0 || (next & w.exceptBefore) != 0) return false;
    if ((own & w.days) != 0 || (next & w.daysBefore) != 0) return true;
    if (!w.weekdayBefore || !(own & TraitBit(DayTrait::Weekday))) return false;
    // The weekday nearest before: the day sought comes before the next
    // weekday, or is that weekday.
    for (int j = t + 1; j < t + lookAhead; ++j) {
        if (traits[j] & w.weekdayBefore) return true;
        if (traits[j] & TraitBit(DayTrait::Weekday)) break;
    }
    return false;
}

// Up to the next multiple of `step`; zero stays zero.
std::int64_t RoundUp(std::int64_t seconds, std::int64_t step) {
    if (seconds <= 0) return seconds;
    return (seconds + step - 1) / step * step;
}

// How many days before a piece a window may begin and still reach into it.
int Reach(const RuleWindow& w) {
    switch (w.end) {
        case WindowEnd::SameDay:
            return 0;
        case WindowEnd::NextDay:
            return 1;
        case WindowEnd::FirstWeekdayAfter:
            break;
    }
    return lookBack;
}

RuleSplit BuiltInSplit(const RuleSet& rules, int year, int month, int day, std::uint32_t timeFrom,
                       std::uint32_t timeTo, std::uint32_t breakSeconds) {
    // The built-in rules are SplitDay's own, on a record that holds only
    // the day's times.
    TsaldeklonRec rec{};
    rec.TimeFrom = timeFrom;
    rec.TimeTo = timeTo;
    rec.Break = breakSeconds;
    const SplitResult split = SplitDay(year, month, day, rec);

    RuleSplit result;
    result.net = split.net;
    result.count = rules.categories.size();
    for (std::size_t i = 0; i < result.count; ++i) {
        const Category field = *rules.categories[i].builtIn;
        result.seconds[i] = CategoryField(rec, field);
        for (int k = 0; k < split.count; ++k)
            if (split.assigned[static_cast<std::size_t>(k)] == field) result.assigned |= 1u << i;
    }
    return result;
}

void CheckLimits(const RuleSet& rules) {
    if (rules.categories.size() > MaxRuleCategories)
        throw std::invalid_argument("rule set " + rules.id + " has more than " +
                                    std::to_string(MaxRuleCategories) + " categories");
    for (const RuleCategory& c : rules.categories) {
        if (c.windows.size() > MaxCategoryWindows)
            throw std::invalid_argument("category " + c.code + " has more than " +
                                        std::to_string(MaxCategoryWindows) + " windows");
        if (c.within >= static_cast<int>(rules.categories.size()))
            throw std::invalid_argument("category " + c.code + " lies within no category");
    }
}

}  // namespace

bool RuleSet::IsBuiltIn() const {
    return !categories.empty() &&
           std::all_of(categories.begin(), categories.end(),
                       [](const RuleCategory& c) { return c.builtIn.has_value(); });
}

int RuleSet::IndexOf(const std::string& code) const {
    for (std::size_t i = 0; i < categories.size(); ++i)
        if (categories[i].code == code) return static_cast<int>(i);
    return -1;
}

namespace {

// Every day a split of a month's day looks at lies in the month's traits.
static_assert(MonthTraitsLead == lookBack);
static_assert(MonthTraitsDays == MonthTraitsLead + 31 + maxPieces + lookAhead);

// The date checked as SplitByRules promises.
std::chrono::year_month_day CheckedDate(const RuleSet& rules, int year, int month, int day) {
    if (year < static_cast<int>(SupportedYearFirst) || year > static_cast<int>(SupportedYearLast))
        throw std::out_of_range(
            "Range check error: the rules cover the years " + std::to_string(SupportedYearFirst) +
            " to " + std::to_string(SupportedYearLast) + ", not " + std::to_string(year));
    if (month < 1 || month > 12 || day < 1 || day > 31)
        throw std::invalid_argument("the date does not exist");
    const std::chrono::year_month_day date{std::chrono::year{year},
                                           std::chrono::month{static_cast<unsigned>(month)},
                                           std::chrono::day{static_cast<unsigned>(day)}};
    if (!date.ok()) throw std::invalid_argument("the date does not exist");
    CheckLimits(rules);
    return date;
}

// The split of a rule set with windows. `monthTraits` holds the traits of
// the day's month (see MonthTraits), or is null to work them out here.
RuleSplit SplitByWindows(const RuleSet& rules, std::chrono::year_month_day date,
                         std::uint32_t timeFrom, std::uint32_t timeTo, std::uint32_t breakSeconds,
                         const DayTraits* monthTraits) {
    using namespace std::chrono;
    RuleSplit result;
    result.count = rules.categories.size();
    result.assigned = (1u << result.count) - 1;

    const Seconds from = std::min<Seconds>(timeFrom, latestClock);
    Seconds to = std::min<Seconds>(timeTo, latestClock);
    // An end earlier than the start is the next morning, as the window
    // reads a typed end; 00:00 is no end at all (midnight is 24:00).
    if (to != 0 && to < secondsPerDay && to < from) to += secondsPerDay;
    result.net = (to - from) - Seconds{breakSeconds};
    if (to <= from) return result;

    const int firstPiece = static_cast<int>(from / secondsPerDay);
    const int lastPiece = static_cast<int>((to - 1) / secondsPerDay);

    // The traits of the days from lookBack before the first piece to
    // lookAhead after the last; traits[i] is day firstPiece - lookBack + i.
    std::array<DayTraits, traitDays> ownTraits;
    const DayTraits* traits = ownTraits.data();
    if (monthTraits) {
        traits = monthTraits + (static_cast<int>(static_cast<unsigned>(date.day())) - 1) +
                 firstPiece - lookBack + MonthTraitsLead;
    } else {
        const int dayCount = lastPiece - firstPiece + 1 + lookBack + lookAhead;
        const sys_days firstDay = sys_days{date} + days{firstPiece - lookBack};
        TraitsOfDays(firstDay, dayCount, ownTraits.data());
    }
    const auto traitIndex = [&](int dayOffset) { return dayOffset - firstPiece + lookBack; };

    // The Instead categories, highest rank first, equal ranks in the rule
    // set's order: an insertion sort of a handful, without the buffer a
    // stable sort asks the heap for.
    std::array<int, MaxRuleCategories> byRank;
    std::size_t insteadCount = 0;
    for (std::size_t i = 0; i < result.count; ++i) {
        if (rules.categories[i].pay != CategoryPay::Instead) continue;
        std::size_t at = insteadCount++;
        for (; at > 0 && rules.categories[static_cast<std::size_t>(byRank[at - 1])].rank <
                             rules.categories[i].rank;
             --at)
            byRank[at] = byRank[at - 1];
        byRank[at] = static_cast<int>(i);
    }

    std::array<CategorySpans, MaxRuleCategories> covered;
    std::array<Seconds, 2 * MaxRuleCategories * maxCategorySpans + 4> points;

    // The break is no worked time. In the middle of the shift it is a span
    // of its own that no category covers; on the least paid minutes it is
    // taken from the time each mix of categories earned, once all of it is
    // known.
    const Seconds breakLength = std::min<Seconds>(Seconds{breakSeconds}, to - from);
    const bool centred = rules.breakPlacement == BreakPlacement::Centred;
    const Seconds breakFrom = centred ? from + (to - from - breakLength) / 2 : from;
    const Seconds breakTo = centred ? breakFrom + breakLength : from;
    struct Mix {
        int instead;          // the category paid instead of others, or -1
        std::uint32_t onTop;  // one bit per category paid on top
        Seconds seconds;
    };
    std::vector<Mix> mixes;
    const auto earn = [&](int instead, std::uint32_t onTop, Seconds seconds) {
        if (centred) {
            if (instead >= 0) result.seconds[static_cast<std::size_t>(instead)] += seconds;
            for (std::size_t c = 0; c < result.count; ++c)
                if (onTop & (1u << c)) result.seconds[c] += seconds;
            return;
        }
        for (Mix& m : mixes) {
            if (m.instead == instead && m.onTop == onTop) {
                m.seconds += seconds;
                return;
            }
        }
        mixes.push_back({instead, onTop, seconds});
    };

    // Each piece between midnights is judged by the windows that reach into
    // it, whichever day they begin on.
    for (int piece = firstPiece; piece <= lastPiece; ++piece) {
        const Seconds pieceFrom = std::max(from, piece * secondsPerDay);
        const Seconds pieceTo = std::min(to, (piece + 1) * secondsPerDay);
        std::size_t pointCount = 0;
        points[pointCount++] = pieceFrom;
        points[pointCount++] = pieceTo;
        if (breakFrom > pieceFrom && breakFrom < pieceTo) points[pointCount++] = breakFrom;
        if (breakTo > pieceFrom && breakTo < pieceTo) points[pointCount++] = breakTo;

        for (std::size_t c = 0; c < result.count; ++c) {
            CategorySpans& cs = covered[c];
            cs.count = 0;
            for (const RuleWindow& w : rules.categories[c].windows) {
                for (int anchor = piece - Reach(w); anchor <= piece; ++anchor) {
                    const int t = traitIndex(anchor);
                    if (!Qualifies(w, traits, t)) continue;
                    int endDay = anchor;
                    if (w.end == WindowEnd::NextDay) {
                        endDay = anchor + 1;
                    } else if (w.end == WindowEnd::FirstWeekdayAfter) {
                        // Within lookAhead days there is always a weekday.
                        endDay = anchor + 1;
                        while (endDay < anchor + lookAhead &&
                               !(traits[static_cast<std::size_t>(traitIndex(endDay))] &
                                 TraitBit(DayTrait::Weekday)))
                            ++endDay;
                    }
                    const Seconds spanFrom = std::max(pieceFrom, anchor * secondsPerDay + w.from);
                    const Seconds spanTo = std::min(pieceTo, endDay * secondsPerDay + w.to);
                    if (spanFrom >= spanTo) continue;
                    cs.spans[cs.count++] = {spanFrom, spanTo};
                    points[pointCount++] = spanFrom;
                    points[pointCount++] = spanTo;
                }
            }
            std::sort(cs.spans.begin(), cs.spans.begin() + static_cast<std::ptrdiff_t>(cs.count),
                      [](const Span& a, const Span& b) { return a.from < b.from; });
        }

        // Between two neighbouring points every category either covers all
        // of the time or none of it.
        std::sort(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(pointCount));
        std::array<bool, MaxRuleCategories> inside;
        for (std::size_t p = 0; p + 1 < pointCount; ++p) {
            const Seconds a = points[p], b = points[p + 1];
            if (a == b || (a >= breakFrom && b <= breakTo)) continue;
            for (std::size_t c = 0; c < result.count; ++c) {
                const CategorySpans& cs = covered[c];
                bool in = false;
                for (std::size_t s = 0; s < cs.count && cs.spans[s].from <= a; ++s)
                    in = in || cs.spans[s].to > a;
                inside[c] = in;
            }
            const auto earns = [&](std::size_t c) {
                const int within = rules.categories[c].within;
                return inside[c] && (within < 0 || inside[static_cast<std::size_t>(within)]);
            };
            int instead = -1;
            for (std::size_t r = 0; r < insteadCount && instead < 0; ++r) {
                if (earns(static_cast<std::size_t>(byRank[r]))) instead = byRank[r];
            }
            std::uint32_t onTop = 0;
            for (std::size_t c = 0; c < result.count; ++c)
                if (rules.categories[c].pay == CategoryPay::OnTop && earns(c)) onTop |= 1u << c;
            earn(instead, onTop, b - a);
        }
    }

    if (!centred) {
        // The least paid first: no category, then by the rank of the
        // category paid instead (none lowest), then by how many are paid on
        // top.
        const auto worth = [&](const Mix& m) {
            const int rank = m.instead < 0
                                 ? std::numeric_limits<int>::min()
                                 : rules.categories[static_cast<std::size_t>(m.instead)].rank;
            return std::tuple(m.instead >= 0 || m.onTop != 0, rank, std::popcount(m.onTop),
                              m.instead, m.onTop);
        };
        std::sort(mixes.begin(), mixes.end(),
                  [&](const Mix& x, const Mix& y) { return worth(x) < worth(y); });
        Seconds left = breakLength;
        for (Mix& m : mixes) {
            const Seconds taken = std::min(left, m.seconds);
            m.seconds -= taken;
            left -= taken;
            if (m.instead >= 0) result.seconds[static_cast<std::size_t>(m.instead)] += m.seconds;
            for (std::size_t c = 0; c < result.count; ++c)
                if (m.onTop & (1u << c)) result.seconds[c] += m.seconds;
        }
    }

    for (std::size_t c = 0; c < result.count; ++c) {
        if (rules.categories[c].shiftRounding == ShiftRounding::StartedHalfHour)
            result.seconds[c] = RoundUp(result.seconds[c], 1800);
    }
    return result;
}

}  // namespace

RuleSplit SplitByRules(const RuleSet& rules, int year, int month, int day, std::uint32_t timeFrom,
                       std::uint32_t timeTo, std::uint32_t breakSeconds) {
    const std::chrono::year_month_day date = CheckedDate(rules, year, month, day);
    if (rules.IsBuiltIn())
        return BuiltInSplit(rules, year, month, day, timeFrom, timeTo, breakSeconds);
    return SplitByWindows(rules, date, timeFrom, timeTo, breakSeconds, nullptr);
}

MonthTraits TraitsOfMonth(int year, int month) {
    using namespace std::chrono;
    RuleSet none;
    const year_month_day first = CheckedDate(none, year, month, 1);
    MonthTraits t;
    t.year = year;
    t.month = month;
    TraitsOfDays(sys_days{first} - days{MonthTraitsLead}, static_cast<int>(t.traits.size()),
                 t.traits.data());
    return t;
}

RuleSplit SplitByRules(const RuleSet& rules, int year, int month, int day, std::uint32_t timeFrom,
                       std::uint32_t timeTo, std::uint32_t breakSeconds,
                       const MonthTraits& traits) {
    const std::chrono::year_month_day date = CheckedDate(rules, year, month, day);
    if (rules.IsBuiltIn())
        return BuiltInSplit(rules, year, month, day, timeFrom, timeTo, breakSeconds);
    if (traits.year != year || traits.month != month)
        throw std::invalid_argument("the day traits are another month's");
    return SplitByWindows(rules, date, timeFrom, timeTo, breakSeconds, traits.traits.data());
}

std::int64_t RoundMonthTotal(MonthRounding rounding, std::int64_t seconds) {
    std::int64_t step = 0;
    switch (rounding) {
        case MonthRounding::None:
            return seconds;
        case MonthRounding::QuarterHour:
            step = 900;
            break;
        case MonthRounding::HalfHour:
            step = 1800;
            break;
        case MonthRounding::Hour:
            step = 3600;
            break;
    }
    if (seconds <= 0) return seconds;
    return (seconds + step - 1) / step * step;
}

namespace {

// The largest figure taken from a person's record, kronor per hour.
constexpr double largestRecordKronor = 1e6;

std::optional<std::int64_t> Scaled(double kronor, double scale) {
    if (!std::isfinite(kronor) || std::fabs(kronor) > largestRecordKronor) return std::nullopt;
    return std::llround(kronor * scale);
}

}  // namespace

std::optional<std::int64_t> WageOre(double kronorPerHour) {
    return Scaled(kronorPerHour, 100);
}

std::optional<MicroKronor> RatePerHour(const Rate& rate, std::int64_t hourlyWageOre) {
    switch (rate.kind) {
        case Rate::Kind::PersonField:
            return std::nullopt;
        case Rate::Kind::Kronor:
            return rate.value * 10000;
        case Rate::Kind::Percent:
            break;
    }
    // öre x hundredths of a percent = 1e-2 kr x 1e-4 = millionths of a krona.
    return hourlyWageOre * rate.value;
}

std::optional<MicroKronor> CategoryRatePerHour(const RuleCategory& category,
                                               const TSaldek& person) {
    if (category.rate.kind != Rate::Kind::PersonField) {
        const std::optional<std::int64_t> wage = WageOre(person.timlon);
        if (category.rate.kind == Rate::Kind::Percent && !wage) return std::nullopt;
        return RatePerHour(category.rate, wage.value_or(0));
    }
    if (!category.builtIn) return std::nullopt;
    double field = 0;
    switch (*category.builtIn) {
        case Category::Obvard:
            field = person.obvardlon;
            break;
        case Category::Obvardnatt:
            field = person.obnattlon;
            break;
        case Category::Obhelg:
            field = person.obhelglon;
            break;
        case Category::Obstorhelg:
            field = person.obstorhelglon;
            break;
    }
    return Scaled(field, 1e6);
}

std::int64_t PayOre(std::int64_t seconds, MicroKronor perHour) {
    // öre = seconds x millionths of a krona per hour / (3600 x 10000). With
    // perHour = whole x divisor + part, the whole part is exact and only
    // seconds x part / divisor is rounded, so nothing passes 64 bits for any
    // time a month can hold.
    constexpr std::int64_t divisor = std::int64_t{3600} * 10000;
    const bool negative = (seconds < 0) != (perHour < 0);
    if (seconds == std::numeric_limits<std::int64_t>::min() ||
        perHour == std::numeric_limits<std::int64_t>::min())
        throw std::overflow_error("pay beyond 64 bits");
    const std::int64_t s = seconds < 0 ? -seconds : seconds;
    const std::int64_t r = perHour < 0 ? -perHour : perHour;
    std::int64_t whole = 0, part = 0, total = 0;
    if (__builtin_mul_overflow(s, r / divisor, &whole) ||
        __builtin_mul_overflow(s, r % divisor, &part) ||
        __builtin_add_overflow(whole, (part + divisor / 2) / divisor, &total))
        throw std::overflow_error("pay beyond 64 bits");
    return negative ? -total : total;
}

namespace {

// The level of `levels` (in month order) in force in `month`. A month
// before the first level is paid at the first: the rule set names no older
// figure, and a month left without any rate would show no pay at all, where
// the payroll office expects the earliest known figure and a note that it
// is later than the month (ratesBeforeFirstLevel).
const RateLevel& LevelIn(const std::vector<RateLevel>& levels, YearMonth month) {
    const RateLevel* chosen = &levels.front();
    for (const RateLevel& level : levels)
        if (level.from <= month) chosen = &level;
    return *chosen;
}

}  // namespace

RuleSet RuleSetForMonth(RuleSet rules, int year, int month) {
    const YearMonth wanted{year, month};
    std::optional<YearMonth> from;
    bool beforeFirst = false;
    const auto choose = [&](const std::vector<RateLevel>& levels, Rate& rate) {
        if (levels.empty()) return;
        const RateLevel& level = LevelIn(levels, wanted);
        rate = level.rate;
        beforeFirst = beforeFirst || wanted < level.from;
        if (!from || *from < level.from) from = level.from;
    };
    for (RuleCategory& c : rules.categories) choose(c.levels, c.rate);
    if (rules.otenkel) choose(rules.otenkelLevels, *rules.otenkel);
    if (rules.otkval) choose(rules.otkvalLevels, *rules.otkval);
    rules.ratesFrom = from;
    rules.ratesBeforeFirstLevel = beforeFirst;
    return rules;
}

std::optional<HolidayPay> HolidayPayUnder(const RuleSet& rules) {
    if (rules.IsBuiltIn()) return std::nullopt;
    return rules.holidayPay.value_or(StatutoryHolidayPay);
}

std::string RatesFromText(const std::optional<YearMonth>& from, bool beforeFirst) {
    if (!from) return {};
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02d-01", from->year, from->month);
    std::string text = date;
    // The file names no older figure: the month is paid at a later one.
    if (beforeFirst) text += " (äldre saknas)";
    return text;
}
