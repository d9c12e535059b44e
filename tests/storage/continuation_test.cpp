// The years after 2030: each block of 13 years in a continuation file beside
// the data file, laid out as the data file; the month shown last remembered
// in the file that holds it; and every rule of the data file (locks, the
// question before overwriting a change made elsewhere, backups, damaged
// files, links) for the continuation files as well.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "bytefiles.h"
#include "filenames.h"
#include "holder.h"
#include "outputfile.h"
#include "runprogram.h"
#include "storefolder.h"

namespace fs = std::filesystem;

namespace {

std::uint32_t NumberAt(const Bytes& bytes, std::size_t offset) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | bytes.at(offset + static_cast<std::size_t>(i));
    return value;
}

void PutNumber(Bytes& bytes, std::size_t offset, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i)
        bytes.at(offset + i) = static_cast<unsigned char>(value >> (8 * i));
}

// The day's place in its continuation file, worked out here as the file's
// layout states it: a 292-byte head, then month after month of 31 days of
// 104 bytes from the block's first year on.
std::size_t StatedOffset(std::uint32_t year, std::uint32_t month, std::uint32_t day) {
    const std::uint32_t first = 2031 + (year - 2031) / 13 * 13;
    return 292 + ((year - first) * 12 + (month - 1)) * 3224 + (day - 1) * 104;
}

// A data file of slot 0 with a name and the month given.
Bytes DataFileBytes(std::uint32_t year, std::uint32_t month, const std::string& name) {
    auto record = std::make_unique<TSaldek>();
    SetDefaults(*record, 0);
    record->Year = year;
    record->Month = month;
    SetShortText(record->personnamn, name);
    Bytes bytes(SaldekSize);
    RecordToBytes(*record, bytes.data());
    return bytes;
}

// A continuation file with the head given and empty days.
Bytes ContinuationBytes(std::uint32_t year, std::uint32_t month, const std::string& name) {
    Bytes bytes = DataFileBytes(year, month, name);
    std::fill(bytes.begin() + 292, bytes.end(), 0);
    return bytes;
}

class ContinuationTest : public StoreFolderTest {
protected:
    // The continuation file of slot 0 whose years begin with `firstYear`.
    fs::path Later(int firstYear) const {
        return folder / ("saldek_lon0_" + std::to_string(firstYear) + ".dat");
    }
    // The month a fresh copy of the program opens slot 0 on.
    std::pair<std::uint32_t, std::uint32_t> Reopened() {
        StoreDriver fresh(DataFolder::Locate(DataFolder::Use::ReadOnly));
        EXPECT_TRUE(fresh.Load(0).ok());
        return {fresh.person().Year, fresh.person().Month};
    }
};

TEST_F(ContinuationTest, DaysAfter2030LandAtTheirPlaceInTheFileOfTheirYears) {
    struct Case {
        std::uint32_t year, month, day;
        int fileYear;
    };
    const Case cases[] = {
        {2031, 1, 1, 2031},   {2031, 2, 30, 2031},  // a day February lacks is kept too
        {2043, 12, 31, 2031}, {2044, 1, 1, 2044},  {2070, 7, 15, 2070}, {2099, 12, 31, 2096},
    };
    ASSERT_EQ(driver.Load(0).status, FileResult::NewPerson);
    person.Year = 2026;
    person.Month = 12;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        DayRec(person, c.year, c.month, c.day).TimeFrom = 1000 + static_cast<std::uint32_t>(i);
    }
    ASSERT_TRUE(driver.Save().ok());

    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" +
                     std::to_string(c.day));
        const Bytes file = ReadAll(Later(c.fileYear));
        ASSERT_EQ(file.size(), SaldekSize);
        EXPECT_EQ(NumberAt(file, StatedOffset(c.year, c.month, c.day)), 1000 + i);
        EXPECT_EQ(ContinuationDayOffset(c.year, c.month, c.day),
                  StatedOffset(c.year, c.month, c.day));
    }
    // The years without days have no file; the data file keeps its layout,
    // its own years (all empty here) and a month of them.
    EXPECT_FALSE(fs::exists(Later(2057)));
    EXPECT_FALSE(fs::exists(Later(2083)));
    const Bytes data = ReadAll(Data());
    ASSERT_EQ(data.size(), SaldekSize);
    EXPECT_EQ(NumberAt(data, 0), 2026u);
    EXPECT_EQ(NumberAt(data, 4), 12u);
    EXPECT_TRUE(
        std::all_of(data.begin() + 292, data.end(), [](unsigned char b) { return b == 0; }));
    // The first file's day of 2031 is not the second file's day of 2044.
    EXPECT_EQ(NumberAt(ReadAll(Later(2031)), StatedOffset(2031, 1, 1)), 1000u);
    EXPECT_EQ(NumberAt(ReadAll(Later(2044)), StatedOffset(2044, 1, 1)), 1003u);

    // Read again, every day is where it was.
    StoreDriver fresh(DataFolder::Locate(DataFolder::Use::ReadOnly));
    ASSERT_EQ(fresh.Load(0).status, FileResult::Loaded);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(DayRec(fresh.person(), c.year, c.month, c.day).TimeFrom, 1000 + i) << c.year;
    }
}

TEST_F(ContinuationTest, PersonOpensOnTheMonthShownLastWhicheverFileHoldsIt) {
    struct Step {
        std::uint32_t year, month;
        std::uint32_t dataYear, dataMonth;  // the data file's head after the save
        // Continuation files and the month their heads hold after the save.
        std::vector<std::tuple<int, std::uint32_t, std::uint32_t>> later;
    };
    const Step steps[] = {
        {2025, 3, 2025, 3, {}},
        {2031, 5, 2025, 3, {{2031, 2031, 5}}},
        {2044, 2, 2025, 3, {{2031, 0, 0}, {2044, 2044, 2}}},
        {2099, 12, 2025, 3, {{2044, 0, 0}, {2096, 2099, 12}}},
        {2026, 1, 2026, 1, {{2031, 0, 0}, {2044, 0, 0}, {2096, 0, 0}}},
    };
    ASSERT_TRUE(driver.Load(0).ok());
    SetShortText(person.personnamn, "Åsa Öberg");
    person.timlon = 151.25;
    person.taxproc = 31;
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.year) + "-" + std::to_string(s.month));
        person.Year = s.year;
        person.Month = s.month;
        ASSERT_TRUE(driver.Save().ok());
        const Bytes data = ReadAll(Data());
        ASSERT_EQ(data.size(), SaldekSize);
        EXPECT_EQ(NumberAt(data, 0), s.dataYear);
        EXPECT_EQ(NumberAt(data, 4), s.dataMonth);
        EXPECT_LE(NumberAt(data, 0), 2030u);
        for (const auto& [fileYear, year, month] : s.later) {
            const Bytes file = ReadAll(Later(fileYear));
            ASSERT_EQ(file.size(), SaldekSize) << fileYear;
            EXPECT_EQ(NumberAt(file, 0), year) << fileYear;
            EXPECT_EQ(NumberAt(file, 4), month) << fileYear;
            // The head mirrors the person's texts, rates and tax percent.
            EXPECT_TRUE(std::equal(file.begin() + 8, file.begin() + 292, data.begin() + 8))
                << fileYear;
        }
        EXPECT_EQ(Reopened(), std::make_pair(s.year, s.month));
    }
}

TEST_F(ContinuationTest, MonthShownIsReadFromTheHeadsByTheDocumentedRule) {
    using Month = std::pair<std::uint32_t, std::uint32_t>;
    struct Case {
        const char* what;
        std::optional<Month> data, first, second;  // the data file, _2031 and _2044
        Month shown;
        bool damaged;
    };
    const Case cases[] = {
        {"the data file alone", Month{2025, 3}, {}, {}, {2025, 3}, false},
        {"a continuation file holds it", Month{2025, 3}, Month{2031, 5}, {}, {2031, 5}, false},
        {"a continuation file holds none", Month{2025, 3}, Month{0, 0}, {}, {2025, 3}, false},
        // A save cut off between the file that gains the month and the one
        // that loses it: the later years win.
        {"two hold one", Month{2025, 3}, Month{2031, 5}, Month{2044, 2}, {2044, 2}, false},
        {"a month outside the file's years", Month{2025, 3}, Month{2050, 5}, {}, {2025, 3}, true},
        {"a month that is no month", Month{2025, 3}, Month{2031, 13}, {}, {2025, 3}, true},
        // The data file never holds a year after 2030: such a file shows no
        // month until one is chosen, unless a continuation file has one.
        {"a later year in the data file", Month{2040, 5}, {}, {}, {2040, 0}, true},
        {"... and one in a continuation file", Month{2040, 5}, Month{2031, 5}, {}, {2031, 5}, true},
        {"no data file", {}, Month{2031, 5}, {}, {2031, 5}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& n : NamesIn(folder, "saldek_lon0")) fs::remove(folder / n);
        if (c.data) WriteAll(Data(), DataFileBytes(c.data->first, c.data->second, "Data"));
        if (c.first)
            WriteAll(Later(2031), ContinuationBytes(c.first->first, c.first->second, "Kopia"));
        if (c.second)
            WriteAll(Later(2044), ContinuationBytes(c.second->first, c.second->second, "Kopia"));
        const FileResult read = driver.Load(0);
        EXPECT_EQ(read.status, FileResult::Loaded);
        EXPECT_EQ(Month(person.Year, person.Month), c.shown);
        EXPECT_EQ(!read.damaged.empty(), c.damaged);
        // The data file's head is the person's truth; without it, a
        // continuation file's mirror stands in.
        EXPECT_EQ(ShortText(person.personnamn), c.data ? "Data" : "Kopia");
    }
}

// A data file written by today's program, with the years 2018..2030 only:
// it opens as it is, a save without an edit writes nothing, and a save of
// an edit changes the edited bytes alone and adds no other file.
TEST_F(ContinuationTest, DataFileOfTheYearsUpTo2030OpensAndSavesUnchangedButForTheEdit) {
    Bytes file(SaldekSize);
    std::mt19937 random(2026);
    for (auto& b : file) b = static_cast<unsigned char>(random());
    PutNumber(file, 0, 2024);
    PutNumber(file, 4, 6);
    WriteAll(Data(), file);
    struct stat before {};
    ASSERT_EQ(::stat(Data().c_str(), &before), 0);

    const FileResult read = driver.Load(0);
    ASSERT_EQ(read.status, FileResult::Loaded);
    EXPECT_TRUE(read.damaged.empty());
    EXPECT_EQ(person.Year, 2024u);
    EXPECT_EQ(person.Month, 6u);
    ASSERT_TRUE(driver.Save().ok());
    struct stat after {};
    ASSERT_EQ(::stat(Data().c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "an unchanged person was written";
    EXPECT_FALSE(fs::exists(folder / "backup"));

    DayRec(person, 2024, 6, 3).TimeFrom = 0x01020304;
    ASSERT_TRUE(driver.Save().ok());
    const Bytes saved = ReadAll(Data());
    ASSERT_EQ(saved.size(), SaldekSize);
    const std::size_t edited = DayRecOffset(2024, 6, 3);
    for (std::size_t i = 0; i < SaldekSize; ++i) {
        if (i >= edited && i < edited + 4) {
            EXPECT_EQ(saved[i], 4 - (i - edited)) << i;  // 0x01020304, little-endian
        } else if (saved[i] != file[i]) {
            ADD_FAILURE() << "byte " << i << " changed";
            break;
        }
    }
    EXPECT_TRUE(NamesIn(folder, "saldek_lon0_").empty());
}

TEST_F(ContinuationTest, MissingFileReadsAsEmptyYearsAndIsMadeOnlyForDays) {
    WriteAll(Data(), DataFileBytes(2025, 3, "Data"));
    ASSERT_TRUE(driver.Load(0).ok());
    const TPerson& read = person;
    EXPECT_EQ(DayRec(read, 2031, 1, 1).TimeFrom, 0u);
    EXPECT_EQ(DayRec(read, 2099, 12, 31).TimeFrom, 0u);
    EXPECT_FALSE(person.later[0]);
    // Looked at, not typed into: still no file.
    DayRec(person, 2040, 1, 1);
    ASSERT_TRUE(driver.Save().ok());
    EXPECT_FALSE(fs::exists(Later(2031)));
    DayRec(person, 2040, 1, 1).Break = 600;
    ASSERT_TRUE(driver.Save().ok());
    EXPECT_TRUE(fs::exists(Later(2031)));
}

TEST_F(ContinuationTest, EachFileKeepsTenVersionsOfItsOwn) {
    ASSERT_TRUE(driver.Load(0).ok());
    person.Year = 2025;
    person.Month = 3;
    std::vector<Bytes> replaced;
    for (std::uint32_t i = 0; i < 13; ++i) {
        if (fs::exists(Later(2031))) replaced.push_back(ReadAll(Later(2031)));
        DayRec(person, 2032, 4, 1).TimeFrom = 3600 + i;
        ASSERT_TRUE(driver.Save().ok());
    }
    const auto names = NamesIn(backups, "saldek_lon0_2031-");
    ASSERT_EQ(names.size(), 10u);
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_TRUE(ReadAll(backups / names[i]) == replaced[replaced.size() - 10 + i]) << names[i];
    }
    // The data file was written once, when it was made: nothing to keep.
    EXPECT_TRUE(NamesIn(backups, "saldek_lon0-").empty());
}

TEST_F(ContinuationTest, FileChangedElsewhereIsAskedAboutBeforeItIsOverwritten) {
    ASSERT_TRUE(driver.Load(0).ok());
    DayRec(person, 2031, 1, 2).TimeFrom = 3600;
    ASSERT_TRUE(driver.Save().ok());
    // Another copy saves a day of 2031.
    ASSERT_EQ(RunProgram({STORAGE_CHILD, "save", "0", "Annan", (root / "r").string(), "day",
                          "2031-01-02", "7200"}),
              0);
    const Bytes theirs = ReadAll(Later(2031));
    DayRec(person, 2031, 1, 3).TimeFrom = 3600;
    const FileResult asked = driver.Save();
    EXPECT_EQ(asked.status, FileResult::ChangedOnDisk);
    EXPECT_NE(std::find(asked.paths.begin(), asked.paths.end(), Later(2031).string()),
              asked.paths.end());
    EXPECT_TRUE(ReadAll(Later(2031)) == theirs);
    // Overwriting is a choice.
    ASSERT_TRUE(driver.Save(true).ok());
    EXPECT_EQ(NumberAt(ReadAll(Later(2031)), StatedOffset(2031, 1, 2)), 3600u);
}

TEST_F(ContinuationTest, PersonHeldElsewhereWritesNoContinuationFile) {
    Holder other(0);
    ASSERT_EQ(other.Line(), "held");
    const SlotOpening opened = driver.Open(0);
    EXPECT_FALSE(opened.held);
    DayRec(person, 2031, 1, 2).TimeFrom = 3600;
    EXPECT_EQ(driver.Save(true).status, FileResult::HeldElsewhere);
    EXPECT_FALSE(fs::exists(Later(2031)));
    EXPECT_FALSE(fs::exists(folder / "saldek_lon0_2031.dat.lock")) << "one lock covers every file";
}

TEST_F(ContinuationTest, LinkOrFolderInPlaceOfAContinuationFileBlocksEverySave) {
    const fs::path target = root / "bashrc";
    WriteAll(target, Bytes{'a', 'l', 'i', 'a', 's', '\n'});
    WriteAll(Data(), DataFileBytes(2025, 3, "Data"));
    const Bytes data = ReadAll(Data());
    struct Case {
        const char* what;
        void (*make)(const fs::path& at, const fs::path& target);
    } const cases[] = {
        {"link", [](const fs::path& at, const fs::path& to) { fs::create_symlink(to, at); }},
        {"folder", [](const fs::path& at, const fs::path&) { fs::create_directory(at); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(Later(2044));
        c.make(Later(2044), target);
        const FileResult read = driver.Load(0);
        EXPECT_EQ(read.status, FileResult::Failed);
        ASSERT_FALSE(read.paths.empty());
        EXPECT_EQ(read.paths.front(), Later(2044).string());
        EXPECT_EQ(ShortText(person.personnamn), "Data");  // the rest is read
        EXPECT_TRUE(driver.store().SaveBlocked());
        SetShortText(person.personnamn, "Ny");
        DayRec(person, 2045, 1, 1).TimeFrom = 60;
        EXPECT_FALSE(driver.Save(true).ok());
        EXPECT_TRUE(ReadAll(Data()) == data);
        EXPECT_EQ(ReadAll(target), (Bytes{'a', 'l', 'i', 'a', 's', '\n'}));
    }
}

TEST_F(ContinuationTest, DamagedContinuationFileIsSaidAndKeptBeforeItIsFirstWritten) {
    WriteAll(Data(), DataFileBytes(2025, 3, "Data"));
    const Bytes whole = ContinuationBytes(0, 0, "Data");
    const Bytes headOnly(whole.begin(), whole.begin() + 292);
    WriteAll(Later(2031), headOnly);
    const FileResult read = driver.Load(0);
    EXPECT_EQ(read.status, FileResult::Loaded);
    ASSERT_EQ(read.damaged.size(), 1u);
    EXPECT_EQ(read.damaged[0].path, Later(2031).string());
    EXPECT_NE(read.damaged[0].what.find("292 byte"), std::string::npos) << read.damaged[0].what;
    EXPECT_TRUE(NamesIn(folder, "saldek_lon0_2031-skadad-").empty());

    DayRec(person, 2031, 1, 2).TimeFrom = 3600;
    ASSERT_TRUE(driver.Save().ok());
    const auto kept = NamesIn(folder, "saldek_lon0_2031-skadad-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(ReadAll(folder / kept[0]) == headOnly);
    EXPECT_EQ(fs::file_size(Later(2031)), SaldekSize);
    EXPECT_TRUE(NamesIn(folder, "saldek_lon0-skadad-").empty()) << "the data file is sound";
}

// An export never takes the place of a continuation file, whether named
// directly, through a link, through ".." or by a second name.
TEST_F(ContinuationTest, ExportsAreNotWrittenOverContinuationFiles) {
    ASSERT_TRUE(driver.Load(0).ok());
    DayRec(person, 2031, 1, 2).TimeFrom = 3600;
    ASSERT_TRUE(driver.Save().ok());
    const Bytes saved = ReadAll(Later(2031));
    const fs::path outside = root / "ute";
    fs::create_directories(outside);
    fs::create_symlink(Later(2031), outside / "link.csv");
    fs::create_hard_link(Later(2031), outside / "hard.csv");
    fs::create_symlink(folder, outside / "folder");
    const fs::path cases[] = {
        Later(2031),
        Later(2057),  // not made yet
        outside / "link.csv",
        outside / "hard.csv",
        outside / "folder" / "saldek_lon0_2031.dat",
        outside / ".." / "share" / "bolvenda64" / "saldek_lon0_2031.dat",
    };
    for (const fs::path& path : cases) {
        EXPECT_FALSE(OutputRefusal(driver.folder(), path.string()).empty()) << path;
        EXPECT_FALSE(WriteOutputFile(driver.folder(), path.string(), "x;y\r\n").ok()) << path;
    }
    EXPECT_TRUE(ReadAll(Later(2031)) == saved);
    EXPECT_FALSE(fs::exists(Later(2057)));
    EXPECT_TRUE(OutputRefusal(driver.folder(), (outside / "timmar.csv").string()).empty());
}

}  // namespace
