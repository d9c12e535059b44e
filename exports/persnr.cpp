#include "persnr.h"

#include <cctype>

namespace {

bool IsLeapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysIn(int y, int m) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeapYear(y) ? 29 : days[m - 1];
}

int Number(std::string_view digits) {
    int n = 0;
    for (char c : digits) n = n * 10 + (c - '0');
    return n;
}

// The check digit of the nine digits YYMMDDNNN: every other digit from the
// first doubled, the digits of the products summed, and the sum made up to
// the next ten.
int CheckDigit(std::string_view nine) {
    int sum = 0;
    for (std::size_t i = 0; i < nine.size(); ++i) {
        int d = (nine[i] - '0') * (i % 2 == 0 ? 2 : 1);
        sum += d / 10 + d % 10;
    }
    return (10 - sum % 10) % 10;
}

Persnr12 Fail(std::string why) {
    Persnr12 r;
    r.why = std::move(why);
    return r;
}

}  // namespace

Persnr12 ToPersnr12(std::string_view typed, int refYear, int refMonth, int refDay) {
    while (!typed.empty() && std::isspace(static_cast<unsigned char>(typed.front())))
        typed.remove_prefix(1);
    while (!typed.empty() && std::isspace(static_cast<unsigned char>(typed.back())))
        typed.remove_suffix(1);
    if (typed.empty()) return Fail("personnumret saknas");

    // One "-" or "+" may stand before the last four digits.
    std::string digits;
    char separator = 0;
    std::size_t separatorAt = 0;
    for (std::size_t i = 0; i < typed.size(); ++i) {
        const char c = typed[i];
        if ((c == '-' || c == '+') && !separator) {
            separator = c;
            separatorAt = i;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            digits += c;
        } else {
            return Fail(
                "personnumret får bara ha siffror och \"-\" eller \"+\" före de fyra sista");
        }
    }
    if (digits.size() != 10 && digits.size() != 12)
        return Fail("personnumret ska ha 10 eller 12 siffror");
    if (separator && separatorAt != typed.size() - 5)
        return Fail("\"-\" eller \"+\" ska stå före personnumrets fyra sista siffror");

    int year = 0;
    if (digits.size() == 12) {
        year = Number(std::string_view(digits).substr(0, 4));
        digits.erase(0, 2);
    } else {
        // Under a hundred on the reference date, or a hundred or more with "+".
        const int yy = Number(std::string_view(digits).substr(0, 2));
        year = refYear / 100 * 100 + yy;
        const int mm = Number(std::string_view(digits).substr(2, 2));
        const int dd = Number(std::string_view(digits).substr(4, 2));
        const long born = year * 10000L + mm * 100L + (dd > 60 ? dd - 60 : dd);
        if (born > refYear * 10000L + refMonth * 100L + refDay) year -= 100;
        if (separator == '+') year -= 100;
    }
    const int month = Number(std::string_view(digits).substr(2, 2));
    int day = Number(std::string_view(digits).substr(4, 2));
    if (day > 60) day -= 60;  // coordination number
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysIn(year, month))
        return Fail("personnumrets datum finns inte");
    if (CheckDigit(std::string_view(digits).substr(0, 9)) != digits[9] - '0')
        return Fail("personnumrets kontrollsiffra stämmer inte");

    Persnr12 r;
    r.ok = true;
    r.digits = std::to_string(year / 1000) + std::to_string(year / 100 % 10) + digits;
    return r;
}
