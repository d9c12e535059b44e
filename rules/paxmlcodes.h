#pragma once
// The time codes of PAXml 2.0, the open format Swedish payroll programs
// import: the codes a day's hours may be sent under. A rule set names one
// per category, so the list sits with the rules; the export writes them.

#include <array>
#include <string>
#include <string_view>

// The time codes PAXml defines (ARB, TID, ÖT1, OB1 and the rest; capitals,
// UTF-8). A payroll program refuses any other.
extern const std::array<std::string_view, 67> PaxmlTimeCodes;

// Whether code is one of PaxmlTimeCodes.
bool IsPaxmlTimeCode(std::string_view code);
