#pragma once
// Files the program writes for the user: the exports and the time report as
// PDF. They never take the place of the program's own files, and they are
// written as a save is: to a temporary file beside the target, which is
// written, flushed (fdatasync) and closed, then renamed over the target,
// whose folder is flushed last. Any failure leaves the previous file as it
// was and says which file failed and why.
//
// Paths are bytes, as the system gives them: a name that is no valid text is
// written as given.

#include <string>
#include <string_view>

#include "datafolder.h"
#include "fileresult.h"

// Why path may not be written, in Swedish and naming it; empty when it may.
// Refused are: anything inside the data folder `data` (the data files, their locks,
// backups and every other file the program keeps there), whether named
// directly, through a link or through ".."; the program's configuration in
// the user's configuration folder (the rule-set folder avtal/ and anything
// in it, and paxml.ini), reached however; an existing file that is one of
// the program's own files or configuration under a second name; a symbolic
// link (it is not written through); and anything that is not an ordinary
// file: a folder, a named pipe, a socket or a device.
std::string OutputRefusal(const DataFolder& data, const std::string& path);

// Writes bytes to path, unless OutputRefusal refuses it. A new file is
// readable and writable by the user alone (0600), as the data files are; a
// file that is replaced keeps its permissions, so one the user shared stays
// shared. Saved, or Failed with the reason.
FileResult WriteOutputFile(const DataFolder& data, const std::string& path, std::string_view bytes);
