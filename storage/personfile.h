#pragma once
// The files a person has, as data: each says what it is called, how its
// bytes go into the person and how they are made from it. The person store
// reads, writes, locks, backs up and checks every one of them the same way,
// so another kind of file joins a person by joining this list.
//
// Today a person slot N has its data file saldek_lonN.dat (the record, with
// the days of 2018..2030) and a continuation file for each block of 13 later
// years, saldek_lonN_2031.dat, _2044, _2057, _2070, _2083 and _2096, each
// with exactly the data file's layout: a 292-byte head that mirrors the
// person's texts, rates and tax percent, then 13 x 12 months of 31 day
// records. The data file's head is the person's truth. A continuation file
// that is missing holds empty years.
//
// Beside them lies the person's settings file saldek_lonN.json (see
// personsettings.h), which holds what the record has no room for. It is no
// part of the record: a person with only that file is new, and one that
// cannot be read leaves the person on the default settings without stopping
// the save of the record's files.
//
// The month shown last: the data file's Year and Month hold a month of
// 2018..2030 only. While a month after 2030 is shown, the continuation file
// holding it has that month in its head; every other continuation file has
// 0 there, and the data file keeps the last month of its own years it held.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct TPerson;
struct PersonSettings;
struct PersonSettingsRead;

using FileBytes = std::vector<unsigned char>;

// A year and month as a file's head holds them.
struct HeldMonth {
    std::uint32_t year = 0;
    std::uint32_t month = 0;
    bool operator==(const HeldMonth&) const = default;
};

class PersonFile {
public:
    virtual ~PersonFile() = default;

    // The file's name in the data folder: saldek_lon3.dat.
    virtual std::string Name() const = 0;
    // The size of a sound file, or the most that is read of one; a longer
    // one is read only so far.
    virtual std::size_t Size() const = 0;
    // Whether the file holds part of the record. A person none of whose
    // record files exists is new; a record file that cannot be read stops
    // every save of the person, since defaults would be written over data.
    virtual bool HoldsRecord() const { return true; }
    // Lays the file's bytes (its first Size() bytes; `fileSize` is its whole
    // length) over the person and the settings (with their faults). Gives
    // what is wrong with the file, in Swedish, or nothing for a sound file:
    // for a record file what is wrong, for the settings file a whole message
    // naming it by `path`.
    virtual std::string Take(TPerson& person, PersonSettingsRead& settings, const FileBytes& bytes,
                             std::size_t fileSize, const std::string& path) const = 0;
    // The month shown last, when these bytes of the file say the person
    // was last shown on a month of it.
    virtual std::optional<HeldMonth> ShownMonth(const FileBytes& bytes) const = 0;
    // Takes the person's texts, rates and tax percent from the file, where
    // it holds them; for a person whose data file is missing. False when the
    // file has none.
    virtual bool TakeHead(TPerson& person, const FileBytes& bytes) const = 0;
    // Puts into `out` the bytes the file must hold for the person and the
    // settings as they stand; `onDisk` is what the file holds now, or null
    // when there is no file. False, leaving `out` as it is, when the file is
    // to stay as it is: the person needs no such file and there is none, or
    // what the file holds cannot be told and the person has not changed it.
    // `out` may be reused from an earlier call.
    virtual bool Compose(const TPerson& person, const PersonSettings& settings,
                         const FileBytes* onDisk, FileBytes& out) const = 0;
};

// The files of person slot n (0..9), the data file first, then the
// continuation files in the order of their years, the settings file last.
std::vector<std::unique_ptr<PersonFile>> PersonFilesOf(int slot);
