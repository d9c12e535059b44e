#pragma once
// The program's command line: `saldeklon export ...` writes the month or a
// person's year as PDF, CSV, PAXml or a workbook without a window and
// without a display; `saldeklon avtal` lists the agreements' rule sets;
// split, --help and --version say what the small `saldeklon` says
// (splitcommand.h), and split --rules splits by a rule set's file.

// Whether the arguments ask for the command line rather than the window:
// "export" or "split" first, or -h, --help, -v, --version.
bool IsCommandLineRun(int argc, char** argv);

// Runs the command line and gives the exit status: 0 done, 1 failed (the
// reason on stderr, in Swedish), 2 bad usage.
int RunCommandLine(int argc, char** argv);
