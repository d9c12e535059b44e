#pragma once
// What a load or a save of a person's files came to, for the window and the
// command line to say.

#include <string>
#include <vector>

// A file that was read although it is damaged, and what is wrong with it.
struct FileDamage {
    std::string path;
    std::string what;  // in Swedish: its length, or a year or month out of range
};

struct FileResult {
    enum Status {
        Loaded,     // the person's files were read (see `damaged`)
        NewPerson,  // the person has no file yet
        Saved,      // every file that needed it was written (perhaps none)
        Failed,
        // Nothing was written because a file changed on disk since it was
        // read or written last (`paths` names them); a save that overwrites
        // changes writes it.
        ChangedOnDisk,
        // Nothing was written because another copy of the program holds the
        // person (see SlotHolder).
        HeldElsewhere,
    };
    Status status = Failed;
    // What went wrong, naming the file and the operating system's reason.
    std::string reason;
    // The files concerned: the one that failed, or those changed on disk.
    std::vector<std::string> paths;
    // Files that were read although damaged.
    std::vector<FileDamage> damaged;
    // A save of several files cut off by a crash, found by a load: what
    // was done with it (finished or taken back, see saveintent.h), in
    // Swedish; empty when there was none.
    std::string note = {};

    bool ok() const { return status == Loaded || status == NewPerson || status == Saved; }
};
