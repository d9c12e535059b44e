#include "overview.h"

namespace {

enum Fixed : std::size_t { Slot, Name, Days, Net, FirstOvertime };

std::size_t FirstSupplement() {
    return FirstOvertime + OvertimeCount;
}
std::size_t Gross() {
    return FirstSupplement() + CategoryCount;
}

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
    return text;
}

}  // namespace

std::string SupplementHeading(std::size_t i) {
    static const char* const headings[] = {"ob vardag", "ob natt", "ob helg", "ob storhelg"};
    return i < std::size(headings) ? headings[i] : "ob " + std::to_string(i + 1);
}

const std::vector<OverviewColumn>& OverviewColumns() {
    static const std::vector<OverviewColumn> columns = [] {
        std::vector<OverviewColumn> c = {
            {"person", OverviewKind::Count},  {"namn", OverviewKind::Text},
            {"dagar", OverviewKind::Count},   {"timmar", OverviewKind::Hours},
            {"ötenkel", OverviewKind::Hours}, {"ötkval", OverviewKind::Hours}};
        for (std::size_t i = 0; i < CategoryCount; ++i)
            c.push_back({SupplementHeading(i), OverviewKind::Hours});
        c.push_back({"före skatt", OverviewKind::Money});
        c.push_back({"efter skatt", OverviewKind::Money});
        c.push_back({"anmärkning", OverviewKind::Text});
        return c;
    }();
    return columns;
}

std::size_t OverviewRemarkColumn() {
    return OverviewColumns().size() - 1;
}

std::vector<OverviewRow> OverviewRows(const std::vector<PersonMonth>& months) {
    std::vector<OverviewRow> rows;
    OverviewRow total;
    total.slot = -1;
    total.name = "Summa";
    total.pay.gross = 0;
    total.pay.net = 0;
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
        row.pay = pm.month.pay;

        total.daysWithTime += row.daysWithTime;
        total.daysToCheck += row.daysToCheck;
        total.hasTime = total.hasTime || row.hasTime;
        total.hours.net += row.hours.net;
        for (std::size_t i = 0; i < OvertimeCount; ++i)
            total.hours.overtime[i] += row.hours.overtime[i];
        for (std::size_t i = 0; i < CategoryCount; ++i)
            total.hours.supplement[i] += row.hours.supplement[i];
        AddAmount(total.pay.gross, row.pay.gross);
        AddAmount(total.pay.net, row.pay.net);
        rows.push_back(std::move(row));
    }
    rows.push_back(std::move(total));
    return rows;
}

OverviewCell OverviewCellOf(const OverviewRow& row, std::size_t column) {
    if (column == Slot) {
        if (row.slot < 0) return {};
        return {{}, row.slot};
    }
    if (column == Name) return {row.name, std::nullopt};
    if (column == Days) return {{}, row.daysWithTime};
    if (column == Net) return {{}, row.hours.net};
    if (column < FirstSupplement()) return {{}, row.hours.overtime[column - FirstOvertime]};
    if (column < Gross()) return {{}, row.hours.supplement[column - FirstSupplement()]};
    if (column == Gross()) return {{}, row.pay.gross};
    if (column == Gross() + 1) return {{}, row.pay.net};
    if (column == OverviewRemarkColumn()) return {Remark(row), std::nullopt};
    return {};
}
