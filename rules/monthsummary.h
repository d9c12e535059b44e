#pragma once
// One person's month, computed once: the day lines as the time report shows
// them and the month's sums and pay as "summera" shows them. The window, the
// report and every export read this one summary. Times are whole seconds.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "monthpay.h"
#include "person.h"

// One day of the month, as stored and as shown.
struct SummaryDay {
    int day = 0;                // 1..31; days the month lacks are carried too
    bool inMonth = false;       // whether the month has this day
    std::int32_t timeFrom = 0;  // start, seconds since midnight
    std::int32_t timeTo = 0;    // end, may pass 24:00
    std::int32_t pause = 0;     // the break
    std::int32_t net = 0;       // net time, 0 when end - start - break is not positive
    // Net time as the sums count it: the two-decimal text read back, so in
    // whole minutes (a day of 7 h 20 min shows 07.33 and counts 7 h 19 min).
    std::int32_t countedNet = 0;
    std::int32_t otenkel = 0, otkval = 0;  // overtime, seconds
    std::int32_t obvard = 0, obvardnatt = 0, obhelg = 0, obstorhelg = 0;
    std::string info;  // the day's note, UTF-8

    // Texts as the report prints them: "07:30" (empty for 00:00), "08.00".
    std::string fromText, toText, netText;
    std::string otenkelText, otkvalText, obvardText, obvardnattText, obhelgText, obstorhelgText;

    // Whether anything was worked or booked on the day: a start, an end, a
    // break, overtime or supplement time.
    bool HasTime() const;
};

struct MonthSummary {
    std::uint32_t year = 0, month = 0;
    std::array<SummaryDay, 31> days{};
    // Month sums in hours, unrounded: worked from the counted net times, the
    // four supplements from the stored seconds; overtime is not summed.
    double workedHours = 0, eveningHours = 0, nightHours = 0, weekendHours = 0,
           majorHolidayHours = 0;
    // Overtime of the month in seconds, for the exports (not paid).
    std::int64_t otenkelSeconds = 0, otkvalSeconds = 0;
    // The eleven texts of "summera" for the given holiday pay and tax.
    MonthPayTexts pay;
    bool holidayPay = false;
    int taxPercent = 0;

    // Whether any day of the month (days 1..31) has time.
    bool HasTime() const;
};

// Summarizes month/year of the person. Nothing when the month lies outside
// the supported years (2018..2099) or 1..12.
std::optional<MonthSummary> SummarizeMonth(const TPerson& s, std::uint32_t year,
                                           std::uint32_t month, bool holidayPay, int taxPercent);

// The month the record shows (Year/Month), with the record's tax percent.
std::optional<MonthSummary> SummarizeShownMonth(const TPerson& s, bool holidayPay);
