#pragma once
// The month's time transactions in PAXml 2.0, the open format Swedish
// payroll programs import: one <tidtrans> per person, day and code. No
// toolkit.

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "paxmlcodes.h"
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
    // Without one, a category takes the code its rule set names for it, and
    // failing that OB1 to OB5 by its place in the rule set.
    std::map<std::string, std::map<std::string, std::string>> ruleCodes;
};

// A category of a rule set as PAXml sees it: its code and the time code
// the rule set names for it (empty for none).
struct PaxmlCategory {
    std::string code;
    std::string paxml;
};

// The time code of each category of rule set `ruleSetId`, in its order:
// the [tidkoder-ID] setting, else the rule set's own, else OB1 to OB5 by
// its place; empty for a sixth category and beyond without one.
std::vector<std::string> PaxmlCategoryCodes(const std::string& ruleSetId,
                                            const std::vector<PaxmlCategory>& categories,
                                            const PaxmlSettings& settings);

// Whether every [tidkoder-ID] group names a rule set of `ruleSets` other than
// the built-in one, and only categories it has; false, with the reason in
// Swedish, for a misspelt id or category code.
bool CheckPaxmlRuleCodes(const PaxmlSettings& settings, const std::vector<const RuleSet*>& ruleSets,
                         std::string* error);

// The settings file's key for each amount, in the [tidkoder] group.
extern const std::array<const char*, PaxmlAmountCount> PaxmlCodeKeys;

// The document for the persons' months, or false with a Swedish message
// naming the person and the field when an identity number cannot be made
// into twelve digits, naming the rule set and category that has no time
// code, naming two categories of one rule set on one code (or a category on
// the code of worked time or overtime), or saying "inga timmar att skicka"
// when no one has any hours (a file without transactions is no valid
// PAXml). `createdAt` is the header's xs:dateTime, `program` its program
// name.
bool PaxmlDocument(const std::vector<PersonMonth>& months, const PaxmlSettings& settings,
                   const std::string& createdAt, const std::string& program, std::string& out,
                   std::string* error);
