#pragma once
// The month's sums and pay, as the eleven result texts of the window.

#include <array>
#include <optional>
#include <string>

#include "saldek.h"

// Holiday-pay factor applied to the wage (not 1.12).
inline constexpr double semesterlon = 1.1239536;

// The eleven results, in the order they are written.
enum MonthPayField {
    HoursWorked,         // timmar
    EveningHours,        // ob vardag, hours
    NightHours,          // ob natt, hours
    WeekendHours,        // ob helg, hours
    MajorHolidayHours,   // ob storhelg, hours
    Wage,                // månadslön, without holiday pay
    EveningAmount,       // ob vardag, kronor
    NightAmount,         // ob natt, kronor
    WeekendAmount,       // ob helg, kronor
    MajorHolidayAmount,  // ob storhelg, kronor
    NetPay,              // pay after tax
    MonthPayFieldCount
};
using MonthPayTexts = std::array<std::string, MonthPayFieldCount>;

// The eleven texts from the month's sums in seconds (worked, then the four
// supplements in the order of the fields), at the rates of s.
MonthPayTexts PayTexts(const TSaldek& s, const std::array<double, 5>& seconds, bool holidayPay,
                       int taxPercent);

// Sums the month Year/Month of s: hours worked from the 31 net-time texts of
// the day grid (read back in whole minutes), supplement hours from the day
// records, pay at the record's rates, the wage optionally raised by
// semesterlon, and the total after taxPercent. Nothing when Year or Month
// is out of range.
std::optional<MonthPayTexts> MonthPay(const TSaldek& s,
                                      const std::array<std::string, 31>& hourTexts, bool holidayPay,
                                      int taxPercent);
