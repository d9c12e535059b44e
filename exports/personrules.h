#pragma once
// Which agreement rule set a person's month is reckoned by: the person's
// settings name one from a month on, the catalog holds the rule sets, and
// the person's own rates take the place of the rule set's.
//
// A month is paid by a guess never. It is in doubt when the rule set the
// settings name for it cannot be used (its user's file is broken, or two
// files give it) or is not there, or when the settings file has a fault
// that reaches it (see SettingsFault): FaultFor says why, naming the file
// and the fault, and the exports stop on it. The window reckons a month in
// doubt by what the readable part of the settings gives, a month under an
// unusable rule set not at all (Reckonable), and says which months fall
// back to what (Fallbacks).

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "personsettings.h"
#include "ruleset.h"

struct RuleSetCatalog;

// A stretch of months that are not reckoned as the person's settings mean.
struct RulesFallback {
    int fromYear = 0, fromMonth = 0;  // the first month
    int toYear = 0, toMonth = 0;      // the last month, included
    // The rule set the readable part of the settings names for them.
    std::string named;
    // The rule set the window reckons them by instead; empty: none, the
    // months have no sums (the rule set named cannot be used).
    std::string reckonedBy;
    // Why, in Swedish, naming the file and the fault (as FaultFor).
    std::string why;
    friend bool operator==(const RulesFallback&, const RulesFallback&) = default;
};

struct PersonRules {
    PersonSettings settings;
    // The rule sets to choose from; none: the built-in rules throughout.
    std::shared_ptr<const RuleSetCatalog> catalog;
    // One rule set for every month, whatever the settings say (an export
    // asked for one).
    std::optional<RuleSet> only;
    // What is wrong with the person's settings file, in Swedish; empty
    // when nothing.
    std::string problem;
    // The settings file, and its faults as read (rule sets not in the
    // catalog among them), each with the months it reaches.
    std::string settingsFile;
    std::vector<SettingsFault> faults;

    // The rule set of year-month with the person's own rates, and the rule
    // set's dated rates at their level of that month (RuleSetForMonth): the
    // one the settings name, the built-in rules where that one is not there.
    // For a month that is not Reckonable the built-in rules stand as a
    // placeholder, which nothing may show or pay.
    RuleSet For(int year, int month) const;
    // Whether year-month can be reckoned at all: not when the rule set the
    // settings name for it cannot be used.
    bool Reckonable(int year, int month) const;
    // Why year-month is not paid as the person's settings mean, in Swedish
    // and naming the file and its fault ("avtalet kommunal-ab kan inte
    // användas: ...", "inställningsfilen ... har fel: ..."); nothing when
    // it is. With `only`, a fault of the settings' choice of rule sets no
    // longer counts (see OverriddenFaults), a fault in the own rates for
    // the rule set asked for still does.
    std::optional<std::string> FaultFor(int year, int month) const;
    // With `only`: the faults that rule set puts aside, which leave the
    // person's own rates for it unknown; for a warning.
    std::vector<std::string> OverriddenFaults() const;
    // Every stretch of months of the supported years that is not reckoned
    // as the settings mean, in order, each with what the window reckons it
    // by instead and why. Empty when every month is.
    std::vector<RulesFallback> Fallbacks() const;
};

// The stretches as lines for the user, in Swedish, one per stretch:
// "Månaderna 2025-03 – 2025-05 (avtalet kommunal-ab) räknas inte: ...".
std::vector<std::string> FallbackLines(const std::vector<RulesFallback>& stretches);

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

// The ids of the catalog's rule sets, usable or not, for checking a
// settings file: an id that cannot be used is there, not missing.
std::vector<std::string> RuleSetIds(const RuleSetCatalog& catalog);

// The person's rules from settings as read from the file at `settingsFile`
// with `fileFaults` (the store's SettingsFaults(); none once the settings
// were changed since, as the person then says what they mean), checked
// against the catalog for rule sets that are not there.
PersonRules PersonRulesOf(const PersonSettings& settings, std::vector<SettingsFault> fileFaults,
                          const std::string& settingsFile,
                          std::shared_ptr<const RuleSetCatalog> catalog);

// Reads person slot's settings file from the data folder (dataFolder ends
// in "/" or is empty) and checks its rule sets against the catalog.
PersonRules ReadPersonRules(const std::string& dataFolder, int slot,
                            std::shared_ptr<const RuleSetCatalog> catalog);
