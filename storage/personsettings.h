#pragma once
// A person's settings beside the data file: saldek_lonN.json for slot N.
// It holds what the 503240-byte data file has no room for: the agreement
// rule sets the person has worked under, each from a month on, the rates
// the person pays for their categories where they differ from the rule
// set's, and the person's usual week.
//
// The file is JSON in UTF-8, for example
//   {
//     "format": 1,
//     "avtal": [ { "från": "2018-01", "id": "grund" },
//                { "från": "2025-03", "id": "kommunal-ab" } ],
//     "satser": { "kommunal-ab": { "D": "26.10", "A": "130.00" },
//                 "handels": { "ob50": "55 %" } },
//     "vecka": { "måndag": { "start": "07:00", "slut": "16:00", "rast": "00:30" } }
//   }
// A missing file is the defaults without a word. Keys the program does not
// know at the top of the file are left alone: a file written anew keeps
// each of them, its value byte for byte. A fault in the file is named with
// its key and the months it leaves in doubt (see SettingsFault): the
// exports refuse to pay those months by a guess, and the window says which
// months it reckons by what instead. The file never touches the data file.
// The window reads and writes the file through the person's store, with the
// data file's lock, kept versions and check for changes made elsewhere.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "usualweek.h"

// A rule set in force for a person from a month on, until the next entry.
struct RuleSetFrom {
    int year = 0;
    int month = 0;
    std::string id;
    friend bool operator==(const RuleSetFrom&, const RuleSetFrom&) = default;
};

// A rate the person pays for a category instead of the rule set's.
struct RateOverride {
    bool percent = false;    // a percent of the hourly wage rather than kronor
    std::int64_t value = 0;  // öre per hour, or hundredths of a percent
    friend bool operator==(const RateOverride&, const RateOverride&) = default;
};

struct PersonSettings {
    // The rule sets in force, by the month each starts; empty means grund
    // throughout. Kept sorted by month, one entry per month.
    std::vector<RuleSetFrom> avtal;
    // Per rule-set id, per category code (or "ötenkel", "ötkval"): the
    // person's own rate.
    std::map<std::string, std::map<std::string, RateOverride>> satser;
    UsualWeek vecka{};
    friend bool operator==(const PersonSettings&, const PersonSettings&) = default;

    // The id of the rule set in force in year-month: that of the latest entry
    // starting at or before it, "grund" before the first.
    std::string RuleSetIdFor(int year, int month) const;
    // Puts `id` in force from year-month on: later months keep their own
    // entries, earlier months keep theirs. An entry that then repeats the
    // rule set of the one before it is dropped.
    void SetRuleSetFrom(int year, int month, const std::string& id);
};

// A fault of the settings file, and which months it leaves in doubt.
struct SettingsFault {
    enum class Reach {
        AllMonths,  // the file cannot say the rule set or rates of any month
        RuleSet,    // the months under the rule set `ruleSetId`
        NoPay,      // no month's pay: the usual week
    };
    Reach reach = Reach::AllMonths;
    std::string ruleSetId;
    // Where, as the file's keys say it ("avtal[2].från", "satser.hrf.ob"),
    // empty for the whole file; and what is wrong, in Swedish.
    std::string key, what;

    // "avtal[2].från: ska vara ..." or the fault alone.
    std::string Text() const;
    friend bool operator==(const SettingsFault&, const SettingsFault&) = default;
};

struct PersonSettingsRead {
    PersonSettings settings;
    // What is wrong with the file, in Swedish and naming it; empty for a
    // sound file or none.
    std::string problem;
    // The same, one fault each.
    std::vector<SettingsFault> faults;
};

// The file name of slot n's settings: saldek_lon3.json for slot 3.
std::string PersonSettingsFileName(int slot);

// The largest settings file read, in bytes: a settings file is a few
// hundred; a larger one is no settings file.
inline constexpr std::size_t PersonSettingsLargest = 1 << 20;

// The settings from a file's bytes; `name` names it in a problem. Faults in
// one part leave the other parts as read: an entry or rate that is wrong is
// left out. A rate above MaxRate (kronor, or a percent) is a fault. When
// `knownIds` is given, an entry naming a rule set not among them is a fault
// of the months it covers (and kept, for when the rule set is there again).
PersonSettingsRead ParsePersonSettings(std::string_view bytes, const std::string& name,
                                       const std::vector<std::string>* knownIds = nullptr);

// The entries of `settings` naming a rule set not among `knownIds`, one
// fault each.
std::vector<SettingsFault> UnknownRuleSetFaults(const PersonSettings& settings,
                                                const std::vector<std::string>& knownIds);

// The same as a message naming the file `name`; empty when there are none.
std::string UnknownRuleSetProblem(const PersonSettings& settings,
                                  const std::vector<std::string>& knownIds,
                                  const std::string& name);

// A settings file at `path` that could not be read for `reason` (the
// system's, or that it is a link or too large): the message naming it, and
// the fault, which leaves every month in doubt.
std::string UnreadableSettingsProblem(const std::string& path, const std::string& reason);
SettingsFault UnreadableSettingsFault(const std::string& reason);

// The file's bytes for these settings. The top-level keys of `previous` (the
// file's text as it is) that the program does not know are kept, in their
// order, each exactly as written there; previous text that is no JSON object
// keeps nothing.
std::string PersonSettingsBytes(const PersonSettings& settings, std::string_view previous = {});

// Reads the settings file at path, for those who only read it (exports,
// the command line): missing gives the defaults without a problem;
// unreadable or damaged gives the defaults, or what could be read, with the
// problem. A link or anything but an ordinary file is not read.
PersonSettingsRead ReadPersonSettings(const std::string& path,
                                      const std::vector<std::string>* knownIds = nullptr);
