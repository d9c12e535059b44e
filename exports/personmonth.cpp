#include "personmonth.h"

#include "person.h"

namespace {

std::optional<PersonMonth> Summarize(const ExportPerson& p, std::uint32_t year, std::uint32_t month,
                                     bool holidayPay) {
    std::optional<MonthSummary> summary =
        SummarizeMonth(*p.record, year, month, PayTermsOf(*p.record, holidayPay));
    if (!summary) return std::nullopt;
    return PersonMonth{p.slot, ReportPersonOf(*p.record), std::move(*summary)};
}

}  // namespace

std::vector<PersonMonth> SummarizePersons(const std::vector<ExportPerson>& persons,
                                          std::uint32_t year, std::uint32_t month, bool holidayPay,
                                          bool onlyWithTime) {
    std::vector<PersonMonth> out;
    for (const ExportPerson& p : persons) {
        if (!p.record) continue;
        std::optional<PersonMonth> pm = Summarize(p, year, month, holidayPay);
        if (!pm) return {};
        if (onlyWithTime && !pm->month.HasTime()) continue;
        out.push_back(std::move(*pm));
    }
    return out;
}

std::vector<PersonMonth> SummarizePersonYear(const ExportPerson& person, std::uint32_t year) {
    std::vector<PersonMonth> out;
    if (!person.record) return out;
    for (std::uint32_t month = 1; month <= 12; ++month) {
        std::optional<PersonMonth> pm = Summarize(person, year, month, false);
        if (pm && pm->month.HasTime()) out.push_back(std::move(*pm));
    }
    return out;
}
