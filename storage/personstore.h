#pragma once
// One person's files: the data file, its continuation files and the
// settings file (see personfile.h), the lock that covers them, their kept
// versions in backup/ and what each file was when it was read or written
// last. The settings travel beside the record: a load reads them into the
// store (Settings()), a save writes the ones it is given.
//
// A save writes only the files whose bytes differ from what they hold, each
// atomically and durably (recordfile.h); a person saved unchanged is not
// written at all. A save of more than one file is all or nothing across a
// crash (saveintent.h): every new file is written first, then a record of
// them, then each is put in place. A load that finds such a save cut off
// finishes it (or takes it back, when its record was cut off too) where
// this store holds the person's lock, and otherwise reads the person as the
// save leaves it; FileResult::note says which.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backups.h"
#include "datafolder.h"
#include "fileresult.h"
#include "personfile.h"
#include "personsettings.h"
#include "recordfile.h"
#include "slotlock.h"

struct TPerson;

// What opening a person found: whether this process now holds the person's
// lock (when not, `holder` says who does, or why the lock could not be
// made), and how the person's files were read.
struct SlotOpening {
    bool held = false;
    SlotHolder holder;
    FileResult loaded;
};

class PersonStore {
public:
    // The store of person slot n (0..9) in the folder; throws
    // std::out_of_range for another slot. Nothing is read, locked or made.
    PersonStore(DataFolder folder, int slot);
    // Releases the lock, if held.
    ~PersonStore();
    PersonStore(const PersonStore&) = delete;
    PersonStore& operator=(const PersonStore&) = delete;

    int Slot() const { return slot_; }
    const DataFolder& Folder() const { return folder_; }
    // The person's data file, and every file the person can have (the data
    // file first).
    std::string DataFilePath() const;
    std::vector<std::string> FilePaths() const;
    // The person's settings file.
    std::string SettingsFilePath() const;

    // Resets the person to the defaults of the slot and lays every file of
    // it over them; the month shown last is the one the files say. A person
    // without any file is new, not a failure. A file that exists but cannot
    // be read, or is a symbolic link, is reported, and saves are refused
    // until the person is read again, so defaults never replace data on
    // disk. The settings file is read into Settings(); what is wrong with it
    // is not the record's failure but SettingsProblem(). Takes no lock and
    // writes nothing.
    FileResult Load(TPerson& person);

    // Opens the person the way the window does: takes the lock, never taking
    // it over, then Load.
    SlotOpening Open(TPerson& person);

    // The person's settings as read or written last: the defaults when the
    // file is missing or could not be read, what could be read of a damaged
    // one.
    const PersonSettings& Settings() const { return settings_; }
    // What is wrong with the settings file as read last (damaged, or could
    // not be read), in Swedish and naming it; empty when it is sound or
    // missing. The record's files are read and saved all the same; a
    // damaged file's original is kept before the first write over it, and
    // one that could not be read is never written.
    const std::string& SettingsProblem() const { return settingsProblem_; }
    // The same, one fault each, with the months each leaves in doubt.
    const std::vector<SettingsFault>& SettingsFaults() const { return settingsFaults_; }

    // Writes the files whose bytes differ from what they hold, for the
    // person and the settings given. Gives ChangedOnDisk, writing nothing,
    // when one of them is no longer what was read or written last (`paths`
    // names every file that an overwrite would write over another program's
    // change), unless `overwriteChanges` (which also writes the person's own
    // version of a file changed elsewhere); HeldElsewhere when the lock was
    // asked for and is not held. The first write over a damaged file keeps
    // the original beside it first. A settings file is made only for
    // settings other than the defaults. Settings that differ from those of a
    // settings file that could not be read fail the save, writing nothing.
    FileResult Save(const TPerson& person, const PersonSettings& settings,
                    bool overwriteChanges = false);
    // The same with the settings as they are (Settings()).
    FileResult Save(const TPerson& person, bool overwriteChanges = false);

    // Whether the last load failed for a file of the record, so that saving
    // would overwrite data that could not be read.
    bool SaveBlocked() const;

    // The files that differ on disk from what was read or written last.
    std::vector<std::string> ChangedOnDisk() const;

    // The lock: see SlotLock.
    bool TakeLock(bool force, SlotHolder* holder = nullptr) { return lock_.Take(force, holder); }
    void ReleaseLock() { lock_.Release(); }
    bool HoldsLock() const { return lock_.Held(); }
    // Whether the person is shown read-only: its lock was asked for and is
    // not held.
    bool ReadOnly() const { return lock_.Asked() && !lock_.Held(); }
    // Why the lock could not be made at all, with the system's reason; empty
    // when it is held, or held by another copy.
    const std::string& LockProblem() const { return lock_.Problem(); }

    // Keeps the person's data and settings that differ from the files (what
    // a save would write) as copies in backup/, one for each file it
    // concerns, named after the file with "osparat" and the moment in UTC:
    // backup/saldek_lon3-osparat-20261213T130512Z.dat, in the file's own
    // layout. Done before the person is read again over unsaved changes,
    // so that they are not lost. `made` gets the copies' paths; none when
    // nothing differs.
    FileResult KeepUnsaved(const TPerson& person, const PersonSettings& settings,
                           std::vector<std::string>* made);

private:
    struct Entry;
    // The names of the person's files, in the order of `files_`.
    std::vector<std::string> FileNames() const;
    // A save of several files that a crash cut off: finished or taken back
    // when the lock is held, else (or where finishing fails) `standIns`
    // gets, per file, the temporary file to read in its place. What was
    // done, for FileResult::note; empty when there was no such save.
    std::string FinishOrTakeBack(std::map<std::string, std::string>& standIns);
    // Writes the files' `made` bytes all or nothing across a crash.
    FileResult WriteTogether(std::vector<Entry*> writes);
    // Puts in place the new files of a save that stopped part-way (a
    // rename failed) and removes its record.
    FileResult FinishPending();

    struct Entry {
        std::unique_ptr<PersonFile> kind;
        RecordFile file;
        // The file's bytes as read or written last; meaningful when it exists.
        FileBytes known;
        // The bytes a save makes for the file, kept between saves so that
        // each save does not take half a megabyte of fresh memory per file.
        FileBytes made;
        // Whether `known` is the whole file (a longer or damaged read is not).
        bool exact = false;
        // Damaged when read and not written since: kept before it is.
        bool keepDamaged = false;
        // Could not be read: never written.
        bool unreadable = false;
    };

    int slot_;
    DataFolder folder_;
    Backups backups_;
    SlotLock lock_;
    std::vector<Entry> files_;
    PersonSettings settings_;
    std::string settingsProblem_;
    std::vector<SettingsFault> settingsFaults_;
    // The files of a save of several that stopped before all were put in
    // place, their new bytes in `made` and their temporary files made.
    std::vector<Entry*> pending_;
    // A save cut off by a crash was found and is not finished (the lock is
    // not held, or finishing failed): saves are refused until it is.
    bool unfinished_ = false;
};
