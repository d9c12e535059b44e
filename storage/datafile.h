#pragma once
// The data folder and the ten data files, one per person slot. A save is
// atomic: the whole record goes to a temporary file beside the target,
// which is flushed and renamed over it, so a failed save leaves the old
// file as it was.

#include <string>
#include <string_view>

struct TSaldek;

// The data folder, ending in "/", or empty (file names then relative to the
// current folder).
extern std::string localPath;
// File name, without folder, of the slot loaded last: the target of saves.
extern std::string lastfilename;
inline constexpr std::string_view SaldekFileName = "saldek_lon";

// Result of a load or a save. `reason` is the operating system's reason for
// a failure, for the window to show.
struct FileResult {
    enum Status { Loaded, NewPerson, Saved, Failed };
    Status status = Failed;
    std::string reason;
    bool ok() const { return status != Failed; }
};

// Decides the data folder: "bolvenda64" inside the per-user data folder
// ($XDG_DATA_HOME, else ~/.local/share), created on first use with mode 0700.
void GetUserPath();

// File name of slot n: saldek_lon3.dat for slot 3.
std::string SlotFileName(int n);

// Resets Saldek to the defaults of slot n, makes slot n the save target and
// loads its data file if there is one (a short file overlays its leading
// bytes, a longer one gives its first 503240). A slot without a file is a
// new person, not a failure. A file that exists but cannot be read is
// reported, and saves to the slot are refused until it is read again, so
// the defaults never replace the person's data on disk.
FileResult ReadSaldekFile(int n);

// Loads slot n's data file into a record of the caller's, read-only, with the
// same overlay rules as ReadSaldekFile (defaults of slot n where the file has
// no bytes). Takes no lock and leaves Saldek, the save target and the
// bookkeeping of the window's slot alone: for exports and the command line.
FileResult ReadSlotRecord(int slot, TSaldek& record);

// Writes the whole record to the file of the slot loaded last, atomically.
FileResult WriteSaldekFile();

// Whether the last load failed, so that saving would overwrite data that
// could not be read.
bool SaveBlocked();
