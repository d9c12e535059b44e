#include "paxml.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "etider.h"
#include "persnr.h"

const std::array<const char*, PaxmlAmountCount> PaxmlCodeKeys = {
    "arbetstid", "otenkel", "otkval", "obvard", "obvardnatt", "obhelg", "obstorhelg"};

namespace {

std::string Escaped(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                out += c;
                break;
        }
    }
    return out;
}

std::string PersonName(const PersonMonth& pm) {
    const std::string name = pm.person.name.empty() ? "utan namn" : pm.person.name;
    return "person " + std::to_string(pm.slot) + " (" + name + ")";
}

// "A, B och C".
std::string Listed(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) text += i + 1 == names.size() ? " och " : ", ";
        text += names[i];
    }
    return text;
}

}  // namespace

std::vector<std::string> PaxmlCategoryCodes(const std::string& ruleSetId,
                                            const std::vector<PaxmlCategory>& categories,
                                            const PaxmlSettings& settings) {
    const auto own = settings.ruleCodes.find(ruleSetId);
    std::vector<std::string> codes;
    for (std::size_t i = 0; i < categories.size(); ++i) {
        std::string code;
        if (own != settings.ruleCodes.end()) {
            if (const auto c = own->second.find(categories[i].code); c != own->second.end())
                code = c->second;
        }
        if (code.empty()) code = categories[i].paxml;
        if (code.empty() && i < 5) code = "OB" + std::to_string(i + 1);
        codes.push_back(std::move(code));
    }
    return codes;
}

bool CheckPaxmlRuleCodes(const PaxmlSettings& settings, const std::vector<const RuleSet*>& ruleSets,
                         std::string* error) {
    std::vector<std::string> ids;
    for (const RuleSet* r : ruleSets)
        if (!r->IsBuiltIn()) ids.push_back(r->id);
    for (const auto& [id, codes] : settings.ruleCodes) {
        const RuleSet* rules = nullptr;
        for (const RuleSet* r : ruleSets)
            if (r->id == id) rules = r;
        if (!rules || rules->IsBuiltIn()) {
            if (error)
                *error = "gruppen [tidkoder-" + id + "] nämner " +
                         (rules ? "de inbyggda reglerna, vars tidkoder står i gruppen [tidkoder]"
                                : "inget avtal som finns (avtalen är " + Listed(ids) + ")");
            return false;
        }
        for (const auto& entry : codes) {
            if (rules->IndexOf(entry.first) >= 0) continue;
            std::vector<std::string> known;
            for (const RuleCategory& c : rules->categories) known.push_back(c.code);
            if (error)
                *error = "gruppen [tidkoder-" + id + "] har namnet \"" + entry.first +
                         "\", men avtalet " + id +
                         " har inget tillägg med den koden (dess tillägg är " + Listed(known) + ")";
            return false;
        }
    }
    return true;
}

bool PaxmlDocument(const std::vector<PersonMonth>& months, const PaxmlSettings& settings,
                   const std::string& createdAt, const std::string& program, std::string& out,
                   std::string* error) {
    std::string doc;
    doc += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    doc +=
        "<paxml xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xsi:noNamespaceSchemaLocation=\"http://www.paxml.se/2.0/paxml.xsd\">\n";
    doc += "  <header>\n";
    doc += "    <format>LÖNIN</format>\n";
    doc += "    <version>2.0</version>\n";
    doc += "    <datum>" + Escaped(createdAt) + "</datum>\n";
    doc += "    <programnamn>" + Escaped(program) + "</programnamn>\n";
    doc += "  </header>\n";
    doc += "  <tidtransaktioner>\n";
    int transactions = 0;
    for (const PersonMonth& pm : months) {
        if (!pm.month.HasTime()) continue;
        const int length = GetDaysOfMonth(static_cast<std::uint16_t>(pm.month.year),
                                          static_cast<std::uint16_t>(pm.month.month));
        // The person: the employee number when one is set for the slot,
        // else the identity number as of the month's last day.
        std::string who;
        const std::string& anstid =
            pm.slot >= 0 && pm.slot < 10 ? settings.anstid[pm.slot] : std::string();
        if (!anstid.empty()) {
            who = "anstid=\"" + Escaped(anstid) + "\"";
        } else {
            const Persnr12 nr = ToPersnr12(pm.person.number, static_cast<int>(pm.month.year),
                                           static_cast<int>(pm.month.month), length);
            if (!nr.ok) {
                if (error)
                    *error = "PAXml-filen skrevs inte: " + PersonName(pm) +
                             ", fältet personnummer (\"" + pm.person.number + "\"): " + nr.why +
                             ".";
                return false;
            }
            who = "persnr=\"" + nr.digits + "\"";
        }
        // The time code of each amount a day carries: worked time and
        // overtime as set; a category that is one of the record's own fields
        // by that field's setting, any other by its rule set's.
        const MonthSummary& m = pm.month;
        std::vector<std::string> codes(settings.codes.begin(),
                                       settings.codes.begin() + PaxmlObvard);
        std::vector<PaxmlCategory> categories;
        for (const SummaryCategory& c : m.categories) categories.push_back({c.code, c.paxml});
        const std::vector<std::string> own = PaxmlCategoryCodes(m.ruleSetId, categories, settings);
        const std::string where =
            " (ange \"paxml\" i avtalets fil eller en rad i gruppen "
            "[tidkoder-" +
            m.ruleSetId + "] i paxml.ini).";
        for (std::size_t i = 0; i < m.categories.size(); ++i) {
            const SummaryCategory& category = m.categories[i];
            std::string code = own[i];
            if (category.field) {
                const auto at = std::find(Categories.begin(), Categories.end(), *category.field);
                code =
                    settings.codes[PaxmlObvard + static_cast<std::size_t>(at - Categories.begin())];
            }
            if (code.empty()) {
                if (error)
                    *error = "PAXml-filen skrevs inte: tillägget " + category.code + " i avtalet " +
                             m.ruleSetId + " har ingen tidkod; ange den som " + category.code +
                             "=... i gruppen [tidkoder-" + m.ruleSetId + "] i paxml.ini.";
                return false;
            }
            // One code per amount: two amounts on one code would be paid at
            // one rate in the payroll program.
            for (std::size_t k = 0; k < codes.size(); ++k) {
                if (codes[k] != code) continue;
                const std::string other = k < PaxmlObvard ? std::string(PaxmlCodeKeys[k])
                                                          : m.categories[k - PaxmlObvard].code;
                if (error)
                    *error = "PAXml-filen skrevs inte: i avtalet " + m.ruleSetId + " har både " +
                             other + " och " + category.code + " tidkoden " + code +
                             "; varje tillägg behöver en egen tidkod" + where;
                return false;
            }
            codes.push_back(code);
        }
        for (const SummaryDay& d : m.days) {
            if (!d.inMonth || !d.HasTime()) continue;
            char date[16];
            std::snprintf(date, sizeof date, "%04u-%02u-%02d", m.year, m.month, d.day);
            std::vector<std::int64_t> amounts = {d.net, d.overtime[0], d.overtime[1]};
            amounts.insert(amounts.end(), d.categories.begin(),
                           d.categories.begin() + static_cast<std::ptrdiff_t>(m.categories.size()));
            for (std::size_t a = 0; a < amounts.size(); ++a) {
                if (amounts[a] <= 0) continue;
                const std::string hours = EHoursStr(amounts[a], 0);
                if (hours == "0.00") continue;  // too little to show as hours
                doc += "    <tidtrans " + who + ">\n";
                doc += "      <tidkod>" + Escaped(codes[a]) + "</tidkod>\n";
                doc += "      <datum>" + std::string(date) + "</datum>\n";
                doc += "      <timmar>" + hours + "</timmar>\n";
                doc += "    </tidtrans>\n";
                ++transactions;
            }
        }
    }
    if (transactions == 0) {
        if (error) *error = "PAXml-filen skrevs inte: inga timmar att skicka.";
        return false;
    }
    doc += "  </tidtransaktioner>\n";
    doc += "</paxml>\n";
    out = std::move(doc);
    return true;
}
