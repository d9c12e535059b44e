#include "overview.h"

#include <algorithm>

namespace {

void AddAmount(std::optional<std::int64_t>& total, const std::optional<std::int64_t>& amount) {
    if (total && amount) {
        *total += *amount;
    } else {
        total.reset();
    }
}

std::string Remark(const OverviewRow& row) {
    std::string text;
    const auto add = [&text](const std::string& part) {
        if (!text.empty()) text += ", ";
        text += part;
    };
    if (!row.problem.empty()) add(row.problem);
    // A file that could not be read says so; "no time" would be a guess.
    if (row.slot >= 0 && !row.hasTime && row.problem.empty()) add("ingen tid");
    if (row.daysToCheck == 1) add("1 dag att se över");
    if (row.daysToCheck > 1) add(std::to_string(row.daysToCheck) + " dagar att se över");
    if (row.heldElsewhere) add("låst av ett annat program");
    if (row.onScreen) add("i fönstret");
    if (row.slot >= 0 && row.namesRuleSet) add("avtal " + row.ruleSetId);
    return text;
}

// Whether two categories stand in one column: the same record field, or
// the same code of the same rule set.
bool SameColumn(const OverviewRow::Category& a, const OverviewRow::Category& b) {
    if (a.field || b.field) return a.field == b.field;
    return a.ruleSetId == b.ruleSetId && a.code == b.code;
}

// The totals of a category's column, kept in the order first met.
void AddCategory(std::vector<OverviewRow::Category>& totals, const OverviewRow::Category& c) {
    const auto at = std::find_if(totals.begin(), totals.end(),
                                 [&c](const auto& t) { return SameColumn(t, c); });
    if (at == totals.end()) {
        totals.push_back(c);
    } else {
        at->seconds += c.seconds;
    }
}

}  // namespace

std::vector<OverviewColumn> OverviewColumns(const std::vector<OverviewRow>& rows) {
    using F = OverviewField;
    // A column of the plain layout: no rule set's category.
    const auto plain = [](std::string heading, OverviewKind kind, F field, std::size_t index = 0) {
        return OverviewColumn{std::move(heading), kind, field, index, std::nullopt, {}, {}};
    };
    std::vector<OverviewColumn> c = {plain("person", OverviewKind::Count, F::Slot),
                                     plain("namn", OverviewKind::Text, F::Name),
                                     plain("dagar", OverviewKind::Count, F::Days),
                                     plain("timmar", OverviewKind::Hours, F::Net),
                                     plain("ötenkel", OverviewKind::Hours, F::Overtime, 0),
                                     plain("ötkval", OverviewKind::Hours, F::Overtime, 1)};
    // The record's four fields always, then every other category once, in
    // the order the lines name them.
    for (const ::Category field : Categories)
        c.push_back(
            {RecordFieldNames(field).sums, OverviewKind::Hours, F::Category, 0, field, {}, {}});
    std::vector<OverviewRow::Category> categories;
    for (const OverviewRow& row : rows)
        for (const OverviewRow::Category& k : row.categories)
            if (!k.field) AddCategory(categories, k);
    for (const OverviewRow::Category& k : categories) {
        const bool shared = std::count_if(categories.begin(), categories.end(),
                                          [&k](const auto& o) { return o.code == k.code; }) > 1;
        c.push_back({shared ? k.code + " (" + k.ruleSetId + ")" : k.code, OverviewKind::Hours,
                     F::Category, 0, std::nullopt, k.ruleSetId, k.code});
    }
    c.push_back(plain("före skatt", OverviewKind::Money, F::Gross));
    c.push_back(plain("efter skatt", OverviewKind::Money, F::NetPay));
    c.push_back(plain("anmärkning", OverviewKind::Text, F::Remark));
    return c;
}

std::vector<OverviewRow> OverviewRows(const std::vector<PersonMonth>& months) {
    std::vector<OverviewRow> rows;
    OverviewRow total;
    total.slot = -1;
    total.name = "Summa";
    total.gross = 0;
    total.net = 0;
    // The record's fields' columns have a total even when no line has them.
    for (const ::Category field : Categories) total.categories.push_back({{}, {}, field, 0});
    for (const PersonMonth& pm : months) {
        OverviewRow row;
        row.slot = pm.slot;
        row.name = pm.person.name;
        row.hasTime = pm.month.HasTime();
        for (const SummaryDay& d : pm.month.days) {
            if (!d.inMonth) continue;
            if (d.HasTime()) ++row.daysWithTime;
            if (d.NeedsCheck()) ++row.daysToCheck;
        }
        row.hours = pm.month.hours;
        row.ruleSetId = pm.month.ruleSetId;
        row.namesRuleSet = pm.month.namesRuleSet;
        // The pay as the month's rule set reckons it, the person's own
        // rates and paid overtime included: what "summera" shows.
        row.gross = pm.month.gross;
        row.net = pm.month.net;
        for (const SummaryCategory& c : pm.month.categories)
            row.categories.push_back({pm.month.ruleSetId, c.code, c.field, c.seconds});

        total.daysWithTime += row.daysWithTime;
        total.daysToCheck += row.daysToCheck;
        total.hasTime = total.hasTime || row.hasTime;
        total.hours.net += row.hours.net;
        for (std::size_t i = 0; i < OvertimeCount; ++i)
            total.hours.overtime[i] += row.hours.overtime[i];
        for (const OverviewRow::Category& c : row.categories) AddCategory(total.categories, c);
        AddAmount(total.gross, row.gross);
        AddAmount(total.net, row.net);
        rows.push_back(std::move(row));
    }
    rows.push_back(std::move(total));
    return rows;
}

OverviewCell OverviewCellOf(const OverviewRow& row, const OverviewColumn& column) {
    switch (column.field) {
        case OverviewField::Slot:
            if (row.slot < 0) return {};
            return {{}, row.slot};
        case OverviewField::Name:
            return {row.name, std::nullopt};
        case OverviewField::Days:
            return {{}, row.daysWithTime};
        case OverviewField::Net:
            return {{}, row.hours.net};
        case OverviewField::Overtime:
            return {{}, row.hours.overtime.at(column.index)};
        case OverviewField::Category: {
            // Empty where the line's rule set has no such category.
            const OverviewRow::Category key{column.ruleSetId, column.code, column.recordField, 0};
            for (const OverviewRow::Category& c : row.categories)
                if (SameColumn(c, key)) return {{}, c.seconds};
            return {};
        }
        case OverviewField::Gross:
            return {{}, row.gross};
        case OverviewField::NetPay:
            return {{}, row.net};
        case OverviewField::Remark:
            return {Remark(row), std::nullopt};
    }
    return {};
}
