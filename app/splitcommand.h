#pragma once
// What the command line does without a window, a display or Qt's widgets:
// `saldeklon split`, `saldeklon avtal`, and --help or --version asked alone.
// The small `saldeklon` that users start and the full program both link
// this one copy, so either says exactly the same.

#include <optional>
#include <string>

class QString;

// The command line's exit statuses besides 0 (done): a failure whose reason
// is on stderr in Swedish, and bad usage.
constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;

// The help text, with the supported years filled in.
std::string Help();

// Prints the version line on stdout.
void PrintVersion();

// "saldeklon: " and the text on stderr, in the system's encoding.
void PrintError(const QString& text);

// Runs split, avtal, or --help or --version as the only argument, and gives
// the exit status. Gives nothing for anything else (the window, an export,
// help asked beside other arguments): that is the full program's to read.
std::optional<int> RunWithoutWidgets(int argc, char** argv);
