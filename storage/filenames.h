#pragma once
// The names of the program's files in the data folder. Per person slot N:
// the data file saldek_lonN.dat, its continuation files saldek_lonN_2031.dat,
// saldek_lonN_2044.dat, ... (named after the first year they hold), the
// settings file saldek_lonN.json, the lock
// saldek_lonN.dat.lock, kept copies of damaged files and, in backup/, the
// kept versions.

#include <cstddef>
#include <string>
#include <string_view>

inline constexpr std::string_view SaldekFileName = "saldek_lon";

// File name of slot n's data file: saldek_lon3.dat for slot 3. Throws
// std::out_of_range for a slot outside 0..9.
std::string SlotFileName(int n);

// File name of slot n's continuation file k (0 for the years from 2031):
// saldek_lon3_2031.dat.
std::string ContinuationFileName(int n, int block);

// The name without ".dat" or ".json": what backups and damaged copies are
// named after.
std::string FileStem(std::string_view fileName);
// What FileStem leaves off: ".dat", ".json", or nothing.
std::string FileExtension(std::string_view fileName);

// The length of the person file's name that `name` starts with (a data file,
// a continuation file or the settings file), or 0 when it starts with none:
// 15 for "saldek_lon3.dat" and for "saldek_lon3.dat.tmp-Ab12Cd", 16 for
// "saldek_lon3.json".
std::size_t PersonFileNameLength(std::string_view name);
