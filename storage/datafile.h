#pragma once
// The data folder and the ten data files, one per person slot.
//
// A save is atomic and durable: the whole record goes to a temporary file
// beside the target, which is written, flushed (fdatasync) and closed, the
// file it replaces is kept in the `backup` sub-folder, the temporary file is
// renamed over the target and the folder is flushed. Any failure leaves the
// previous file as it was and says which file failed and why.
//
// Paths are bytes, as the system gives them: a home folder in any encoding
// works.

#include <string>
#include <string_view>

struct TSaldek;

// The data folder, ending in "/", or empty (file names then relative to the
// current folder).
extern std::string localPath;
// File name, without folder, of the slot loaded last: the target of saves.
extern std::string lastfilename;
inline constexpr std::string_view SaldekFileName = "saldek_lon";

// How many kept versions of each slot the `backup` sub-folder holds.
inline constexpr int BackupsPerSlot = 10;

// Result of a load or a save. `reason` is what went wrong, naming the file
// and the operating system's reason, for the window to show.
struct FileResult {
    enum Status {
        Loaded,     // the file was read (see `damage`)
        NewPerson,  // the slot has no file yet
        Saved,
        Failed,
        // The save was not made because the file changed on disk since it was
        // read; WriteSaldekFile(true) overwrites it.
        ChangedOnDisk,
        // The save was not made because another copy of the program holds the
        // slot (see SlotHolder).
        HeldElsewhere,
    };
    Status status = Failed;
    std::string reason;
    // A loaded file that is damaged: what is wrong with it, in Swedish (its
    // length, or a year or month out of range). Empty for a sound file.
    std::string damage;
    bool ok() const { return status == Loaded || status == NewPerson || status == Saved; }
};

// Decides the data folder: "bolvenda64" inside the per-user data folder
// ($XDG_DATA_HOME when it is an absolute path, else ~/.local/share; without
// HOME the account's home from the password database), created on first use
// with mode 0700. A folder or data file found readable by others is
// tightened to the user alone, and temporary files left by a save that was
// cut off are removed.
void GetUserPath();

// Decides the data folder as GetUserPath does, but creates, tightens and
// removes nothing: for exports, which only read. A folder that does not
// exist yet is named all the same; its slots then have no files.
void FindUserPath();

// File name of slot n: saldek_lon3.dat for slot 3.
std::string SlotFileName(int n);

// Resets Saldek to the defaults of slot n, makes slot n the save target and
// loads its data file if there is one (a short file overlays its leading
// bytes, a longer one gives its first 503240). A slot without a file is a
// new person, not a failure. A file that exists but cannot be read, or is a
// symbolic link, is reported, and saves to the slot are refused until it is
// read again, so the defaults never replace the person's data on disk.
// What the file was (size, modification time, inode) is remembered for the
// check before the next save.
FileResult ReadSaldekFile(int n);

// Loads slot n's data file into a record of the caller's, read-only, with the
// same overlay rules as ReadSaldekFile (defaults of slot n where the file has
// no bytes). Takes no lock and leaves Saldek, the save target and the
// bookkeeping of the window's slot alone: for exports and the command line.
FileResult ReadSlotRecord(int slot, TSaldek& record);

// Writes the whole record to the file of the slot loaded last, durably. Gives
// ChangedOnDisk without writing when the file is no longer the one that was
// loaded or saved last, unless `overwriteChanges`; gives HeldElsewhere when
// the slot was loaded read-only because another copy holds it. The first
// write over a damaged file keeps the original beside it first.
FileResult WriteSaldekFile(bool overwriteChanges = false);

// Whether the last load failed, so that saving would overwrite data that
// could not be read.
bool SaveBlocked();

// Whether the file of the slot loaded last differs on disk from what was
// loaded or saved last (size, modification time to the nanosecond, inode),
// or has appeared or gone since.
bool SlotChangedOnDisk();

// Name of the kept copy of a damaged file of slot n, made at the given local
// time: saldek_lon3-skadad-20261213-130102.dat.
std::string DamagedCopyName(int n, long long secondsSinceEpoch);

// --- Locks ------------------------------------------------------------------
// One holder per person slot at a time, across processes and machines that
// share the data folder: a lock file saldek_lonN.dat.lock beside the data
// file, holding the process id, host and program. A lock whose process is
// gone (on this host) is stale and taken over without asking.

struct SlotHolder {
    long long pid = 0;
    std::string host;
    std::string user;  // the owner of the lock file
    // Set when the lock could not be made at all (a folder without write
    // permission, say) rather than being held by another copy.
    std::string problem;
};

// Takes the lock of slot n, releasing any lock held on another slot first.
// With `force`, a lock held by another copy is broken and taken (the user
// chose to take the slot over). True when this process now holds slot n.
// On false, `holder` (when given) says who holds it, and saves to the slot
// are refused until the lock is taken.
bool TakeSlotLock(int n, bool force, SlotHolder* holder = nullptr);

// What opening a person found: whether this process now holds the slot's
// lock (when not, `holder` says who does, or why the lock could not be
// made), and how the slot's file was read into Saldek.
struct SlotOpening {
    bool held = false;
    SlotHolder holder;
    FileResult loaded;
};

// Opens person slot n the way the window does: takes its lock, never taking
// it over, then reads its file into Saldek (ReadSaldekFile).
SlotOpening OpenSlot(int n);

// Releases the lock held, if any.
void ReleaseSlotLock();

// Whether this process holds the lock of the slot loaded last. False also
// when the lock was broken by another copy that took the slot over.
bool HoldsSlotLock();

// Whether the slot loaded last is shown read-only: its lock was asked for
// and not got.
bool SlotReadOnly();
