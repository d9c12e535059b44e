#pragma once
// Walking UTF-8 text one character at a time: the one reading of UTF-8 the
// whole program uses, so that every text is counted and cut alike.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// One character of a UTF-8 text: its code point and its length in bytes. A
// byte that does not begin a well-formed sequence (a stray continuation
// byte, an overlong form, a surrogate, a value past U+10FFFF or a sequence
// cut short) is a character of its own, one byte long and without a code
// point.
struct Utf8Char {
    std::optional<char32_t> codePoint;
    std::size_t length = 1;
};

// The character that begins at text[pos]; pos must lie inside the text.
Utf8Char Utf8CharAt(std::string_view text, std::size_t pos);

// Number of characters of a UTF-8 text, a malformed byte counting as one.
std::size_t Utf8Length(std::string_view utf8);

// The characters from..from+count-1 (counted from 0, in characters, not
// bytes); whatever lies beyond the end of the text is simply absent.
std::string Utf8Slice(std::string_view utf8, std::size_t from, std::size_t count);

// The first n characters of a UTF-8 text.
std::string Utf8Left(std::string_view utf8, std::size_t n);

// The text without its last character; empty for an empty text.
std::string Utf8DropLast(std::string_view utf8);
