#include "personfile.h"

#include <algorithm>
#include <cstring>

#include "filenames.h"
#include "person.h"
#include "personsettings.h"
#include "saldek.h"

namespace {

std::uint32_t Number(const FileBytes& bytes, std::size_t offset) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | bytes[offset + static_cast<std::size_t>(i)];
    return value;
}

// The year and month at the head of a file; 0 and 0 for a file too short to
// have them.
HeldMonth HeadMonth(const FileBytes& bytes) {
    if (bytes.size() < 8) return {};
    return {Number(bytes, 0), Number(bytes, 4)};
}

bool IsDataFileMonth(HeldMonth m) {
    return m.year >= TYearMin && m.year <= TYearMax && m.month >= 1 && m.month <= 12;
}

std::string LengthDamage(std::size_t fileSize) {
    if (fileSize == SaldekSize) return {};
    return "filen är " + std::to_string(fileSize) + " byte lång i stället för " +
           std::to_string(SaldekSize);
}

void AddDamage(std::string& damage, const std::string& what) {
    if (what.empty()) return;
    if (!damage.empty()) damage += "; ";
    damage += what;
}

std::string Years(std::uint32_t first, std::uint32_t last) {
    return std::to_string(first) + "–" + std::to_string(last);
}

// Adds to `damage` what is wrong with a head's year and month, for a file
// whose years are first..last.
void AddMonthDamage(std::string& damage, std::uint32_t year, std::uint32_t month,
                    std::uint32_t first, std::uint32_t last) {
    if (year < first || year > last) {
        AddDamage(damage, "året " + std::to_string(year) + " ligger utanför " + Years(first, last));
    }
    if (month < 1 || month > 12) {
        AddDamage(damage, "månaden " + std::to_string(month) + " ligger utanför 1–12");
    }
}

// The data file: the record, the days of 2018..2030 and the person's truth.
class DataFile : public PersonFile {
public:
    explicit DataFile(int slot) : name_(SlotFileName(slot)) {}
    std::string Name() const override { return name_; }
    std::size_t Size() const override { return SaldekSize; }

    std::string Take(TPerson& person, PersonSettingsRead&, const FileBytes& bytes,
                     std::size_t fileSize, const std::string&) const override {
        // A short file overlays the leading bytes of the defaults, a longer
        // one gives its first 503240 bytes.
        OverlayBytes(person, bytes.data(), bytes.size());
        std::string damage = LengthDamage(fileSize);
        AddMonthDamage(damage, person.Year, person.Month, TYearMin, TYearMax);
        return damage;
    }

    std::optional<HeldMonth> ShownMonth(const FileBytes& bytes) const override {
        const HeldMonth held = HeadMonth(bytes);
        if (IsDataFileMonth(held)) return held;
        return std::nullopt;
    }

    bool TakeHead(TPerson&, const FileBytes&) const override { return false; }

    bool Compose(const TPerson& person, const PersonSettings&, const FileBytes* onDisk,
                 FileBytes& out) const override {
        const HeldMonth month = MonthToKeep(person, onDisk);
        out.resize(SaldekSize);
        RecordToBytes(person, out.data());
        HeadToBytes(person, month.year, month.month, out.data());
        return true;
    }

private:
    // The data file's Year and Month: the month shown when it is one of the
    // file's years. While a later month is shown, the month the file holds,
    // so that an older release (or another program) reading the file opens
    // on the last month of these years that was shown; December 2030 for a
    // file that holds none. While no month is shown (a damaged file, no month
    // chosen yet), the file keeps what it holds.
    static HeldMonth MonthToKeep(const TPerson& person, const FileBytes* onDisk) {
        const HeldMonth shown{person.Year, person.Month};
        if (IsDataFileMonth(shown)) return shown;
        if (HasValidMonth(person)) {
            if (onDisk && IsDataFileMonth(HeadMonth(*onDisk))) return HeadMonth(*onDisk);
            return {TYearMax, 12};
        }
        return onDisk && onDisk->size() >= 8 ? HeadMonth(*onDisk) : shown;
    }

    std::string name_;
};

// One continuation file: the days of 13 years after 2030.
class ContinuationFile : public PersonFile {
public:
    ContinuationFile(int slot, int block)
        : name_(ContinuationFileName(slot, block)),
          block_(block),
          first_(BlockFirstYear(block)),
          // The last block reaches past the supported years; a month there
          // is none the program shows.
          last_(std::min(BlockFirstYear(block) + ContinuationYears - 1, SupportedYearLast)) {}
    std::string Name() const override { return name_; }
    std::size_t Size() const override { return SaldekSize; }

    std::string Take(TPerson& person, PersonSettingsRead&, const FileBytes& bytes,
                     std::size_t fileSize, const std::string&) const override {
        auto& block = person.later[static_cast<std::size_t>(block_)];
        block = std::make_unique<TSaldek>();
        OverlayBytes(*block, bytes.data(), bytes.size());
        std::string damage = LengthDamage(fileSize);
        // The head holds 0 and 0, or the month shown, which lies in the
        // file's own years.
        const HeldMonth held = HeadMonth(bytes);
        if (held != HeldMonth{} && !InBlock(held)) {
            AddMonthDamage(damage, held.year, held.month, first_, last_);
        }
        return damage;
    }

    std::optional<HeldMonth> ShownMonth(const FileBytes& bytes) const override {
        const HeldMonth held = HeadMonth(bytes);
        if (InBlock(held)) return held;
        return std::nullopt;
    }

    bool TakeHead(TPerson& person, const FileBytes& bytes) const override {
        if (bytes.size() < SaldekHeadSize) return false;
        HeadFromBytes(person, bytes.data());
        return true;
    }

    bool Compose(const TPerson& person, const PersonSettings&, const FileBytes* onDisk,
                 FileBytes& out) const override {
        const HeldMonth shown{person.Year, person.Month};
        const bool showsHere = InBlock(shown);
        if (!onDisk && !showsHere && !BlockHasDays(person, block_)) return false;
        out.resize(SaldekSize);
        if (const auto& block = person.later[static_cast<std::size_t>(block_)]) {
            RecordToBytes(*block, out.data());
        } else {
            std::fill(out.begin(), out.end(), 0);
        }
        // The head mirrors the person's; the month only while it is shown.
        HeadToBytes(person, showsHere ? shown.year : 0, showsHere ? shown.month : 0, out.data());
        return true;
    }

private:
    bool InBlock(HeldMonth m) const {
        return m.year >= first_ && m.year <= last_ && m.month >= 1 && m.month <= 12;
    }

    std::string name_;
    int block_;
    std::uint32_t first_, last_;
};

// The settings file: JSON text, no part of the record.
class SettingsFile : public PersonFile {
public:
    explicit SettingsFile(int slot) : name_(PersonSettingsFileName(slot)) {}
    std::string Name() const override { return name_; }
    // One byte more than the largest file read, so that a longer one shows.
    std::size_t Size() const override { return PersonSettingsLargest + 1; }
    bool HoldsRecord() const override { return false; }

    std::string Take(TPerson&, PersonSettingsRead& settings, const FileBytes& bytes,
                     std::size_t fileSize, const std::string& path) const override {
        if (fileSize > PersonSettingsLargest) {
            const std::string why = "den är större än 1 MiB";
            settings.faults = {UnreadableSettingsFault(why)};
            settings.problem = UnreadableSettingsProblem(path, why);
            return settings.problem;
        }
        settings = ParsePersonSettings(Text(bytes), path);
        return settings.problem;
    }

    std::optional<HeldMonth> ShownMonth(const FileBytes&) const override { return std::nullopt; }
    bool TakeHead(TPerson&, const FileBytes&) const override { return false; }

    bool Compose(const TPerson&, const PersonSettings& settings, const FileBytes* onDisk,
                 FileBytes& out) const override {
        if (onDisk) {
            // Settings that mean what the file says keep the file's own
            // bytes: a hand-written file is not rewritten, and neither keys
            // this release does not know nor the parts of a damaged file
            // that could not be read are lost while nothing changes.
            if (onDisk->size() > PersonSettingsLargest) {
                if (settings == PersonSettings{}) return false;
            } else if (ParsePersonSettings(Text(*onDisk), name_).settings == settings) {
                out = *onDisk;
                return true;
            }
        } else if (settings == PersonSettings{}) {
            // A person who never chose anything has no settings file.
            return false;
        }
        // Keys this release does not know stay in the file.
        const std::string text = PersonSettingsBytes(
            settings,
            onDisk && onDisk->size() <= PersonSettingsLargest ? Text(*onDisk) : std::string_view());
        out.assign(text.begin(), text.end());
        return true;
    }

private:
    static std::string_view Text(const FileBytes& bytes) {
        return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
    }

    std::string name_;
};

}  // namespace

std::vector<std::unique_ptr<PersonFile>> PersonFilesOf(int slot) {
    std::vector<std::unique_ptr<PersonFile>> files;
    files.push_back(std::make_unique<DataFile>(slot));
    for (int k = 0; k < ContinuationBlocks; ++k) {
        files.push_back(std::make_unique<ContinuationFile>(slot, k));
    }
    files.push_back(std::make_unique<SettingsFile>(slot));
    return files;
}
