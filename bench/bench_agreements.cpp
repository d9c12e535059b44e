// Speed of the agreements' rules: one day split by a preset, against the
// built-in split, and reading a preset's file.

#include <benchmark/benchmark.h>

#include <QString>
#include <cstdint>

#include <memory>

#include "monthsummary.h"
#include "ruleset.h"
#include "rulesetcatalog.h"
#include "rulesetfile.h"

namespace {

constexpr std::uint32_t H = 3600;
constexpr std::uint32_t M = 60;

// The days the split is timed on: an ordinary evening, a night into a
// Saturday, and a night in the middle of Easter, whose windows begin days
// before and end days after.
struct Day {
    int year, month, day;
    std::uint32_t from, to, brk;
};
constexpr Day days[] = {
    {2025, 3, 5, 16 * H, 23 * H, 30 * M},
    {2025, 3, 7, 17 * H, 6 * H, 30 * M},
    {2025, 4, 20, 22 * H, 7 * H, 0},
};

void SplitOneDay(benchmark::State& state, const char* id) {
    const RuleSet& rules = *FindPreset(QString::fromLatin1(id));
    const Day& d = days[state.range(0)];
    for (auto _ : state) {
        const RuleSplit split = SplitByRules(rules, d.year, d.month, d.day, d.from, d.to, d.brk);
        benchmark::DoNotOptimize(split);
    }
}

void BM_KommunalAbDay(benchmark::State& state) {
    SplitOneDay(state, "kommunal-ab");
}
BENCHMARK(BM_KommunalAbDay)->DenseRange(0, 2)->Unit(benchmark::kNanosecond);

void BM_HandelsDay(benchmark::State& state) {
    SplitOneDay(state, "handels");
}
BENCHMARK(BM_HandelsDay)->DenseRange(0, 2)->Unit(benchmark::kNanosecond);

void BM_GrundDay(benchmark::State& state) {
    SplitOneDay(state, "grund");
}
BENCHMARK(BM_GrundDay)->DenseRange(0, 2)->Unit(benchmark::kNanosecond);

// A person who worked every day of March 2025: afternoons into the evening,
// and every third day a night into the next morning.
std::unique_ptr<TPerson> WorkedMarch() {
    auto person = std::make_unique<TPerson>();
    SetDefaults(*person, 0);
    person->timlon = 150;
    for (std::uint32_t day = 1; day <= 31; ++day) {
        TsaldeklonRec& r = DayRec(*person, 2025, 3, day);
        r.TimeFrom = (day % 3 == 0 ? 22 : 14) * H;
        r.TimeTo = (day % 3 == 0 ? 7 : 23) * H;
        r.Break = 30 * M;
    }
    return person;
}

// A person's month summary under kommunal-ab: every day of a month worked,
// each split from its times, summed, rounded and paid; the rule set as the
// window and the exports hand it over, a copy with the month's rate levels.
void BM_MonthSummaryKommunalAb(benchmark::State& state) {
    auto person = WorkedMarch();
    const RuleSet& preset = *FindPreset(QStringLiteral("kommunal-ab"));
    const PayTerms terms = PayTermsOf(*person, true);
    for (auto _ : state) {
        const RuleSet rules = RuleSetForMonth(preset, 2025, 3);
        auto summary = SummarizeMonth(*person, 2025, 3, terms, rules);
        benchmark::DoNotOptimize(summary);
    }
}
BENCHMARK(BM_MonthSummaryKommunalAb)->Unit(benchmark::kMicrosecond);

// The same summary as the window works it out after a key: the month's
// splits kept from the key before, one day's times changed.
void BM_MonthSummaryKommunalAbAfterAKey(benchmark::State& state) {
    auto person = WorkedMarch();
    const RuleSet rules = *FindPreset(QStringLiteral("kommunal-ab"));
    const PayTerms terms = PayTermsOf(*person, true);
    DaySplitMemo memo;
    std::size_t i = 0;
    for (auto _ : state) {
        DayRec(*person, 2025, 3, 12).TimeFrom = (i++ % 2 ? 8 : 18) * H;
        auto summary = SummarizeMonth(*person, 2025, 3, terms, rules, memo);
        benchmark::DoNotOptimize(summary);
    }
}
BENCHMARK(BM_MonthSummaryKommunalAbAfterAKey)->Unit(benchmark::kMicrosecond);

// Reading the largest preset's file, as a user's file is read at start.
void BM_ParseKommunalAb(benchmark::State& state) {
    const QByteArray text = PresetText(QStringLiteral("kommunal-ab"));
    for (auto _ : state) {
        const ParsedRuleSet parsed = ParseRuleSet(text, QStringLiteral("kommunal-ab.json"));
        benchmark::DoNotOptimize(parsed);
    }
}
BENCHMARK(BM_ParseKommunalAb)->Unit(benchmark::kMicrosecond);

}  // namespace
