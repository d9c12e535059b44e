#pragma once
// The program's command line: `saldeklon export ...` writes the month or a
// person's year as PDF, CSV or PAXml without a window and without a
// display; `saldeklon split DATE FROM TO [BREAK]` prints one day's net time
// and supplement hours as the grid works them out; --help and --version say
// what they say in every program.

// Whether the arguments ask for the command line rather than the window:
// "export" or "split" first, or -h, --help, -v, --version.
bool IsCommandLineRun(int argc, char** argv);

// Runs the command line and gives the exit status: 0 done, 1 failed (the
// reason on stderr, in Swedish), 2 bad usage.
int RunCommandLine(int argc, char** argv);
