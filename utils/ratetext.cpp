#include "ratetext.h"

#include <charconv>
#include <string>

namespace {
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
}  // namespace

std::optional<double> ReadRateText(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

    const std::size_t mantissaStart = i;
    std::size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    bool point = false;
    if (i < text.size() && (text[i] == '.' || text[i] == ',')) {
        point = true;
        ++i;
        while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    }
    if (digits == 0) {
        // A lone point, signed or not, counts as 0; nothing else may follow.
        if (point && i == text.size()) return 0.0;
        return std::nullopt;
    }
    const std::size_t mantissaEnd = i;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        const std::size_t exponentStart = i;
        while (i < text.size() && IsDigit(text[i])) ++i;
        if (i == exponentStart) return std::nullopt;
    }
    if (i != text.size()) return std::nullopt;

    // from_chars wants no leading "+" and no empty integer part before a point.
    std::string number(text.substr(mantissaStart, mantissaEnd - mantissaStart));
    for (char& c : number) {
        if (c == ',') c = '.';
    }
    if (number.front() == '.') number.insert(number.begin(), '0');
    number += text.substr(mantissaEnd);
    double value = 0.0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error == std::errc::result_out_of_range) return std::nullopt;
    if (error != std::errc() || end != number.data() + number.size()) return std::nullopt;
    return negative ? -value : value;
}
