#pragma once
// Text in the data file is single-byte Windows-1252; the program's own text
// is UTF-8.

#include <cstddef>
#include <string>
#include <string_view>

#include "utf8.h"

// Windows-1252 bytes to UTF-8. The five bytes the code page leaves undefined
// (81, 8D, 8F, 90, 9D) become the control characters of the same number.
std::string AnsiToUtf8(std::string_view ansi);

// UTF-8 to Windows-1252 bytes, at most maxChars characters (characters, not
// UTF-8 bytes, are counted). A character the code page lacks becomes "?",
// and so does a malformed UTF-8 sequence.
std::string Utf8ToAnsi(std::string_view utf8, std::size_t maxChars = std::string::npos);
