#pragma once
// One rule set as a table to read: what `saldeklon avtal ID` prints.

#include <QString>

struct RuleSet;

// The rule set's name, source and description; where its break lies and its
// holiday pay; each category's caption, how it is paid, its rank, what it
// lies within, its roundings and PAXml code; every level of every rate; and
// each window in the file's own words. Lines end in "\n".
QString RuleSetTable(const RuleSet& rules);
