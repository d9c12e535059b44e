#pragma once
// One file of a person in the data folder, read whole and written whole.
//
// A write is atomic and durable: the bytes go to a temporary file beside the
// target, which is written, flushed (fdatasync) and closed; the version it
// replaces is kept in backup/; the temporary file is renamed over the target
// and the folder is flushed. Any failure leaves the previous file as it was
// and says which file failed and why. A file that is a symbolic link, or no
// ordinary file, is neither read nor written.
//
// The file remembers what it was (size, modification time to the
// nanosecond, inode) when it was read or written last, so that a change made
// by another program is noticed before it is overwritten.

#include <sys/types.h>

#include <ctime>
#include <string>
#include <vector>

#include "datafolder.h"
#include "fileresult.h"

class Backups;

class RecordFile {
public:
    RecordFile(DataFolder folder, std::string name);

    const std::string& Name() const { return name_; }
    std::string Path() const { return folder_.FilePath(name_); }

    // What a read found.
    struct ReadOutcome {
        // Loaded (the bytes are in `bytes`), NewPerson (there is no file) or
        // Failed (reason says why; a link or no ordinary file counts).
        FileResult result;
        // The file's first bytes, at most the limit given.
        std::vector<unsigned char> bytes;
        // The file's whole size.
        std::size_t size = 0;
    };
    // Reads the file's first `limit` bytes and remembers what the file is.
    // With `stand-in`, the file of that name in the folder is read in its
    // place (a new file of a save cut off, not yet put in place).
    ReadOutcome Read(std::size_t limit, const std::string* standIn = nullptr);

    // Whether the file on disk differs from what was read or written last
    // (size, modification time, inode), or has appeared or gone since.
    bool ChangedOnDisk() const;
    // Whether the file existed when it was read or written last.
    bool Existed() const { return stamp_.exists; }

    // A failure when the file may not be replaced: a symbolic link, or no
    // ordinary file. Saved otherwise.
    FileResult CheckReplaceable() const;

    // Writes bytes over the file, atomically and durably, keeping the
    // version it replaces with `backups`.
    FileResult Write(const std::vector<unsigned char>& bytes, const Backups& backups);

    // A write in two halves, for a save of several files. The first: the
    // bytes in a new temporary file beside the file (its name to
    // `temporary`), written, flushed and closed, for the user alone.
    FileResult WriteTemporary(const std::vector<unsigned char>& bytes, std::string* temporary);
    // The second: keeps the version the file replaces with `backups` and
    // renames the temporary file made last over it. The folder is not
    // flushed; `backedUp` gets the kept version's path, or is emptied.
    FileResult PutTemporaryInPlace(const Backups& backups, std::string* backedUp);
    // Removes the temporary file made last, when it was not put in place.
    void DropTemporary();
    // Forgets the temporary file made last, leaving it where it is: a
    // record of the save names it.
    void ForgetTemporary() { temporary_.clear(); }
    // Puts the temporary file `temporaryName` left by a save that was cut
    // off in the file's place, keeping the version it replaces. The folder
    // is not flushed. Nothing when the temporary file is gone (put in place
    // before the cut).
    FileResult Finish(const std::string& temporaryName, const Backups& backups,
                      std::string* backedUp);

    // Keeps the file as it is, byte for byte, beside it under a name that
    // says it is damaged and when, with the file's own extension:
    // saldek_lon3-skadad-20261213-130102.dat.
    // An existing copy is never overwritten. Nothing when the file is gone.
    FileResult KeepDamagedOriginal() const;

    // Name of the kept copy of a damaged file `fileName`, made at the given
    // local time: saldek_lon3-skadad-20261213-130102.dat.
    static std::string DamagedCopyName(const std::string& fileName, long long secondsSinceEpoch);

private:
    struct Stamp {
        bool exists = false;
        off_t size = 0;
        dev_t device = 0;
        ino_t inode = 0;
        timespec modified{};
    };
    static Stamp StampOf(const struct stat& st);
    static bool Same(const Stamp& a, const Stamp& b);
    Stamp Now() const;

    DataFolder folder_;
    std::string name_;
    Stamp stamp_;
    // The temporary file made last and what it was when written; empty
    // when there is none.
    std::string temporary_;
    Stamp temporaryStamp_;
};
