#pragma once
// The month's time transactions in PAXml 2.0, the open format Swedish
// payroll programs import: one <tidtrans> per person, day and code. No
// toolkit.

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "personmonth.h"

// The amounts a day can carry, each sent under a time code of its own.
enum PaxmlAmount {
    PaxmlWorked,      // net worked time
    PaxmlOtenkel,     // simple overtime
    PaxmlOtkval,      // qualified overtime
    PaxmlObvard,      // weekday evening
    PaxmlObvardnatt,  // weekday night
    PaxmlObhelg,      // weekend
    PaxmlObstorhelg,  // major holiday
    PaxmlAmountCount
};

struct PaxmlSettings {
    // The time code of each amount; which OB code means what is set in each
    // payroll program.
    std::array<std::string, PaxmlAmountCount> codes{"ARB", "ÖT1", "ÖT2", "OB1",
                                                    "OB2", "OB3", "OB4"};
    // Per person slot, the employee number in the payroll program; when set,
    // it identifies the person instead of the identity number.
    std::array<std::string, 10> anstid{};
    // Per rule-set id, per category code, the time code of a category of a
    // rule set other than the built-in one ([tidkoder-ID] in the file).
    // Without one, the rule set's categories take OB1 to OB5 in their order.
    std::map<std::string, std::map<std::string, std::string>> ruleCodes;
};

// The settings file's key for each amount, in the [tidkoder] group.
extern const std::array<const char*, PaxmlAmountCount> PaxmlCodeKeys;

// The time codes PAXml defines (ARB, TID, ÖT1, OB1 and the rest; capitals,
// UTF-8). A payroll program refuses any other.
extern const std::array<std::string_view, 67> PaxmlTimeCodes;

// Whether code is one of PaxmlTimeCodes.
bool IsPaxmlTimeCode(const std::string& code);

// The document for the persons' months, or false with a Swedish message
// naming the person and the field when an identity number cannot be made
// into twelve digits, or naming the rule set and category that has no time
// code (a sixth category and beyond have none until one is set), or saying "inga timmar att skicka"
// when no one has any hours (a file without transactions is no valid PAXml). `createdAt` is the
// header's xs:dateTime, `program` its program name.
bool PaxmlDocument(const std::vector<PersonMonth>& months, const PaxmlSettings& settings,
                   const std::string& createdAt, const std::string& program, std::string& out,
                   std::string* error);
