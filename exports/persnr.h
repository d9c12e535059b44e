#pragma once
// Swedish identity numbers as payroll systems want them: twelve digits,
// YYYYMMDDNNNN. No toolkit.

#include <string>
#include <string_view>

struct Persnr12 {
    bool ok = false;
    std::string digits;  // YYYYMMDDNNNN when ok
    std::string why;     // in Swedish, when not ok: what is wrong with the number
};

// Turns an identity number as typed (YYMMDD-NNNN, YYMMDD+NNNN for those of a
// hundred years or more, YYYYMMDD-NNNN, with or without the dash; blanks
// around it ignored) into its twelve digits. A ten-digit number gets the
// century that makes the person under a hundred (with "+": a hundred or
// more) on the reference date. The date must exist (a coordination number's
// day, raised by 60, is taken) and the last digit must be the check digit.
Persnr12 ToPersnr12(std::string_view typed, int refYear, int refMonth, int refDay);
