// Any byte string as a user's rule-set file: read it, and when it reads,
// split days of every kind by it. Nothing may crash; the break earns
// nothing, so every category's time lies within the net time and the
// categories paid instead of each other never add up to more; a rounding
// per shift only rounds up to the next half hour.

#include <QByteArray>
#include <QString>
#include <cstdint>

#include "ruleset.h"
#include "rulesetfile.h"

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

struct Day {
    int year, month, day;
    std::uint32_t from, to, brk;
};

// A plain week, Easter, Midsummer, Christmas into New Year, and the first
// and last days the rules cover, with day, evening and night shifts.
constexpr Day days[] = {
    {2025, 3, 5, 8 * 3600, 17 * 3600, 1800},
    {2025, 3, 7, 17 * 3600, 6 * 3600, 0},
    {2025, 4, 17, 14 * 3600, 31 * 3600, 1800},
    {2025, 4, 20, 22 * 3600, 7 * 3600, 0},
    {2025, 6, 19, 18 * 3600, 99 * 3600, 0},
    {2025, 12, 31, 20 * 3600, 4 * 3600, 0},
    {2018, 1, 1, 0, 24 * 3600, 0},
    {2099, 12, 31, 22 * 3600, 362340, 36000},
    {2026, 10, 30, 16 * 3600, 16 * 3600, 0},
    {2026, 12, 24, 0, 0, 0},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const ParsedRuleSet parsed = ParseRuleSet(text, QStringLiteral("fuzz.json"));
    if (parsed.error) {
        Check(!parsed.error->message.isEmpty());
        return 0;
    }
    const RuleSet& rules = parsed.rules;
    Check(!rules.categories.empty() && rules.categories.size() <= MaxRuleCategories);
    if (rules.IsBuiltIn()) return 0;  // SplitDay's own fuzzing covers it
    // A rounding per shift counts whole half hours on purpose: the minutes
    // are checked without it, and the rounding against them.
    RuleSet unrounded = rules;
    for (RuleCategory& c : unrounded.categories) c.shiftRounding = ShiftRounding::None;
    for (const Day& d : days) {
        const RuleSplit split = SplitByRules(rules, d.year, d.month, d.day, d.from, d.to, d.brk);
        const RuleSplit minutes =
            SplitByRules(unrounded, d.year, d.month, d.day, d.from, d.to, d.brk);
        Check(split.count == rules.categories.size());
        // The break earns nothing: no category exceeds the net time.
        const std::int64_t net = minutes.net > 0 ? minutes.net : 0;
        std::int64_t instead = 0;
        for (std::size_t i = 0; i < split.count; ++i) {
            const std::int64_t s = minutes.seconds[i];
            Check(s >= 0 && s <= net);
            if (rules.categories[i].pay == CategoryPay::Instead) instead += s;
            const std::int64_t rounded = split.seconds[i];
            if (rules.categories[i].shiftRounding == ShiftRounding::StartedHalfHour)
                Check(rounded % 1800 == 0 && rounded >= s && rounded < s + 1800);
            else
                Check(rounded == s);
            Check(RoundMonthTotal(rules.categories[i].rounding, rounded) >= rounded);
        }
        Check(instead <= net);
        // Every month's rule set has a rate for every category that has one.
        const RuleSet month = RuleSetForMonth(rules, d.year, d.month);
        for (std::size_t i = 0; i < split.count; ++i) {
            const RuleCategory& c = rules.categories[i];
            Check(c.levels.empty() || month.categories[i].rate.kind == c.levels.front().rate.kind);
        }
    }
    return 0;
}
