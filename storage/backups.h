#pragma once
// The kept versions of a person's files, in the backup sub-folder of the
// data folder. Before a file is replaced, the version it holds is kept under
// the file's stem, a number that grows by one with each version, the moment
// in UTC and the file's own extension: saldek_lon3-v000042-20261213T130512Z.dat,
// saldek_lon3-v000007-20261213T130512Z.json. The number, not
// the clock, orders the versions, so that a clock set back (or the autumn
// change of local time) never makes the newest look oldest. Ten versions of
// each file are kept.

#include <ctime>
#include <string>
#include <vector>

#include "datafolder.h"
#include "fileresult.h"

// How many kept versions of each file the backup folder holds.
inline constexpr int BackupsPerFile = 10;

class Backups {
public:
    explicit Backups(DataFolder folder) : folder_(std::move(folder)) {}

    // Keeps the file at `path`, about to be replaced, as the newest version
    // of the file named `fileName` (saldek_lon3.dat). Nothing is kept when
    // there is no file yet or it holds the same bytes as the newest version
    // kept. `made` gets the path of the
    // version made, or is emptied. The kept version is a second name of the
    // file (a save never writes into a file, it renames a new one over it),
    // or a copy where the file system has no second names.
    FileResult Keep(const std::string& path, const std::string& fileName, std::string* made) const;

    // Writes `bytes`, the window's unsaved version of file `fileName`, as a
    // new file backup/<stem>-osparat-20261213T130512Z.dat (the moment in UTC,
    // the file's own extension), flushed, for the user alone. These copies are never rotated away.
    // `made` gets its path.
    FileResult KeepUnsaved(const std::string& fileName, const std::vector<unsigned char>& bytes,
                           std::string* made) const;

    // Removes the oldest versions of file `fileName` beyond ten.
    void Prune(const std::string& fileName) const;

    // The names of the kept versions of file `fileName`, oldest first.
    // Versions named by earlier releases after the local time
    // (saldek_lon3-20261213-140512-044.dat) count as older than every
    // numbered one.
    std::vector<std::string> Versions(const std::string& fileName) const;

    // The name of version `number` of file `fileName`, made at `utc`.
    static std::string VersionName(const std::string& fileName, long long number, std::time_t utc);

private:
    // Makes the backup folder, or checks it, and opens it; -1 and `failure`
    // when that fails.
    int OpenMadeFolder(FileResult* failure) const;

    DataFolder folder_;
};
