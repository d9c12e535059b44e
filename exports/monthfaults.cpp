#include "monthfaults.h"

#include "etider.h"

namespace {

const ExportPerson* PersonOf(const std::vector<ExportPerson>& persons, int slot) {
    for (const ExportPerson& p : persons)
        if (p.slot == slot) return &p;
    return nullptr;
}

std::optional<std::string> FaultOf(const ExportPerson* person, std::uint32_t year,
                                   std::uint32_t month) {
    if (!person || !person->rules) return std::nullopt;
    return person->rules->FaultFor(static_cast<int>(year), static_cast<int>(month));
}

QString MonthText(std::uint32_t year, std::uint32_t month) {
    return QString::fromStdString(GetMonthName(static_cast<std::int32_t>(month))).toLower() +
           QLatin1Char(' ') + QString::number(year);
}

}  // namespace

QString RulesStop(const std::vector<ExportPerson>& persons,
                  const std::vector<PersonMonth>& months) {
    for (const PersonMonth& pm : months) {
        if (!pm.month.HasTime()) continue;
        const std::optional<std::string> why =
            FaultOf(PersonOf(persons, pm.slot), pm.month.year, pm.month.month);
        if (!why) continue;
        return QStringLiteral(
                   "Person %1 kan inte exporteras för %2: %3. Ingen fil skrevs; rätta filen, "
                   "välj personens avtal i fönstret och spara, eller ange ett avtal för hela "
                   "exporten (--rules ID på kommandoraden).")
            .arg(pm.slot)
            .arg(MonthText(pm.month.year, pm.month.month), QString::fromStdString(*why));
    }
    return {};
}

void ForgetGuessedPay(std::vector<PersonMonth>& months, const std::vector<ExportPerson>& persons) {
    for (PersonMonth& pm : months) {
        if (!pm.month.HasTime() ||
            !FaultOf(PersonOf(persons, pm.slot), pm.month.year, pm.month.month))
            continue;
        pm.month.ForgetPay();
    }
}

void RemarkRulesFaults(std::vector<OverviewRow>& rows, const std::vector<ExportPerson>& persons,
                       std::uint32_t year, std::uint32_t month) {
    for (OverviewRow& row : rows) {
        if (row.slot < 0) continue;
        const std::optional<std::string> why = FaultOf(PersonOf(persons, row.slot), year, month);
        if (!why) continue;
        if (!row.problem.empty()) row.problem += ", ";
        row.problem += *why;
    }
}
