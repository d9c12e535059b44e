#pragma once
// The rule-set file: one agreement's supplement rules as JSON, the format
// of the presets and of the users' own files. ParseRuleSet is its one
// reader; a file it rejects is not used, and the error says where and why.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

#include "ruleset.h"

struct RuleSetError {
    QString file;  // the file's path, or the preset's name
    int line = 0;  // where a file is no JSON: line and column, from 1; else 0
    int column = 0;
    QString key;      // where a value is wrong: "kategorier[3].fönster[1].från" (from 1)
    QString message;  // what is wrong, in Swedish

    // One line for the user: "min.json, rad 4, kolumn 7: ..." or
    // "min.json, kategorier[3].kod: ...".
    QString Text() const;
};

struct ParsedRuleSet {
    RuleSet rules;                      // valid only without an error
    std::optional<RuleSetError> error;  // the first fault found
};

// Reads one rule-set file's text (UTF-8 JSON); `file` names it in errors.
ParsedRuleSet ParseRuleSet(const QByteArray& text, const QString& file);

// The file's words for the kinds of day a window begins on (its "dagar":
// "fredag", "dagen före helgdag", "vardagen närmast före första maj") and
// those it leaves out (its "utom"), in the vocabulary's order.
QStringList WindowDayWords(const RuleWindow& window);
QStringList WindowExceptWords(const RuleWindow& window);
