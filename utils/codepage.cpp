#include "codepage.h"

#include <array>

#include "utf8.h"

namespace {

// The letters of Windows-1252 on the bytes 80 to 9F; 0 where the code page
// has none. Bytes A0 to FF are the code points of the same number. A table
// of its own, rather than the C library's iconv, spares every start loading
// the library's conversion module for this code page.
constexpr std::array<char16_t, 32> HighLetters = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Windows-1252 leaves 81, 8D, 8F, 90 and 9D undefined; they stand for the C1
// control characters of the same number, so that every byte of a data file
// survives a trip through the program.
bool IsUndefinedAnsi(unsigned cp) {
    return cp == 0x81 || cp == 0x8D || cp == 0x8F || cp == 0x90 || cp == 0x9D;
}

// The Windows-1252 byte of a code point from 80 up, "?" where the code page
// lacks it. The C1 controls of the five undefined bytes turn back into them;
// the other C1 controls have no byte (80 is the euro sign, not U+0080).
char AnsiByte(unsigned cp) {
    if (cp >= 0xA0 && cp <= 0xFF) return static_cast<char>(cp);
    if (cp < 0xA0) return IsUndefinedAnsi(cp) ? static_cast<char>(cp) : '?';
    for (std::size_t i = 0; i < HighLetters.size(); ++i) {
        if (HighLetters[i] == cp) return static_cast<char>(0x80 + i);
    }
    return '?';
}

}  // namespace

std::string AnsiToUtf8(std::string_view ansi) {
    std::string out;
    out.reserve(ansi.size());
    for (const char c : ansi) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            out.push_back(c);
            continue;
        }
        // The five undefined bytes stand for the C1 controls of their number.
        const unsigned cp = b >= 0xA0 || IsUndefinedAnsi(b) ? b : HighLetters[b - 0x80];
        if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        }
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    return out;
}

std::string Utf8ToAnsi(std::string_view utf8, std::size_t maxChars) {
    std::string out;
    std::size_t pos = 0;
    std::size_t chars = 0;
    // One character at a time, so that a character the code page lacks gives
    // exactly one "?" and the cut counts characters.
    while (pos < utf8.size() && chars < maxChars) {
        const Utf8Char c = Utf8CharAt(utf8, pos);
        if (!c.codePoint) {
            out.push_back('?');
        } else if (*c.codePoint < 0x80) {
            out.push_back(static_cast<char>(*c.codePoint));
        } else {
            out.push_back(AnsiByte(*c.codePoint));
        }
        pos += c.length;
        ++chars;
    }
    return out;
}
