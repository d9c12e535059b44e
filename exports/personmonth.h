#pragma once
// The persons an export covers and their months, summarized once.

#include <cstdint>
#include <memory>
#include <vector>

#include "monthsummary.h"
#include "report.h"

struct TPerson;

// One person slot's days and head, as saved or as the window holds it.
struct ExportPerson {
    int slot = 0;
    std::shared_ptr<const TPerson> record;
};

// One person's month, as the report, "summera" and every export show it.
struct PersonMonth {
    int slot = 0;
    ReportPerson person;  // identity number, name and area, UTF-8
    MonthSummary month;
};

// The month of every person given, in the order given, with the holiday
// pay as chosen and each person's own tax percent. With onlyWithTime,
// persons without any time in the month are left out. Nothing for a month
// outside the supported years or 1..12.
std::vector<PersonMonth> SummarizePersons(const std::vector<ExportPerson>& persons,
                                          std::uint32_t year, std::uint32_t month, bool holidayPay,
                                          bool onlyWithTime);

// Every month of the year in which the person has time, January first.
std::vector<PersonMonth> SummarizePersonYear(const ExportPerson& person, std::uint32_t year);
