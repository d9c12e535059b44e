#pragma once
// Every rule set there is: the presets the program carries (grund,
// kommunal-ab, handels, hrf) and the user's own files in
// $XDG_CONFIG_HOME/saldeklon/avtal/ (else ~/.config/saldeklon/avtal/). A
// user's file with a preset's id takes the preset's place. A file with an
// error is not used, and neither is anything in its place: the id it gives
// (or, where that cannot be read, the id its name gives) is unusable, a
// preset of that id included, so that no month is paid by rules the user
// meant to replace. Two files with one id make that id unusable the same
// way. Only ordinary files are read, each to at most 1 MiB: a link, a
// folder, a named pipe or a device is skipped and named.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "ruleset.h"
#include "rulesetfile.h"

// The built-in rules' id, the default for every person.
inline constexpr char GrundId[] = "grund";

struct RuleSetEntry {
    RuleSet rules;
    QString file;         // the user's file it was read from; empty for a preset
    bool preset = false;  // a preset's id (carried by the program, or replaced by `file`)
};

// A rule set that cannot be used, and why.
struct UnusableRuleSet {
    std::string id;
    QString file;   // the user's file that makes it unusable (the first of several)
    QString fault;  // one line for the user, naming the file: RuleSetError::Text()
};

struct RuleSetCatalog {
    // The usable rule sets: the presets in their order (a user's file in
    // place of one it replaces), then the user's own by file name.
    std::vector<RuleSetEntry> entries;
    // The user's files that were not used, and why.
    std::vector<RuleSetError> errors;
    // The ids that cannot be used, the presets' first, in their order; none
    // of them is among `entries`.
    std::vector<UnusableRuleSet> unusable;

    // The usable rule set with this id, or nullptr (also for an unusable one).
    const RuleSetEntry* Find(const QString& id) const;
    // Why the rule set with this id cannot be used, or nullptr when it can
    // or there is none.
    const UnusableRuleSet* Unusable(const std::string& id) const;
};

// The folder of the user's own rule sets.
QString UserRuleSetFolder();

// The presets and the user's files in UserRuleSetFolder().
RuleSetCatalog LoadRuleSets();
// The presets and the files "*.json" in `userFolder` (none when it does
// not exist).
RuleSetCatalog LoadRuleSets(const QString& userFolder);

// The presets as the program carries them, whatever the user's files say.
QStringList PresetIds();
const RuleSet* FindPreset(const QString& id);
// The text of a preset's file, to show or copy; empty for no such preset.
QByteArray PresetText(const QString& id);

// The built-in rules as the program carries them.
const RuleSet& GrundRuleSet();
