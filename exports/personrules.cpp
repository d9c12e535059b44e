#include "personrules.h"

#include <QString>

#include "monthsummary.h"
#include "rulesetcatalog.h"

namespace {

Rate RateOf(const RateOverride& r) {
    return {r.percent ? Rate::Kind::Percent : Rate::Kind::Kronor, r.value};
}

}  // namespace

RuleSet WithPersonRates(RuleSet rules, const PersonSettings& settings) {
    const auto own = settings.satser.find(rules.id);
    if (own == settings.satser.end()) return rules;
    // A person's own rate holds in every month, in place of all the rule
    // set's levels.
    for (RuleCategory& c : rules.categories) {
        if (const auto r = own->second.find(c.code); r != own->second.end()) {
            c.rate = RateOf(r->second);
            c.levels.clear();
        }
    }
    if (const auto r = own->second.find("ötenkel"); r != own->second.end()) {
        rules.otenkel = RateOf(r->second);
        rules.otenkelLevels.clear();
    }
    if (const auto r = own->second.find("ötkval"); r != own->second.end()) {
        rules.otkval = RateOf(r->second);
        rules.otkvalLevels.clear();
    }
    return rules;
}

std::optional<Rate> RateOfCode(const RuleSet& rules, const std::string& code) {
    if (code == OvertimeRateCodes[0]) return rules.otenkel;
    if (code == OvertimeRateCodes[1]) return rules.otkval;
    const int i = rules.IndexOf(code);
    if (i < 0) return std::nullopt;
    return rules.categories[static_cast<std::size_t>(i)].rate;
}

void SetOwnRate(PersonSettings& settings, const RuleSet& rules, const std::string& code,
                const std::optional<RateOverride>& rate) {
    auto& own = settings.satser[rules.id];
    if (rate && RateOfCode(rules, code) != RateOf(*rate)) {
        own[code] = *rate;
    } else {
        own.erase(code);
    }
    // No empty entry for the rule set is left in the file.
    if (own.empty()) settings.satser.erase(rules.id);
}

std::vector<std::string> RuleSetIds(const RuleSetCatalog& catalog) {
    std::vector<std::string> ids;
    for (const RuleSetEntry& e : catalog.entries) ids.push_back(e.rules.id);
    return ids;
}

bool PersonRules::Missing(int year, int month) const {
    if (only || !catalog) return false;
    return !catalog->Find(QString::fromStdString(settings.RuleSetIdFor(year, month)));
}

RuleSet PersonRules::For(int year, int month) const {
    // The month is paid at the level its rates have in that month.
    const auto inForce = [&](const RuleSet& rules) {
        return RuleSetForMonth(WithPersonRates(rules, settings), year, month);
    };
    if (only) return inForce(*only);
    if (!catalog) return inForce(BuiltInRules());
    const RuleSetEntry* entry =
        catalog->Find(QString::fromStdString(settings.RuleSetIdFor(year, month)));
    if (!entry) entry = catalog->Find(QString::fromLatin1(GrundId));
    return inForce(entry ? entry->rules : GrundRuleSet());
}

PersonRules ReadPersonRules(const std::string& dataFolder, int slot,
                            std::shared_ptr<const RuleSetCatalog> catalog) {
    PersonRules rules;
    const std::vector<std::string> ids =
        catalog ? RuleSetIds(*catalog) : std::vector<std::string>{};
    PersonSettingsRead read =
        ReadPersonSettings(dataFolder + PersonSettingsFileName(slot), catalog ? &ids : nullptr);
    rules.settings = std::move(read.settings);
    rules.problem = std::move(read.problem);
    rules.catalog = std::move(catalog);
    return rules;
}
