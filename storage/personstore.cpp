#include "personstore.h"

#include <algorithm>
#include <optional>

#include "filenames.h"
#include "person.h"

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

FileResult PersonStore::Load(TPerson& person) {
    SetDefaults(person, slot_);
    PersonSettingsRead settings;
    settingsProblem_.clear();
    settingsFaults_.clear();
    FileResult result{FileResult::NewPerson, {}, {}, {}};
    bool anyFile = false;
    bool failed = false;
    for (Entry& e : files_) {
        e.known.clear();
        e.exact = false;
        e.keepDamaged = false;
        e.unreadable = false;
        RecordFile::ReadOutcome read = e.file.Read(e.kind->Size());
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

FileResult PersonStore::Save(const TPerson& person, const PersonSettings& settings,
                             bool overwriteChanges) {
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

    // The file that gains the month shown goes first, so that a crash
    // before the others are written opens the person on the month shown
    // before (whose file has not lost it) or after (whose file is whole).
    std::stable_partition(writes.begin(), writes.end(),
                          [](const Write& w) { return w.holdsShownMonth; });
    for (Write& w : writes) {
        Entry& e = *w.entry;
        if (e.keepDamaged) {
            const FileResult kept = e.file.KeepDamagedOriginal();
            if (!kept.ok()) return kept;
            e.keepDamaged = false;
        }
        const FileResult written = e.file.Write(e.made, backups_);
        if (!written.ok()) return written;
        std::swap(e.known, e.made);
        e.exact = true;
    }
    settings_ = settings;
    return {FileResult::Saved, {}, {}, {}};
}

FileResult PersonStore::KeepUnsaved(const TPerson& person, const PersonSettings& settings,
                                    std::vector<std::string>* made) {
    made->clear();
    for (Entry& e : files_) {
        // Of a settings file that could not be read nothing is known: the
        // settings are kept when they were changed since.
        const bool unknown = e.unreadable && !e.kind->HoldsRecord();
        if (unknown && settings == settings_) continue;
        const bool exists = e.file.Existed() && !unknown;
        if (!e.kind->Compose(person, settings, exists ? &e.known : nullptr, e.made)) continue;
        if (exists && e.exact && e.made == e.known) continue;
        std::string path;
        const FileResult kept = backups_.KeepUnsaved(e.file.Name(), e.made, &path);
        if (!kept.ok()) return kept;
        made->push_back(path);
    }
    return {FileResult::Saved, {}, *made, {}};
}
