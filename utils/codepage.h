#pragma once
// Text in the data file is single-byte Windows-1252; the program's own text
// is UTF-8.

#include <cstddef>
#include <string>
#include <string_view>

// Windows-1252 bytes to UTF-8. The five bytes the code page leaves undefined
// (81, 8D, 8F, 90, 9D) become the control characters of the same number.
std::string AnsiToUtf8(std::string_view ansi);

// UTF-8 to Windows-1252 bytes, at most maxChars characters (characters, not
// UTF-8 bytes, are counted). A character the code page lacks becomes "?",
// and so does a malformed UTF-8 sequence.
std::string Utf8ToAnsi(std::string_view utf8, std::size_t maxChars = std::string::npos);

// Number of characters (code points) of a UTF-8 text, and its first n
// characters. A malformed byte counts as one character.
std::size_t Utf8Length(std::string_view utf8);
std::string Utf8Left(std::string_view utf8, std::size_t n);
