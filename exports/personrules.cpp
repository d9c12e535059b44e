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
    for (const UnusableRuleSet& u : catalog.unusable) ids.push_back(u.id);
    return ids;
}

namespace {

// The fault of the settings file, for a message of its own.
std::string SettingsFaultText(const std::string& file, const SettingsFault& fault) {
    return "inställningsfilen " + file + " har fel: " + fault.Text();
}

// The first month and the last of the supported years.
constexpr int FirstMonth = static_cast<int>(SupportedYearFirst) * 12;
constexpr int LastMonth = static_cast<int>(SupportedYearLast) * 12 + 11;

}  // namespace

bool PersonRules::Reckonable(int year, int month) const {
    if (!catalog) return true;
    const std::string id = only ? only->id : settings.RuleSetIdFor(year, month);
    return catalog->Unusable(id) == nullptr;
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

std::optional<std::string> PersonRules::FaultFor(int year, int month) const {
    const std::string id = only ? only->id : settings.RuleSetIdFor(year, month);
    std::string why;
    const auto add = [&why](const std::string& text) {
        if (!why.empty()) why += "; ";
        why += text;
    };
    if (catalog) {
        if (const UnusableRuleSet* u = catalog->Unusable(id))
            add("avtalet " + id + " kan inte användas: " + u->fault.toStdString());
    }
    for (const SettingsFault& f : faults) {
        const bool reaches = f.reach == SettingsFault::Reach::RuleSet
                                 ? f.ruleSetId == id
                                 : f.reach == SettingsFault::Reach::AllMonths && !only;
        if (reaches) add(SettingsFaultText(settingsFile, f));
    }
    if (why.empty()) return std::nullopt;
    return why;
}

std::vector<std::string> PersonRules::OverriddenFaults() const {
    std::vector<std::string> put;
    if (!only) return put;
    for (const SettingsFault& f : faults)
        if (f.reach == SettingsFault::Reach::AllMonths)
            put.push_back(SettingsFaultText(settingsFile, f));
    return put;
}

std::vector<RulesFallback> PersonRules::Fallbacks() const {
    std::vector<RulesFallback> stretches;
    // Without a fault and without an unusable rule set every month is sound.
    if (faults.empty() && (!catalog || catalog->unusable.empty())) return stretches;
    for (int at = FirstMonth; at <= LastMonth; ++at) {
        const int year = at / 12, month = at % 12 + 1;
        std::optional<std::string> why = FaultFor(year, month);
        if (!why) continue;
        RulesFallback f;
        f.fromYear = f.toYear = year;
        f.fromMonth = f.toMonth = month;
        f.named = only ? only->id : settings.RuleSetIdFor(year, month);
        // What For gives, by its id alone.
        if (Reckonable(year, month)) {
            const bool there = catalog && catalog->Find(QString::fromStdString(f.named));
            f.reckonedBy = only || there ? f.named : std::string(GrundId);
        }
        f.why = std::move(*why);
        RulesFallback* last = stretches.empty() ? nullptr : &stretches.back();
        const bool next = last && last->toYear * 12 + last->toMonth == year * 12 + month - 1;
        if (next && last->named == f.named && last->reckonedBy == f.reckonedBy &&
            last->why == f.why) {
            last->toYear = year;
            last->toMonth = month;
        } else {
            stretches.push_back(std::move(f));
        }
    }
    return stretches;
}

std::vector<std::string> FallbackLines(const std::vector<RulesFallback>& stretches) {
    const auto month = [](int year, int month) {
        return QStringLiteral("%1-%2").arg(year).arg(month, 2, 10, QChar(u'0')).toStdString();
    };
    std::vector<std::string> lines;
    for (const RulesFallback& f : stretches) {
        std::string when = f.fromYear == f.toYear && f.fromMonth == f.toMonth
                               ? "Månaden " + month(f.fromYear, f.fromMonth)
                               : "Månaderna " + month(f.fromYear, f.fromMonth) + " – " +
                                     month(f.toYear, f.toMonth);
        if (f.reckonedBy.empty()) {
            lines.push_back(when + " (avtalet " + f.named + ") räknas inte: " + f.why + ".");
        } else if (f.reckonedBy == f.named) {
            lines.push_back(when + " räknas med avtalet " + f.named + ", men " + f.why + ".");
        } else {
            lines.push_back(when + " räknas med avtalet " + f.reckonedBy + " i stället för " +
                            f.named + ": " + f.why + ".");
        }
    }
    return lines;
}

PersonRules PersonRulesOf(const PersonSettings& settings, std::vector<SettingsFault> fileFaults,
                          const std::string& settingsFile,
                          std::shared_ptr<const RuleSetCatalog> catalog) {
    PersonRules rules;
    rules.settings = settings;
    rules.settingsFile = settingsFile;
    rules.faults = std::move(fileFaults);
    if (catalog) {
        // The file's own check against the catalog is made again here, for
        // settings changed since and a catalog read since.
        std::erase_if(rules.faults, [](const SettingsFault& f) {
            return f.reach == SettingsFault::Reach::RuleSet && f.key == "avtal";
        });
        for (SettingsFault& f : UnknownRuleSetFaults(settings, RuleSetIds(*catalog)))
            rules.faults.push_back(std::move(f));
    }
    rules.catalog = std::move(catalog);
    return rules;
}

PersonRules ReadPersonRules(const std::string& dataFolder, int slot,
                            std::shared_ptr<const RuleSetCatalog> catalog) {
    const std::string path = dataFolder + PersonSettingsFileName(slot);
    const std::vector<std::string> ids =
        catalog ? RuleSetIds(*catalog) : std::vector<std::string>{};
    PersonSettingsRead read = ReadPersonSettings(path, catalog ? &ids : nullptr);
    PersonRules rules =
        PersonRulesOf(read.settings, std::move(read.faults), path, std::move(catalog));
    rules.problem = std::move(read.problem);
    return rules;
}
