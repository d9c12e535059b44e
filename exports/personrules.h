#pragma once
// Which agreement rule set a person's month is reckoned by: the person's
// settings name one from a month on, the catalog holds the rule sets, and
// the person's own rates take the place of the rule set's. A rule set that
// is not there (a user's file removed or broken) leaves those months to the
// built-in rules, and says so.

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "personsettings.h"
#include "ruleset.h"

struct RuleSetCatalog;

struct PersonRules {
    PersonSettings settings;
    // The rule sets to choose from; none: the built-in rules throughout.
    std::shared_ptr<const RuleSetCatalog> catalog;
    // One rule set for every month, whatever the settings say (an export
    // asked for one).
    std::optional<RuleSet> only;
    // What was wrong with the person's settings file, in Swedish; empty
    // when nothing.
    std::string problem;

    // The rule set of year-month with the person's own rates, and the
    // rule set's dated rates at their level of that month (RuleSetForMonth).
    RuleSet For(int year, int month) const;
    // Whether the rule set the settings name for year-month is missing from
    // the catalog, so the built-in rules stand in.
    bool Missing(int year, int month) const;
};

// The codes the person's own overtime rates go by, beside the categories'.
inline constexpr std::array<const char*, 2> OvertimeRateCodes = {"ötenkel", "ötkval"};

// The rate rules pay for a category's code, or for overtime by
// OvertimeRateCodes; none for a code it has no rate for.
std::optional<Rate> RateOfCode(const RuleSet& rules, const std::string& code);

// Makes `rate` the person's own rate for `code` under `rules` (the rule set
// as it comes, without the person's rates). None, or the rule set's own
// figure, takes the person's rate away, so the rule set's counts again.
void SetOwnRate(PersonSettings& settings, const RuleSet& rules, const std::string& code,
                const std::optional<RateOverride>& rate);

// rules with the person's own rates for it (per category code, and
// "ötenkel" and "ötkval" for overtime) in place of its own: an own rate
// holds in every month, in place of all the levels of a dated rate.
RuleSet WithPersonRates(RuleSet rules, const PersonSettings& settings);

// The ids of the catalog's rule sets, for checking a settings file.
std::vector<std::string> RuleSetIds(const RuleSetCatalog& catalog);

// Reads person slot's settings file from the data folder (dataFolder ends
// in "/" or is empty) and checks its rule sets against the catalog.
PersonRules ReadPersonRules(const std::string& dataFolder, int slot,
                            std::shared_ptr<const RuleSetCatalog> catalog);
