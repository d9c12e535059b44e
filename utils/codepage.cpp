#include "codepage.h"

#include <array>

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

bool IsContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

// Length of the well-formed UTF-8 sequence at text[pos], or 0 if the bytes
// there are not one (overlong forms, surrogates and code points above
// U+10FFFF included).
std::size_t SequenceLength(std::string_view text, std::size_t pos) {
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[pos + i]); };
    const std::size_t left = text.size() - pos;
    const unsigned char b0 = at(0);
    if (b0 < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80;  // allowed range of the second byte
    unsigned char high = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        if (b0 == 0xE0) low = 0xA0;
        if (b0 == 0xED) high = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        if (b0 == 0xF0) low = 0x90;
        if (b0 == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (left < length) return 0;
    if (at(1) < low || at(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (!IsContinuation(at(i))) return 0;
    }
    return length;
}

// Bytes taken by the character at text[pos]; a malformed byte is a
// character of its own.
std::size_t CharacterBytes(std::string_view text, std::size_t pos) {
    const std::size_t length = SequenceLength(text, pos);
    return length == 0 ? 1 : length;
}

// The code point of the well-formed sequence of length bytes at text[pos].
unsigned DecodeMultiByte(std::string_view text, std::size_t pos, std::size_t length) {
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[pos + i]); };
    unsigned cp = at(0) & (0x7Fu >> length);
    for (std::size_t i = 1; i < length; ++i) cp = (cp << 6) | (at(i) & 0x3Fu);
    return cp;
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
        const std::size_t length = SequenceLength(utf8, pos);
        if (length == 0) {
            out.push_back('?');
            ++pos;
        } else if (length == 1) {
            out.push_back(utf8[pos]);
            ++pos;
        } else {
            out.push_back(AnsiByte(DecodeMultiByte(utf8, pos, length)));
            pos += length;
        }
        ++chars;
    }
    return out;
}

std::size_t Utf8Length(std::string_view utf8) {
    std::size_t chars = 0;
    for (std::size_t pos = 0; pos < utf8.size(); pos += CharacterBytes(utf8, pos)) ++chars;
    return chars;
}

std::string Utf8Left(std::string_view utf8, std::size_t n) {
    std::size_t pos = 0;
    for (std::size_t chars = 0; chars < n && pos < utf8.size(); ++chars) {
        pos += CharacterBytes(utf8, pos);
    }
    return std::string(utf8.substr(0, pos));
}
