#include "personstore.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>

#include "fileio.h"
#include "filenames.h"
#include "person.h"
#include "saveintent.h"

PersonStore::PersonStore(DataFolder folder, int slot)
    : slot_(slot),
      folder_(std::move(folder)),
      backups_(folder_),
      lock_(folder_, SlotFileName(slot)) {  // a bad slot stops here
    for (auto& kind : PersonFilesOf(slot)) {
        RecordFile file(folder_, kind->Name());
        files_.push_back(Entry{std::move(kind), std::move(file), {}, {}, false, false, false});
    }
}

PersonStore::~PersonStore() = default;

std::string PersonStore::DataFilePath() const {
    return files_.front().file.Path();
}

std::string PersonStore::SettingsFilePath() const {
    return folder_.FilePath(PersonSettingsFileName(slot_));
}

std::vector<std::string> PersonStore::FilePaths() const {
    std::vector<std::string> paths;
    for (const Entry& e : files_) paths.push_back(e.file.Path());
    return paths;
}

std::vector<std::string> PersonStore::FileNames() const {
    std::vector<std::string> names;
    for (const Entry& e : files_) names.push_back(e.file.Name());
    return names;
}

std::string PersonStore::FinishOrTakeBack(std::map<std::string, std::string>& standIns) {
    standIns.clear();
    const SaveIntent intent = ReadSaveIntent(folder_, slot_, FileNames());
    if (intent.state == SaveIntent::State::None) return {};
    const std::string record = folder_.FilePath(SaveIntentName(slot_));
    std::string files;
    for (const SaveIntentEntry& e : intent.entries)
        files += (files.empty() ? "" : ", ") + folder_.FilePath(e.target);
    if (!lock_.Held()) {
        // Another copy may be saving this very moment, or the person is
        // only read: nothing is changed, and a whole save is read as it
        // will be when finished.
        if (intent.state != SaveIntent::State::Whole) return {};
        for (const SaveIntentEntry& e : intent.entries) {
            struct stat st {};
            if (::lstat(folder_.FilePath(e.temporary).c_str(), &st) == 0)
                standIns[e.target] = e.temporary;
        }
        return "En sparning av person " + std::to_string(slot_) +
               " avbröts innan alla filer hade bytts ut (" + record +
               "). Personen läses som sparningen lämnar den (" + files +
               "); den slutförs när personen öppnas i fönstret.";
    }
    if (intent.state == SaveIntent::State::CutOff) {
        // No file was replaced before the record was whole: the temporary
        // files go, and the person is as before the save.
        for (const SaveIntentEntry& e : intent.entries)
            ::unlink(folder_.FilePath(e.temporary).c_str());
        RemoveSaveIntent(folder_, slot_);
        FlushFolder(folder_.Folder());
        return "En sparning av person " + std::to_string(slot_) +
               " avbröts innan någon fil hade bytts ut; den har tagits tillbaka, och personens "
               "filer är som före den.";
    }
    std::vector<std::string> kept;
    for (const SaveIntentEntry& e : intent.entries) {
        for (Entry& f : files_) {
            if (f.file.Name() != e.target) continue;
            std::string backedUp;
            const FileResult done = f.file.Finish(e.temporary, backups_, &backedUp);
            if (!done.ok()) {
                // What could not be put in place is read where it is; the
                // record stays for the next opening.
                for (const SaveIntentEntry& left : intent.entries) {
                    struct stat st {};
                    if (::lstat(folder_.FilePath(left.temporary).c_str(), &st) == 0)
                        standIns[left.target] = left.temporary;
                }
                return "En sparning av person " + std::to_string(slot_) +
                       " avbröts innan alla filer hade bytts ut, och den kunde inte slutföras: " +
                       done.reason + ". Personen läses som sparningen lämnar den (" + files + ").";
            }
            if (!backedUp.empty()) kept.push_back(f.file.Name());
        }
    }
    FlushFolder(folder_.Folder());
    RemoveSaveIntent(folder_, slot_);
    for (const std::string& name : kept) backups_.Prune(name);
    if (!kept.empty()) FlushFolder(folder_.BackupFolder());
    return "En sparning av person " + std::to_string(slot_) +
           " avbröts innan alla filer hade bytts ut; den har slutförts, och filerna (" + files +
           ") är nu de som sparades.";
}

FileResult PersonStore::Load(TPerson& person) {
    SetDefaults(person, slot_);
    PersonSettingsRead settings;
    settingsProblem_.clear();
    settingsFaults_.clear();
    // A save that stopped part-way is finished from its record on disk.
    for (Entry& e : files_) e.file.ForgetTemporary();
    pending_.clear();
    FileResult result{FileResult::NewPerson, {}, {}, {}};
    std::map<std::string, std::string> standIns;
    result.note = FinishOrTakeBack(standIns);
    unfinished_ = !standIns.empty();
    bool anyFile = false;
    bool failed = false;
    for (Entry& e : files_) {
        e.known.clear();
        e.exact = false;
        e.keepDamaged = false;
        e.unreadable = false;
        const auto standIn = standIns.find(e.file.Name());
        RecordFile::ReadOutcome read =
            e.file.Read(e.kind->Size(), standIn == standIns.end() ? nullptr : &standIn->second);
        if (read.result.status == FileResult::NewPerson) continue;
        const bool record = e.kind->HoldsRecord();
        if (read.result.status == FileResult::Failed) {
            e.unreadable = true;
            if (!record) {
                settingsProblem_ = UnreadableSettingsProblem(e.file.Path(), read.result.reason);
                settingsFaults_ = {UnreadableSettingsFault(read.result.reason)};
                continue;
            }
            if (!failed) {
                result.reason = read.result.reason;
                result.paths = read.result.paths;
            }
            failed = true;
            continue;
        }
        anyFile = anyFile || record;
        const std::string damage =
            e.kind->Take(person, settings, read.bytes, read.size, e.file.Path());
        if (!damage.empty()) {
            e.keepDamaged = true;
            if (record) {
                result.damaged.push_back({e.file.Path(), damage});
            } else {
                settingsProblem_ = damage;
                settingsFaults_ = settings.faults;
            }
        }
        e.exact = read.size == read.bytes.size();
        e.known = std::move(read.bytes);
    }
    // A person whose data file is missing takes its texts, rates and tax
    // percent from the first file that mirrors them.
    if (!files_.front().file.Existed()) {
        for (const Entry& e : files_) {
            if (e.file.Existed() && e.kind->TakeHead(person, e.known)) break;
        }
    }
    // The month shown last. The data file holds none after 2030: a damaged
    // one that says so shows no month until one is chosen. A continuation
    // file holding the month shown wins over the data file, and of two (a
    // save cut off between them) the later years win.
    if (person.Year > TYearMax && HasValidMonth(person)) person.Month = 0;
    for (const Entry& e : files_) {
        if (!e.file.Existed()) continue;
        if (const auto shown = e.kind->ShownMonth(e.known)) {
            person.Year = shown->year;
            person.Month = shown->month;
        }
    }
    settings_ = std::move(settings.settings);
    result.status = failed    ? FileResult::Failed
                    : anyFile ? FileResult::Loaded
                              : FileResult::NewPerson;
    return result;
}

SlotOpening PersonStore::Open(TPerson& person) {
    SlotOpening opening;
    opening.held = lock_.Take(false, &opening.holder);
    opening.loaded = Load(person);
    return opening;
}

bool PersonStore::SaveBlocked() const {
    return std::any_of(files_.begin(), files_.end(),
                       [](const Entry& e) { return e.unreadable && e.kind->HoldsRecord(); });
}

std::vector<std::string> PersonStore::ChangedOnDisk() const {
    std::vector<std::string> paths;
    for (const Entry& e : files_) {
        if (e.file.ChangedOnDisk()) paths.push_back(e.file.Path());
    }
    return paths;
}

FileResult PersonStore::Save(const TPerson& person, bool overwriteChanges) {
    return Save(person, settings_, overwriteChanges);
}

FileResult PersonStore::FinishPending() {
    if (pending_.empty()) return {FileResult::Saved, {}, {}, {}};
    std::vector<std::string> kept;
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        Entry& e = *pending_[i];
        std::string backedUp;
        const FileResult put = e.file.PutTemporaryInPlace(backups_, &backedUp);
        if (!put.ok()) {
            pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(i));
            return put;
        }
        if (!backedUp.empty()) kept.push_back(e.file.Name());
        // `made` still holds what the temporary file holds: nothing has
        // been composed since.
        std::swap(e.known, e.made);
        e.exact = true;
        if (!e.kind->HoldsRecord()) {
            settingsProblem_.clear();
            settingsFaults_.clear();
        }
    }
    pending_.clear();
    if (const int err = FlushFolder(folder_.Folder()); err != 0) {
        return {
            FileResult::Failed,
            "Mappen kunde inte skrivas till disken: " + folder_.Folder() + ": " + ErrnoText(err),
            {DataFilePath()},
            {}};
    }
    RemoveSaveIntent(folder_, slot_);
    for (const std::string& name : kept) backups_.Prune(name);
    if (!kept.empty()) FlushFolder(folder_.BackupFolder());
    return {FileResult::Saved, {}, {}, {}};
}

FileResult PersonStore::WriteTogether(std::vector<Entry*> writes) {
    // Every new file is written and flushed before any file is replaced.
    std::vector<SaveIntentEntry> intent;
    for (Entry* e : writes) {
        std::string temporary;
        const FileResult written = e->file.WriteTemporary(e->made, &temporary);
        if (!written.ok()) {
            for (Entry* made : writes) made->file.DropTemporary();
            return written;
        }
        intent.push_back({temporary, e->file.Name()});
    }
    // Then the record of them, so that a crash from here on finishes the
    // save at the next opening, and one before it leaves the old files.
    const FileResult recorded = WriteSaveIntent(folder_, slot_, intent);
    if (!recorded.ok()) {
        for (Entry* made : writes) made->file.DropTemporary();
        return recorded;
    }
    pending_ = std::move(writes);
    const FileResult put = FinishPending();
    if (!put.ok()) {
        FileResult r = put;
        r.reason +=
            ". Sparningen slutförs vid nästa försök att spara, eller när personen öppnas "
            "igen.";
        return r;
    }
    return put;
}

FileResult PersonStore::Save(const TPerson& person, const PersonSettings& settings,
                             bool overwriteChanges) {
    if (!pending_.empty()) {
        // A save of several files that stopped part-way: it is finished
        // before anything else is written.
        const FileResult finished = FinishPending();
        if (!finished.ok()) return finished;
    }
    if (unfinished_) {
        // One cut off by a crash that could not be finished when the person
        // was read: nothing is written beside it, or it would later be
        // finished over newer files.
        std::map<std::string, std::string> standIns;
        const std::string note = FinishOrTakeBack(standIns);
        if (!standIns.empty()) {
            return {FileResult::Failed,
                    note + " Inget sparas förrän den är slutförd.",
                    {folder_.FilePath(SaveIntentName(slot_))},
                    {}};
        }
        unfinished_ = false;
    }
    for (const Entry& e : files_) {
        // What a settings file that could not be read holds is unknown: it
        // stays as it is, and only settings changed since would be lost.
        if (e.unreadable && (e.kind->HoldsRecord() || settings != settings_)) {
            return {FileResult::Failed,
                    "Filen kunde inte läsas och skrivs därför inte över",
                    {e.file.Path()},
                    {}};
        }
    }
    if (ReadOnly()) {
        // A lock that could not be made is no other window's.
        const std::string why = LockProblem().empty()
                                    ? std::string("Personen hålls av ett annat fönster")
                                    : "Personen kunde inte låsas: " + LockProblem();
        return {FileResult::HeldElsewhere, why, {DataFilePath()}, {}};
    }

    // The files whose bytes change (their new bytes in `made`).
    struct Write {
        Entry* entry;
        bool holdsShownMonth;
    };
    std::vector<Write> writes;
    // The files changed elsewhere that an overwrite would write: those this
    // save changes and those it would give the person's own version again.
    std::vector<std::string> changedElsewhere;
    bool writesChanged = false;
    const HeldMonth shown{person.Year, person.Month};
    for (Entry& e : files_) {
        if (e.unreadable) continue;
        const bool exists = e.file.Existed();
        if (!e.kind->Compose(person, settings, exists ? &e.known : nullptr, e.made)) continue;
        const bool same = exists && e.exact && e.made == e.known;
        const bool changed = e.file.ChangedOnDisk();
        if (changed) changedElsewhere.push_back(e.file.Path());
        // With the user's word to overwrite, a file changed elsewhere gets
        // the person's own version even where the person did not change it.
        if (same && !(overwriteChanges && changed)) continue;
        writesChanged = writesChanged || changed;
        writes.push_back({&e, e.kind->ShownMonth(e.made) == shown});
    }
    if (writes.empty()) {
        settings_ = settings;
        return {FileResult::Saved, {}, {}, {}};
    }

    for (const Write& w : writes) {
        FileResult replaceable = w.entry->file.CheckReplaceable();
        if (!replaceable.ok()) return replaceable;
    }
    if (!overwriteChanges && writesChanged) {
        return {FileResult::ChangedOnDisk,
                "Filen har ändrats av ett annat program sedan den lästes in.",
                std::move(changedElsewhere),
                {}};
    }

    // The file that gains the month shown goes first: the files are put in
    // place in this order.
    std::stable_partition(writes.begin(), writes.end(),
                          [](const Write& w) { return w.holdsShownMonth; });
    for (Write& w : writes) {
        Entry& e = *w.entry;
        if (e.keepDamaged) {
            const FileResult kept = e.file.KeepDamagedOriginal();
            if (!kept.ok()) return kept;
            e.keepDamaged = false;
        }
    }
    if (writes.size() == 1) {
        Entry& e = *writes.front().entry;
        const FileResult written = e.file.Write(e.made, backups_);
        if (!written.ok()) return written;
        std::swap(e.known, e.made);
        e.exact = true;
        // The settings file written anew has the faults of the old no more.
        if (!e.kind->HoldsRecord()) {
            settingsProblem_.clear();
            settingsFaults_.clear();
        }
    } else {
        // More than one file: all or nothing across a crash.
        std::vector<Entry*> together;
        for (const Write& w : writes) together.push_back(w.entry);
        const FileResult written = WriteTogether(std::move(together));
        if (!written.ok()) return written;
    }
    settings_ = settings;
    return {FileResult::Saved, {}, {}, {}};
}

FileResult PersonStore::KeepUnsaved(const TPerson& person, const PersonSettings& settings,
                                    std::vector<std::string>* made) {
    made->clear();
    // Made aside: `made` of a file may hold a save's bytes still to be put
    // in place.
    FileBytes bytes;
    for (Entry& e : files_) {
        // Of a settings file that could not be read nothing is known: the
        // settings are kept when they were changed since.
        const bool unknown = e.unreadable && !e.kind->HoldsRecord();
        if (unknown && settings == settings_) continue;
        const bool exists = e.file.Existed() && !unknown;
        if (!e.kind->Compose(person, settings, exists ? &e.known : nullptr, bytes)) continue;
        if (exists && e.exact && bytes == e.known) continue;
        std::string path;
        const FileResult kept = backups_.KeepUnsaved(e.file.Name(), bytes, &path);
        if (!kept.ok()) return kept;
        made->push_back(path);
    }
    return {FileResult::Saved, {}, *made, {}};
}
