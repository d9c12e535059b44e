#include "esmall.h"

#include <iconv.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "codepage.h"
#include "utf8.h"

namespace {

constexpr std::size_t numberTextChars = 32;
constexpr std::int64_t fillCapacity = 255;

// The fill in front of a number: n copies of C, the first of them replaced
// by "-" for a negative number, so the sign sits at the left edge of the
// field. With no room for fill the sign alone goes in front of the digits.
// The fill holds at most 255 characters; since every number text is cut to
// 32 characters, a wider field reads the same as an unbounded one.
std::string ConstStrSgn(char C, std::int64_t n, double sgn) {
    std::string fill;
    if (n >= 1) fill.assign(static_cast<std::size_t>(std::min(n, fillCapacity)), C);
    if (sgn < 0) {
        if (fill.empty()) {
            fill = "-";
        } else {
            fill[0] = '-';
        }
    }
    return fill;
}

std::string filled(char fillChar, std::int32_t width, const std::string& digits, double sign) {
    std::string text =
        ConstStrSgn(fillChar, std::int64_t{width} - static_cast<std::int64_t>(digits.size()),
                    sign) +
        digits;
    if (text.size() > numberTextChars) text.resize(numberTextChars);
    return text;
}

std::string wholeDigits(std::int32_t i) {
    if (i == std::numeric_limits<std::int32_t>::min()) {
        throw std::overflow_error("-2147483648 has no 32-bit magnitude");
    }
    const std::int32_t magnitude = i < 0 ? -i : i;
    std::array<char, 16> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude);
    return std::string(buffer.data(), result.ptr);
}

// The magnitude of r with exactly two decimals. The magnitude is first
// written to 18 significant digits and that decimal text is rounded at the
// second decimal, a following digit of 5 or more rounding up. So 0.125 gives
// 0.13 and 0.005 gives 0.01, while 2.675, whose binary value lies just below,
// gives 2.67. std::to_chars ignores the locale, so the point is always ".".
std::string amountDigits(double r) {
    if (std::isnan(r)) return "NAN";
    if (std::isinf(r)) return "INF";
    const double magnitude = std::fabs(r);
    if (magnitude == 0.0) return "0.00";

    // d.ddddddddddddddddde±x: 18 significant digits and a decimal exponent.
    std::array<char, 40> buffer{};
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                       std::chars_format::scientific, 17);
    const std::string_view scientific(buffer.data(),
                                      static_cast<std::size_t>(written.ptr - buffer.data()));
    const std::size_t ePos = scientific.find('e');
    std::string significant;
    for (const char c : scientific.substr(0, ePos)) {
        if (c != '.') significant += c;
    }
    const int exponent = std::atoi(std::string(scientific.substr(ePos + 1)).c_str());

    // Lay the digits out as whole part and the first three decimals; digits
    // past the 18th are zero.
    auto digitAt = [&](int power) -> char {
        const int index = exponent - power;
        return index >= 0 && index < static_cast<int>(significant.size())
                   ? significant[static_cast<std::size_t>(index)]
                   : '0';
    };
    std::string hundredths;  // the whole part followed by two decimals
    for (int power = std::max(exponent, 0); power >= -2; --power) hundredths += digitAt(power);
    if (digitAt(-3) >= '5') {
        std::size_t pos = hundredths.size();
        while (pos > 0) {
            --pos;
            if (hundredths[pos] == '9') {
                hundredths[pos] = '0';
            } else {
                ++hundredths[pos];
                break;
            }
            if (pos == 0) hundredths.insert(hundredths.begin(), '1');
        }
    }
    return hundredths.substr(0, hundredths.size() - 2) + "." +
           hundredths.substr(hundredths.size() - 2);
}

// The twelve characters that OEM (code page 850) letters turn into when
// their bytes are read as Windows-1252: Å Ä Ö å ä ö É é Ü ü Æ æ.
constexpr std::array<char32_t, 12> oemMarkers = {
    0x008F, 0x017D, 0x2122, 0x2020, 0x201E, 0x201D, 0x0090, 0x201A, 0x0161, 0x0081, 0x2019, 0x2018,
};

class Converter {
public:
    Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {
        if (handle_ == reinterpret_cast<iconv_t>(-1)) {
            throw std::system_error(errno, std::generic_category(),
                                    std::string("iconv ") + from + " to " + to);
        }
    }
    ~Converter() { iconv_close(handle_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts all of input; false when iconv cannot (a character the
    // target lacks). Output is appended.
    bool convert(std::string_view input, std::string& output) {
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        std::string in(input);
        char* inPtr = in.data();
        std::size_t inLeft = in.size();
        std::array<char, 4096> buffer{};
        while (inLeft > 0) {
            char* outPtr = buffer.data();
            std::size_t outLeft = buffer.size();
            const std::size_t done = iconv(handle_, &inPtr, &inLeft, &outPtr, &outLeft);
            output.append(buffer.data(), static_cast<std::size_t>(outPtr - buffer.data()));
            if (done == static_cast<std::size_t>(-1) && errno != E2BIG) return false;
        }
        return true;
    }

private:
    iconv_t handle_;
};

}  // namespace

std::string NumbStr(std::int32_t i, std::int32_t n) {
    return filled('0', n, wholeDigits(i), i);
}

std::string RightNumbStr(std::int32_t i, std::int32_t n) {
    return filled(' ', n, wholeDigits(i), i);
}

std::string RealStr(double r, std::int32_t n) {
    return filled('0', n, amountDigits(r), r);
}

std::string RightRealStr(double r, std::int32_t n) {
    return filled(' ', n, amountDigits(r), r);
}

std::string KronorStr(std::int64_t ore) {
    // The magnitude as unsigned, so that the smallest amount has one too.
    const std::uint64_t magnitude = ore < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(ore)
                                            : static_cast<std::uint64_t>(ore);
    const std::uint64_t cents = magnitude % 100;
    std::string text = ore < 0 ? "-" : "";
    text += std::to_string(magnitude / 100);
    text += cents < 10 ? ".0" : ".";
    text += std::to_string(cents);
    return text;
}

bool EExistFile(std::string_view fname) {
    std::error_code error;
    const auto status = std::filesystem::status(std::filesystem::path(fname), error);
    return !error && std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

bool EExistPath(std::string_view fname) {
    std::error_code error;
    const auto status = std::filesystem::status(std::filesystem::path(fname), error);
    return !error && std::filesystem::is_directory(status);
}

// No path of the program sounds it. A desktop session offers no portable
// 440 Hz tone, so the terminal bell stands in when there is a terminal.
void EBeep() {
    if (isatty(STDERR_FILENO) == 1) {
        [[maybe_unused]] const auto written = write(STDERR_FILENO, "\a", 1);
    }
}

std::string OEMtoAnsiStr(std::string_view ss) {
    bool marked = false;
    for (std::size_t pos = 0; pos < ss.size() && !marked;) {
        const Utf8Char ch = Utf8CharAt(ss, pos);
        pos += ch.length;
        marked = ch.codePoint &&
                 std::find(oemMarkers.begin(), oemMarkers.end(), *ch.codePoint) != oemMarkers.end();
    }
    if (!marked) return std::string(ss);

    // The text was OEM bytes read as Windows-1252: take the bytes back and
    // read them as code page 850. At most 1024 bytes are repaired.
    constexpr std::size_t repairedBytes = 1024;
    const std::string bytes = Utf8ToAnsi(ss, repairedBytes);
    Converter fromOem("UTF-8", "CP850");
    std::string repaired;
    if (!fromOem.convert(bytes, repaired)) {
        throw std::runtime_error("OEMtoAnsiStr: code page 850 conversion failed");
    }
    return repaired;
}
