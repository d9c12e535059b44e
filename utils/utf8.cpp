/*
 * Decodes UTF-8 one character at a time from its lead byte and continuation bytes. The counting,
 * slicing and dropping functions step through a text by the lengths Utf8CharAt returns. Every
 * result is at least one byte long, so a malformed byte moves on by exactly one byte and every
 * loop ends.
 */
#include "utf8.h"

#include <array>

Utf8Char Utf8CharAt(std::string_view text, std::size_t pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) return {lead, 1};
    std::size_t length = 0;
    char32_t value = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
    } else {
        // The default result has no code point and a length of 1.
        return {};
    }
    // pos lies inside the text, so the subtraction cannot wrap; a sequence cut off at the end is
    // refused.
    if (text.size() - pos < length) return {};
    for (std::size_t k = 1; k < length; ++k) {
        const auto cont = static_cast<unsigned char>(text[pos + k]);
        if ((cont & 0xC0) != 0x80) return {};
        // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
        value = (value << 6) | (cont & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not text.
    constexpr std::array<char32_t, 5> smallest = {0, 0, 0x80, 0x800, 0x10000};
    // smallest is indexed by length, so E0 80 80, which decodes to 0, is refused as an overlong
    // form.
    if (value < smallest[length] || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) {
        return {};
    }
    return {value, length};
}

std::size_t Utf8Length(std::string_view utf8) {
    std::size_t chars = 0;
    for (std::size_t pos = 0; pos < utf8.size(); pos += Utf8CharAt(utf8, pos).length) ++chars;
    return chars;
}

std::string Utf8Slice(std::string_view utf8, std::size_t from, std::size_t count) {
    std::size_t pos = 0;
    // A from beyond the end leaves start at the text's size, so the result is empty.
    for (std::size_t index = 0; pos < utf8.size() && index < from; ++index) {
        pos += Utf8CharAt(utf8, pos).length;
    }
    const std::size_t start = pos;
    for (std::size_t taken = 0; pos < utf8.size() && taken < count; ++taken) {
        pos += Utf8CharAt(utf8, pos).length;
    }
    return std::string(utf8.substr(start, pos - start));
}

std::string Utf8Left(std::string_view utf8, std::size_t n) {
    return Utf8Slice(utf8, 0, n);
}

std::string Utf8DropLast(std::string_view utf8) {
    std::size_t last = 0;
    // last ends at the first byte of the final character: for "aé", bytes 61 C3 A9, last is 1 and
    // "a" remains.
    for (std::size_t pos = 0; pos < utf8.size(); pos += Utf8CharAt(utf8, pos).length) last = pos;
    return std::string(utf8.substr(0, last));
}
