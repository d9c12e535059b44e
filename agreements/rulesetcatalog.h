#pragma once
// Every rule set there is: the presets the program carries (grund,
// kommunal-ab, handels, hrf) and the user's own files in
// $XDG_CONFIG_HOME/saldeklon/avtal/ (else ~/.config/saldeklon/avtal/). A
// user's file with a preset's id takes the preset's place; a file with an
// error is not used, and the error is handed to the caller to show.

#include <QByteArray>
#include <QString>
#include <QStringList>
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

struct RuleSetCatalog {
    // The presets in their order (a user's file in place of one it
    // replaces), then the user's own by file name.
    std::vector<RuleSetEntry> entries;
    // The user's files that were not used, and why.
    std::vector<RuleSetError> errors;

    // The rule set with this id, or nullptr.
    const RuleSetEntry* Find(const QString& id) const;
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

// The built-in rules as the program carries them: the fallback for a
// person whose rule set is missing or cannot be read.
const RuleSet& GrundRuleSet();
