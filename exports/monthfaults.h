#pragma once
// A month whose rule set cannot be told for certain is never paid by a
// guess: an export stops on it, naming the person, the file and its fault,
// as on a damaged data file, and the overview leaves its pay empty and says
// why (see PersonRules::FaultFor). A month without time pays nothing by any
// rule set, and stops nothing.

#include <QString>
#include <cstdint>
#include <vector>

#include "overview.h"
#include "personmonth.h"

// Why the month of the persons summarized in `months` cannot be written:
// the first person with time in it whose month is in doubt, naming the
// file and its fault; empty when there is none.
QString RulesStop(const std::vector<ExportPerson>& persons, const std::vector<PersonMonth>& months);

// The pay of each month in `months` that has time and is in doubt, left
// empty, so that neither its line nor the totals show a guess.
void ForgetGuessedPay(std::vector<PersonMonth>& months, const std::vector<ExportPerson>& persons);

// Each overview line of a person whose month year-month is in doubt gets
// the reason as its remark.
void RemarkRulesFaults(std::vector<OverviewRow>& rows, const std::vector<ExportPerson>& persons,
                       std::uint32_t year, std::uint32_t month);
