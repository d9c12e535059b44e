#pragma once
// What the command line does without Qt: `saldeklon split` with the
// built-in rules, and --help or --version asked alone. The small
// `saldeklon` that users start and the full program both link this one
// copy, so either says exactly the same. No toolkit: `saldeklon` loads no
// Qt at all, so that split answers at once and the window's start pays
// almost nothing for passing through it.

#include <optional>
#include <string>

struct RuleSet;

// The command line's exit statuses besides 0 (done): a failure whose reason
// is on stderr in Swedish, and bad usage.
constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;

// The help text, with the supported years filled in.
std::string Help();

// Prints the version line on stdout.
void PrintVersion();

// The agreements' rule sets as `split --rules ID` finds them. Only the full
// program reads rule-set files, so only it has one.
class RuleSetLookup {
public:
    virtual ~RuleSetLookup() = default;
    // The rule set with this id, or null; then `known` lists the ids there
    // are, comma-separated.
    virtual const RuleSet* Find(const std::string& id, std::string& known) = 0;
};

// `saldeklon split` with the arguments after "split": prints the day's
// figures and gives the exit status. `rules` answers --rules; without one
// every id is unknown.
int RunSplit(int count, char** args, RuleSetLookup* rules);

// Runs split without --rules, or --help or --version as the only argument,
// and gives the exit status. Gives nothing for anything else (the window,
// an export, avtal, split by a rule set, help beside other arguments):
// that is the full program's to read.
std::optional<int> RunWithoutQt(int argc, char** argv);
