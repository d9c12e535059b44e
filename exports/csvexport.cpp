#include "csvexport.h"

#include <algorithm>

#include <cstdio>
#include <optional>
#include <string_view>

#include "esmall.h"
#include "etider.h"

namespace {

constexpr const char* ByteOrderMark = "\xEF\xBB\xBF";
constexpr const char* LineEnd = "\r\n";

void AddLine(std::string& out, const std::vector<std::string>& fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i) out += ';';
        out += fields[i];
    }
    out += LineEnd;
}

std::string IsoDate(std::uint32_t year, std::uint32_t month, int day) {
    char text[16];
    std::snprintf(text, sizeof text, "%04u-%02u-%02d", year, month, day);
    return text;
}

std::string IsoMonth(std::uint32_t year, std::uint32_t month) {
    char text[16];
    std::snprintf(text, sizeof text, "%04u-%02u", year, month);
    return text;
}

// hh:mm as the window shows a time ("00:00" for none).
std::string Clock(std::uint32_t seconds) {
    return ETimeStr(ShownSeconds(seconds));
}

// Hours with two decimals and a decimal comma: "7,33".
std::string Hours(std::int64_t seconds) {
    return DecimalComma(EHoursStr(seconds, 0));
}

// Kronor with a decimal comma, empty for an amount that could not be paid.
std::string Kronor(const std::optional<std::int64_t>& ore) {
    return ore ? DecimalComma(KronorStr(*ore)) : std::string();
}

std::vector<std::string> PersonFields(const PersonMonth& pm) {
    return {std::to_string(pm.slot), CsvField(pm.person.name, true),
            CsvField(pm.person.number, true)};
}

}  // namespace

std::string CsvField(const std::string& text, bool isText) {
    std::string value = text;
    // Spreadsheets skip blanks before a formula: " =1+1" is a formula too.
    const std::size_t first = value.find_first_not_of(" \t\r\n");
    if (isText && first != std::string::npos &&
        std::string_view("=+-@").find(value[first]) != std::string_view::npos)
        value.insert(0, 1, '\'');
    if (value.find_first_of(";\"\r\n") == std::string::npos) return value;
    std::string quoted = "\"";
    for (char c : value) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string DecimalComma(const std::string& pointText) {
    std::string t = pointText;
    bool negative = false;
    if (!t.empty() && t[0] == '-') {
        negative = true;
        t.erase(0, 1);
    }
    // Zero fill in front goes, one digit before the point stays.
    std::size_t lead = 0;
    const std::size_t point = t.find('.');
    const std::size_t intEnd = point == std::string::npos ? t.size() : point;
    while (lead + 1 < intEnd && t[lead] == '0') ++lead;
    t.erase(0, lead);
    for (char& c : t)
        if (c == '.') c = ',';
    return negative ? "-" + t : t;
}

namespace {

// Whether any month's rule set is named in the files: they then have an
// "avtal" column and a "satser från" column beside it.
bool AnyNamed(const std::vector<PersonMonth>& months) {
    for (const PersonMonth& pm : months)
        if (pm.month.namesRuleSet) return true;
    return false;
}

// The name each category of the months goes by in one kind of column
// (`names` picks it), each name once, in the order they first come.
using NameOf = std::string CategoryNames::*;
std::vector<std::string> CategoryColumns(const std::vector<PersonMonth>& months, NameOf names) {
    std::vector<std::string> columns;
    for (const PersonMonth& pm : months) {
        for (const SummaryCategory& c : pm.month.categories)
            if (std::find(columns.begin(), columns.end(), c.names.*names) == columns.end())
                columns.push_back(c.names.*names);
    }
    return columns;
}

// Where each column's category stands in this month's rule set, or -1.
std::vector<int> CategoryPlaces(const MonthSummary& month, const std::vector<std::string>& columns,
                                NameOf names) {
    std::vector<int> places;
    for (const std::string& column : columns) {
        int at = -1;
        for (std::size_t i = 0; i < month.categories.size(); ++i)
            if (month.categories[i].names.*names == column) at = static_cast<int>(i);
        places.push_back(at);
    }
    return places;
}

// The first day of the rate level the month is paid at, beside the rule
// set that names it; empty when its rates have no levels.
std::string RatesFrom(const MonthSummary& month) {
    return CsvField(RatesFromText(month.ratesFrom, month.ratesBeforeFirstLevel), true);
}

bool AnyOvertimePaid(const std::vector<PersonMonth>& months) {
    for (const PersonMonth& pm : months)
        for (const SummaryOvertime& o : pm.month.overtimePay)
            if (o.paid) return true;
    return false;
}

}  // namespace

std::string DaysCsv(const std::vector<PersonMonth>& months) {
    std::string out = ByteOrderMark;
    // A column per category, headed by the name it goes by in files (empty
    // where a row's rule set has no such category); an "avtal" column names
    // each row's rule set when any is named.
    const bool named = AnyNamed(months);
    const NameOf names = &CategoryNames::column;
    const std::vector<std::string> columns = CategoryColumns(months, names);
    std::vector<std::string> header = {"person", "namn", "personnummer", "datum",   "från",
                                       "till",   "rast", "timmar",       "ötenkel", "ötkval"};
    if (named) header.insert(header.begin() + 3, {"avtal", "satser från"});
    for (const std::string& column : columns) header.push_back(CsvField(column, true));
    header.push_back("anteckning");
    AddLine(out, header);
    for (const PersonMonth& pm : months) {
        const std::vector<int> places = CategoryPlaces(pm.month, columns, names);
        for (const SummaryDay& d : pm.month.days) {
            if (!d.inMonth || !d.HasTime()) continue;
            std::vector<std::string> f = PersonFields(pm);
            if (named) {
                f.push_back(CsvField(pm.month.ruleSetId, true));
                f.push_back(RatesFrom(pm.month));
            }
            f.push_back(IsoDate(pm.month.year, pm.month.month, d.day));
            f.push_back(Clock(d.timeFrom));
            f.push_back(Clock(d.timeTo));
            f.push_back(Clock(d.pause));
            f.push_back(Hours(d.net));
            for (const std::int64_t overtime : d.overtime) f.push_back(Hours(overtime));
            for (const int at : places)
                f.push_back(at < 0 ? std::string()
                                   : Hours(d.categories[static_cast<std::size_t>(at)]));
            // A note of "0.00" is the empty note of older files, as on the report.
            f.push_back(CsvField(d.info == "0.00" ? std::string() : d.info, true));
            AddLine(out, f);
        }
    }
    return out;
}

std::string SumsCsv(const std::vector<PersonMonth>& months) {
    std::string out = ByteOrderMark;
    // Each category's hours (as paid, after the month rounding) and amount,
    // headed by the name it goes by in sums; the overtime's amounts where a
    // rule set pays overtime or any rule set is named.
    const bool named = AnyNamed(months);
    const bool overtimePaid = named || AnyOvertimePaid(months);
    const NameOf names = &CategoryNames::sums;
    const std::vector<std::string> columns = CategoryColumns(months, names);
    std::vector<std::string> header = {"person", "namn",           "personnummer", "månad",
                                       "timmar", "ötenkel timmar", "ötkval timmar"};
    if (named) header.insert(header.begin() + 3, {"avtal", "satser från"});
    for (const std::string& column : columns) header.push_back(CsvField(column + " timmar", true));
    header.push_back("månadslön");
    for (const std::string& column : columns) header.push_back(CsvField(column + " kr", true));
    if (overtimePaid) header.insert(header.end(), {"ötenkel kr", "ötkval kr"});
    header.insert(header.end(), {"före skatt", "månadslön efter skatt"});
    AddLine(out, header);
    for (const PersonMonth& pm : months) {
        const MonthSummary& m = pm.month;
        const std::vector<int> places = CategoryPlaces(m, columns, names);
        std::vector<std::string> f = PersonFields(pm);
        if (named) {
            f.push_back(CsvField(m.ruleSetId, true));
            f.push_back(RatesFrom(m));
        }
        f.push_back(IsoMonth(m.year, m.month));
        f.push_back(Hours(m.hours.net));
        for (const std::int64_t overtime : m.hours.overtime) f.push_back(Hours(overtime));
        for (const int at : places)
            f.push_back(at < 0 ? std::string()
                               : Hours(m.categories[static_cast<std::size_t>(at)].seconds));
        f.push_back(Kronor(m.wage));
        for (const int at : places)
            f.push_back(at < 0 ? std::string()
                               : Kronor(m.categories[static_cast<std::size_t>(at)].ore));
        if (overtimePaid) {
            for (const SummaryOvertime& o : m.overtimePay)
                f.push_back(o.paid ? Kronor(o.ore) : std::string());
        }
        f.push_back(Kronor(m.gross));
        f.push_back(Kronor(m.net));
        AddLine(out, f);
    }
    return out;
}
