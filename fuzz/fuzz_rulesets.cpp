// Any byte string as a user's rule-set file: read it, and when it reads,
// split days of every kind by it. Nothing may crash; every category's time
// lies within the time worked, and the categories paid instead of each
// other never share a minute.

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
    for (const Day& d : days) {
        const RuleSplit split = SplitByRules(rules, d.year, d.month, d.day, d.from, d.to, d.brk);
        Check(split.count == rules.categories.size());
        const std::int64_t worked = split.net + d.brk;  // the clock time worked
        std::int64_t instead = 0;
        for (std::size_t i = 0; i < split.count; ++i) {
            Check(split.seconds[i] >= 0);
            Check(split.seconds[i] <= (worked > 0 ? worked : 0));
            if (rules.categories[i].pay == CategoryPay::Instead) instead += split.seconds[i];
            Check(RoundMonthTotal(rules.categories[i].rounding, split.seconds[i]) >=
                  split.seconds[i]);
        }
        Check(instead <= (worked > 0 ? worked : 0));
    }
    return 0;
}
