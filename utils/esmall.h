#pragma once
// Fixed-width number texts and small file helpers. Number texts always use
// "." as the decimal point and no thousands separator, whatever the locale.

#include <cstdint>
#include <string>
#include <string_view>

// i in decimal, zero-filled on the left to width n (the width counts the
// sign, which takes the leftmost place of the fill); never cut below 32
// characters. Throws std::overflow_error for i = -2147483648.
std::string NumbStr(std::int32_t i, std::int32_t n);
// As NumbStr, blank-filled (right-aligned).
std::string RightNumbStr(std::int32_t i, std::int32_t n);
// r with exactly two decimals, rounded half up on its 18-digit decimal
// form, zero-filled on the left to width n.
std::string RealStr(double r, std::int32_t n);
// As RealStr, blank-filled; width 0 gives the amount alone (135.23, -2.00).
std::string RightRealStr(double r, std::int32_t n);
// An amount in öre as kronor with two decimals, the form RightRealStr gives
// at width 0: 108184 gives 1081.84, -200 gives -2.00, 0 gives 0.00.
std::string KronorStr(std::int64_t ore);

// Whether fname names an existing file (not a folder), or an existing
// folder; both follow symbolic links.
bool EExistFile(std::string_view fname);
bool EExistPath(std::string_view fname);

// A short 440 Hz tone; the program never needs it.
void EBeep();

// Repairs text that was written in the OEM code page (850) and read as
// Windows-1252: if it holds one of the twelve marker characters, the whole
// text is converted back; otherwise it is returned unchanged. UTF-8 in and out.
std::string OEMtoAnsiStr(std::string_view ss);
