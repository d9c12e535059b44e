#pragma once
// A save that replaces more than one file of a person is all or nothing
// across a crash. Every new file is written to its temporary file and
// flushed first; then a record of the save, saldek_lonN.dat.intent, names
// each temporary file and the file it replaces, and is flushed with its
// folder; only then are the temporary files renamed over their files, and
// the record is removed last. A record that is there on the next opening
// tells a save cut off part-way: a whole record (it ends in "klar") means
// every new file was written, and the renames left are done ("finished");
// a record cut off itself means no file was replaced yet, and its
// temporary files are removed ("taken back"). Either way the person's
// files are all of one save.
//
// The record is text:
//   saldeklon: sparning av flera filer 1
//   saldek_lon3.dat.tmp-Ab12Cd saldek_lon3.dat
//   saldek_lon3.json.tmp-Xy34Ef saldek_lon3.json
//   klar
// A line naming anything but one of the person's files and a temporary
// file of it makes the record no whole one: nothing else is ever renamed.

#include <string>
#include <vector>

#include "datafolder.h"
#include "fileresult.h"

// One file of a save: its temporary file and the file it replaces, both
// names in the data folder.
struct SaveIntentEntry {
    std::string temporary;
    std::string target;
    bool operator==(const SaveIntentEntry&) const = default;
};

struct SaveIntent {
    enum class State {
        None,    // no record: no save was cut off
        Whole,   // every new file was written: finish it
        CutOff,  // the record itself was cut off, or is no record: take it back
    };
    State state = State::None;
    // For Whole, every file of the save; for CutOff, the temporary files
    // that can be told (their names are sound).
    std::vector<SaveIntentEntry> entries;
};

// The record's name for person slot n: saldek_lon3.dat.intent.
std::string SaveIntentName(int slot);

// Writes the record, flushed with its folder.
FileResult WriteSaveIntent(const DataFolder& folder, int slot,
                           const std::vector<SaveIntentEntry>& entries);

// The record of slot n, if any; `targets` are the names of the person's
// files, the only ones a record may name.
SaveIntent ReadSaveIntent(const DataFolder& folder, int slot,
                          const std::vector<std::string>& targets);

// Removes the record; 0 or the errno of the failure (none when it is gone).
int RemoveSaveIntent(const DataFolder& folder, int slot);

// The temporary files that the whole records in the folder name: a save
// cut off whose new files are still to be put in place.
std::vector<std::string> TemporariesOfWholeSaves(const DataFolder& folder);
