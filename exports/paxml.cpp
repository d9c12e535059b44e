#include "paxml.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "etider.h"
#include "persnr.h"

const std::array<const char*, PaxmlAmountCount> PaxmlCodeKeys = {
    "arbetstid", "otenkel", "otkval", "obvard", "obvardnatt", "obhelg", "obstorhelg"};

// Work, absence, on-call and travel time, supplements and overtime.
const std::array<std::string_view, 67> PaxmlTimeCodes = {
    "ARB", "ASK", "ATK", "BE1", "BE2", "BE3", "FAC", "FLX", "FPE", "FR1", "FR2", "FR3",
    "FR4", "FR5", "FR6", "FR7", "FR8", "FR9", "HAV", "HLG", "JR1", "JR2", "JR3", "KOM",
    "KON", "MER", "MIL", "NÄR", "OB1", "OB2", "OB3", "OB4", "OB5", "PAP", "PEM", "PER",
    "RE1", "RE2", "RE3", "SEM", "SJK", "SKI", "SMB", "SVE", "TID", "TJL", "TS1", "TS2",
    "TS3", "TS4", "TS5", "TS6", "TS7", "TS8", "TS9", "UTB", "VAB", "ÖK1", "ÖK2", "ÖK3",
    "ÖK4", "ÖK5", "ÖT1", "ÖT2", "ÖT3", "ÖT4", "ÖT5",
};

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

}  // namespace

bool IsPaxmlTimeCode(const std::string& code) {
    for (std::string_view known : PaxmlTimeCodes)
        if (code == known) return true;
    return false;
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
        const auto own = settings.ruleCodes.find(m.ruleSetId);
        for (std::size_t i = 0; i < m.categories.size(); ++i) {
            const SummaryCategory& category = m.categories[i];
            if (category.field) {
                const auto at = std::find(Categories.begin(), Categories.end(), *category.field);
                codes.push_back(settings.codes[PaxmlObvard + (at - Categories.begin())]);
                continue;
            }
            std::string code;
            if (own != settings.ruleCodes.end()) {
                if (const auto c = own->second.find(category.code); c != own->second.end())
                    code = c->second;
            }
            if (code.empty() && i < 5) code = "OB" + std::to_string(i + 1);
            if (code.empty()) {
                if (error)
                    *error = "PAXml-filen skrevs inte: avtalet " + m.ruleSetId +
                             " har fler än fem ob-tillägg, och tillägget " + category.code +
                             " har ingen tidkod; ange den som " + category.code +
                             "=... i gruppen [tidkoder-" + m.ruleSetId + "] i paxml.ini.";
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
