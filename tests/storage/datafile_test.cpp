#include "filenames.h"
#include "personfixture.h"

#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <QDir>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "bytefiles.h"
#include "saldek.h"

namespace fs = std::filesystem;

namespace {

Bytes RandomBytes(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    Bytes bytes(size);
    for (auto& b : bytes) b = static_cast<unsigned char>(random());
    return bytes;
}

Bytes ImageOf(const TSaldek& record) {
    Bytes bytes(SaldekSize);
    RecordToBytes(record, bytes.data());
    return bytes;
}

// Sets or clears the immutable attribute, which even root cannot write
// through; false where the file system or the process cannot do it.
bool SetImmutable(const fs::path& path, bool on) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

// Every test gets its own per-user data folder, one level that does not
// exist yet, so the program has to create the way down to its sub-folder.
class DataFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(temp.isValid());
        if (const char* old = std::getenv("XDG_DATA_HOME")) savedXdg = old;
        appData = fs::path(temp.path().toStdString()) / "share";
        ::setenv("XDG_DATA_HOME", appData.c_str(), 1);
        driver.UseFolder(DataFolder::Locate(DataFolder::Use::Window));
        folder = appData / "bolvenda64";
    }

    void TearDown() override {
        for (const auto& path : immutable) SetImmutable(path, false);
        if (savedXdg) {
            ::setenv("XDG_DATA_HOME", savedXdg->c_str(), 1);
        } else {
            ::unsetenv("XDG_DATA_HOME");
        }
    }

    fs::path Slot(int n) const { return folder / SlotFileName(n); }
    FileResult ReadSaldekFile(int n) { return driver.Load(n); }
    FileResult WriteSaldekFile(bool overwrite = false) { return driver.Save(overwrite); }
    bool SaveBlocked() { return driver.store().SaveBlocked(); }
    std::string SaveTarget() { return driver.store().DataFilePath(); }
    Bytes CurrentImage() { return ImageOf(Saldek); }

    // Makes path unwritable even for root; false if only its mode could be
    // changed, which root writes through.
    bool MakeUnwritable(const fs::path& path) {
        fs::permissions(path,
                        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        if (::access(path.c_str(), W_OK) != 0) return true;
        if (!SetImmutable(path, true)) return false;
        immutable.push_back(path);
        return true;
    }

    QTemporaryDir temp;
    std::optional<std::string> savedXdg;
    fs::path appData;
    fs::path folder;
    std::vector<fs::path> immutable;
    StoreDriver driver{DataFolder(std::string())};
    TPerson& Saldek = driver.person();
};

TEST_F(DataFileTest, NewSlotHasTheDefaultsAndItsFirstSaveCreatesAFullFile) {
    EXPECT_EQ(driver.folder().Path(), folder.string() + "/");
    const FileResult read = ReadSaldekFile(3);
    EXPECT_EQ(read.status, FileResult::NewPerson);
    EXPECT_TRUE(read.ok());
    EXPECT_EQ(SaveTarget(), (folder / "saldek_lon3.dat").string());
    EXPECT_FALSE(SaveBlocked());
    EXPECT_EQ(Saldek.Year, 2018u);
    EXPECT_EQ(Saldek.Month, 9u);
    EXPECT_EQ(Saldek.timlon, 135.23);
    EXPECT_EQ(Saldek.obvardlon, 19.4);
    EXPECT_EQ(Saldek.obnattlon, 39.5);
    EXPECT_EQ(Saldek.obhelglon, 48.3);
    EXPECT_EQ(Saldek.obstorhelglon, 124.24);
    EXPECT_EQ(ShortText(Saldek.personnamn), "");
    EXPECT_EQ(Saldek.taxproc, 30);
    const Bytes image = CurrentImage();
    EXPECT_TRUE(Bytes(image.begin() + 292, image.end()) == Bytes(SaldekSize - 292, 0));
    EXPECT_FALSE(fs::exists(Slot(3)));

    const FileResult saved = WriteSaldekFile();
    EXPECT_EQ(saved.status, FileResult::Saved) << saved.reason;
    EXPECT_EQ(fs::file_size(Slot(3)), 503240u);
    EXPECT_TRUE(ReadAll(Slot(3)) == image);
}

TEST_F(DataFileTest, FolderIsTheUsersAloneAndNewFilesToo) {
    const mode_t oldMask = ::umask(022);  // the usual mask, which lets all users read
    fs::remove_all(appData);
    driver.UseFolder(DataFolder::Locate(DataFolder::Use::Window));
    ASSERT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(Mode(folder), 0700u);
    EXPECT_EQ(Mode(appData), 0700u);  // created on the user's behalf as well

    ReadSaldekFile(1);
    ASSERT_TRUE(WriteSaldekFile().ok());
    EXPECT_EQ(Mode(Slot(1)), 0600u);

    // A save replaces the file with one for the user alone, whatever the
    // old one allowed.
    fs::permissions(Slot(1),
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    Saldek.taxproc = 31;
    ASSERT_TRUE(WriteSaldekFile().ok());
    EXPECT_EQ(Mode(Slot(1)), 0600u);
    ::umask(oldMask);
}

TEST_F(DataFileTest, SecondStartFindsTheSameFolderAndItsData) {
    ReadSaldekFile(0);
    SetShortText(Saldek.personnamn, "Åsa Öberg");
    Saldek.Year = 2024;
    Saldek.Month = 2;
    ASSERT_TRUE(WriteSaldekFile().ok());
    const std::string firstPath = driver.folder().Path();

    // A new run: a new store on the folder found again, and a person that
    // holds nothing.
    std::memset(static_cast<TSaldek*>(&Saldek), 0, sizeof(TSaldek));
    driver.UseFolder(DataFolder::Locate(DataFolder::Use::Window));
    EXPECT_EQ(driver.folder().Path(), firstPath);
    EXPECT_EQ(ReadSaldekFile(0).status, FileResult::Loaded);
    EXPECT_EQ(ShortText(Saldek.personnamn), "Åsa Öberg");
    EXPECT_EQ(Saldek.Year, 2024u);
    EXPECT_EQ(Saldek.Month, 2u);
}

TEST_F(DataFileTest, DataFolderThatCannotBeMadeFallsBackToTheUsersDataFolder) {
    fs::remove_all(appData);
    fs::create_directories(appData);
    WriteAll(appData / "bolvenda64", {'x'});  // a file where the folder should be
    EXPECT_EQ(DataFolder::Locate(DataFolder::Use::Window).Path(), appData.string() + "/");
}

TEST_F(DataFileTest, FullRoundTripKeepsEveryByte) {
    // Random bytes stand for a well-used file: fill bytes, text remnants and
    // damaged length bytes included.
    Bytes file = RandomBytes(SaldekSize, 7);
    const std::size_t dec31 = 503132;
    const std::size_t feb30 = DayRecOffset(2019, 2, 30);
    const unsigned char from[] = {0x00, 0xE1, 0x00, 0x00};  // 57600 s, 16:00
    std::copy(std::begin(from), std::end(from), file.begin() + dec31);
    const unsigned char to[] = {0x80, 0x51, 0x01, 0x00};  // 86400 s, 24:00
    std::copy(std::begin(to), std::end(to), file.begin() + feb30 + 4);
    WriteAll(Slot(6), file);

    ASSERT_EQ(ReadSaldekFile(6).status, FileResult::Loaded);
    EXPECT_TRUE(CurrentImage() == file);
    EXPECT_EQ(DayRec(Saldek, 2030, 12, 31).TimeFrom, 57600u);
    EXPECT_EQ(DayRec(Saldek, 2019, 2, 30).TimeTo, 86400u);

    // The file gone, the bytes can only come from the record.
    fs::remove(Slot(6));
    ASSERT_TRUE(WriteSaldekFile(true).ok());
    EXPECT_TRUE(ReadAll(Slot(6)) == file);
}

TEST_F(DataFileTest, ShortFileSetsTheHeaderAndLeavesTheDaysEmpty) {
    ReadSaldekFile(2);
    Saldek.Year = 2021;
    Saldek.Month = 4;
    Saldek.timlon = 150.5;
    Saldek.obstorhelglon = 200.25;
    SetShortText(Saldek.personnamn, "Per Ek");
    SetShortText(Saldek.personnummer, "19800101-1234");
    SetShortText(Saldek.personarea, "Kök");
    Saldek.taxproc = 32;
    Saldek.fill1[1] = 0x5A;
    DayRec(Saldek, 2021, 4, 1).TimeFrom = 3600;  // beyond the 292 bytes
    const Bytes whole = CurrentImage();
    WriteAll(Slot(2), Bytes(whole.begin(), whole.begin() + 292));

    ASSERT_EQ(ReadSaldekFile(2).status, FileResult::Loaded);
    EXPECT_EQ(Saldek.Year, 2021u);
    EXPECT_EQ(Saldek.Month, 4u);
    EXPECT_EQ(Saldek.timlon, 150.5);
    EXPECT_EQ(Saldek.obvardlon, 19.4);
    EXPECT_EQ(Saldek.obstorhelglon, 200.25);
    EXPECT_EQ(ShortText(Saldek.personnamn), "Per Ek");
    EXPECT_EQ(ShortText(Saldek.personnummer), "19800101-1234");
    EXPECT_EQ(ShortText(Saldek.personarea), "Kök");
    EXPECT_EQ(Saldek.taxproc, 32);
    EXPECT_EQ(Saldek.fill1[1], 0x5A);
    const Bytes image = CurrentImage();
    EXPECT_EQ(Bytes(image.begin(), image.begin() + 292), Bytes(whole.begin(), whole.begin() + 292));
    EXPECT_TRUE(Bytes(image.begin() + 292, image.end()) == Bytes(SaldekSize - 292, 0));

    // Empty and cut-off files overlay what they have, the defaults the rest.
    WriteAll(Slot(2), {});
    EXPECT_EQ(ReadSaldekFile(2).status, FileResult::Loaded);
    EXPECT_EQ(Saldek.Year, 2018u);
    EXPECT_EQ(Saldek.Month, 9u);
    WriteAll(Slot(2), {0xE6, 0x07, 0x00, 0x00, 0x05});
    EXPECT_EQ(ReadSaldekFile(2).status, FileResult::Loaded);
    EXPECT_EQ(Saldek.Year, 2022u);
    EXPECT_EQ(Saldek.Month, 5u);
    EXPECT_EQ(Saldek.timlon, 135.23);
}

TEST_F(DataFileTest, LongFileGivesItsFirstRecordAndIsCutAtTheNextSave) {
    const Bytes file = RandomBytes(600000, 11);
    WriteAll(Slot(4), file);
    ASSERT_EQ(ReadSaldekFile(4).status, FileResult::Loaded);
    const Bytes head(file.begin(), file.begin() + SaldekSize);
    EXPECT_TRUE(CurrentImage() == head);

    ASSERT_TRUE(WriteSaldekFile().ok());
    EXPECT_EQ(fs::file_size(Slot(4)), 503240u);
    EXPECT_TRUE(ReadAll(Slot(4)) == head);
}

TEST_F(DataFileTest, TextsAreStoredCutToTheirFields) {
    ReadSaldekFile(5);
    std::string name;
    for (int i = 0; i < 100; ++i) name += static_cast<char>('A' + i % 26);
    SetShortText(Saldek.personnamn, name);
    SetShortText(DayRec(Saldek, 2020, 6, 6).info, std::string(70, 'n'));
    ASSERT_TRUE(WriteSaldekFile().ok());

    const Bytes file = ReadAll(Slot(5));
    EXPECT_EQ(file[48], 79);
    EXPECT_EQ(std::string(file.begin() + 49, file.begin() + 128), name.substr(0, 79));
    EXPECT_EQ(file[128], 0);  // the identity number's length byte is untouched
    const std::size_t note = DayRecOffset(2020, 6, 6) + 36;
    EXPECT_EQ(file[note], 64);
    EXPECT_EQ(std::string(file.begin() + note + 1, file.begin() + note + 65), std::string(64, 'n'));
    EXPECT_EQ(file[note + 65], 0);  // the day's fill
}

// A save that fails after the temporary file was opened: the file size limit
// stops the write part-way (root is subject to it too).
TEST_F(DataFileTest, SaveThatFailsPartWayLeavesTheOldFileWhole) {
    ReadSaldekFile(7);
    SetShortText(Saldek.personnamn, "Gammal");
    ASSERT_TRUE(WriteSaldekFile().ok());
    const Bytes old = ReadAll(Slot(7));

    SetShortText(Saldek.personnamn, "Ny");
    DayRec(Saldek, 2030, 12, 31).TimeFrom = 1;
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 100000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const FileResult result = WriteSaldekFile();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(result.status, FileResult::Failed);
    EXPECT_FALSE(result.reason.empty());
    EXPECT_TRUE(ReadAll(Slot(7)) == old);
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);

    // The record in memory is unchanged, so the next save succeeds.
    ASSERT_TRUE(WriteSaldekFile().ok());
    EXPECT_TRUE(ReadAll(Slot(7)) == CurrentImage());
}

TEST_F(DataFileTest, SaveThatCannotStartIsReported) {
    ReadSaldekFile(8);
    // The target's name is taken by a folder.
    fs::create_directory(Slot(8));
    FileResult result = WriteSaldekFile();
    EXPECT_EQ(result.status, FileResult::Failed);
    EXPECT_FALSE(result.reason.empty());
    EXPECT_TRUE(fs::is_directory(Slot(8)));
    fs::remove(Slot(8));

    // The data folder has gone since the start.
    fs::remove_all(folder);
    result = WriteSaldekFile();
    EXPECT_EQ(result.status, FileResult::Failed);
    EXPECT_FALSE(result.reason.empty());
    EXPECT_FALSE(fs::exists(folder));
}

TEST_F(DataFileTest, ReadOnlyFileLoadsItsData) {
    ReadSaldekFile(9);
    SetShortText(Saldek.personnamn, "Skrivskyddad");
    Saldek.timlon = 170.0;
    ASSERT_TRUE(WriteSaldekFile().ok());
    const Bytes file = ReadAll(Slot(9));
    const bool unwritable = MakeUnwritable(Slot(9));

    const FileResult read = ReadSaldekFile(9);
    EXPECT_EQ(read.status, FileResult::Loaded) << read.reason;
    EXPECT_EQ(ShortText(Saldek.personnamn), "Skrivskyddad");
    EXPECT_EQ(Saldek.timlon, 170.0);
    EXPECT_FALSE(SaveBlocked());

    if (!unwritable) GTEST_SKIP() << "cannot make a file unwritable for this user here";
    Saldek.timlon = 1.0;
    const FileResult saved = WriteSaldekFile();
    EXPECT_EQ(saved.status, FileResult::Failed);
    EXPECT_FALSE(saved.reason.empty());
    EXPECT_TRUE(ReadAll(Slot(9)) == file);
}

TEST_F(DataFileTest, FileThatCannotBeReadIsNeverOverwritten) {
    // A name that exists but cannot be read as a file.
    fs::create_directory(Slot(2));
    const FileResult read = ReadSaldekFile(2);
    EXPECT_EQ(read.status, FileResult::Failed);
    EXPECT_FALSE(read.ok());
    EXPECT_FALSE(read.reason.empty());
    EXPECT_TRUE(SaveBlocked());
    EXPECT_EQ(SaveTarget(), Slot(2).string());
    EXPECT_EQ(Saldek.Year, 2018u);  // the defaults, for the window to show

    const FileResult saved = WriteSaldekFile();
    EXPECT_EQ(saved.status, FileResult::Failed);
    EXPECT_EQ(saved.reason, "Filen kunde inte läsas och skrivs därför inte över");
    EXPECT_TRUE(fs::is_directory(Slot(2)));

    // Once the file can be read again, saving works again.
    fs::remove(Slot(2));
    Bytes file = RandomBytes(SaldekSize, 3);
    WriteAll(Slot(2), file);
    EXPECT_EQ(ReadSaldekFile(2).status, FileResult::Loaded);
    EXPECT_FALSE(SaveBlocked());
    EXPECT_EQ(WriteSaldekFile().status, FileResult::Saved);

    // A switch to a readable slot lifts the block as well.
    fs::remove(Slot(2));
    fs::create_directory(Slot(2));
    ReadSaldekFile(2);
    ASSERT_TRUE(SaveBlocked());
    EXPECT_EQ(ReadSaldekFile(3).status, FileResult::NewPerson);
    EXPECT_FALSE(SaveBlocked());
    EXPECT_TRUE(WriteSaldekFile().ok());
}

TEST_F(DataFileTest, OtherThingsUnderTheFileNameAreNotReadNorReplaced) {
    const std::string elsewhere = (appData / "gone.dat").string();
    const struct {
        const char* what;
        int (*make)(const char* path, const std::string& elsewhere);
    } cases[] = {
        {"pipe", [](const char* path, const std::string&) { return ::mkfifo(path, 0600); }},
        {"link to a missing file",
         [](const char* path, const std::string& target) {
             return ::symlink(target.c_str(), path);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(Slot(6));
        ASSERT_EQ(c.make(Slot(6).c_str(), elsewhere), 0);
        const FileResult read = ReadSaldekFile(6);
        EXPECT_EQ(read.status, FileResult::Failed);
        EXPECT_FALSE(read.reason.empty());
        EXPECT_TRUE(SaveBlocked());
        EXPECT_FALSE(WriteSaldekFile().ok());
        EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(Slot(6))));
        EXPECT_FALSE(fs::exists(elsewhere));
    }
}

TEST_F(DataFileTest, SlotOutsideZeroToNineIsARangeErrorThatChangesNothing) {
    ReadSaldekFile(4);
    Saldek.Year = 2027;
    for (int n : {-1, 10}) EXPECT_THROW(ReadSaldekFile(n), std::out_of_range);
    EXPECT_EQ(SaveTarget(), Slot(4).string());
    EXPECT_EQ(Saldek.Year, 2027u);
    const struct {
        int slot;
        const char* name;
    } names[] = {{0, "saldek_lon0.dat"}, {3, "saldek_lon3.dat"}, {9, "saldek_lon9.dat"}};
    for (const auto& c : names) EXPECT_EQ(SlotFileName(c.slot), c.name);
}

}  // namespace

namespace {

TEST_F(DataFileTest, ReadSlotRecordLoadsAnotherSlotAndLeavesTheWindowsSlotAlone) {
    // The window's slot: slot 1, with unsaved changes in Saldek.
    ReadSaldekFile(1);
    SetShortText(Saldek.personnamn, "I fönstret");
    const Bytes shown = CurrentImage();

    Bytes file = RandomBytes(SaldekSize, 21);
    WriteAll(Slot(4), file);
    WriteAll(Slot(5), Bytes(file.begin(), file.begin() + 292));
    fs::create_directory(Slot(6));

    // Read the way an export reads: no lock, nothing written.
    const DataFolder readOnly = DataFolder::Locate(DataFolder::Use::ReadOnly);
    auto ReadSlotRecord = [&](int slot, TPerson& into) {
        return PersonStore(readOnly, slot).Load(into);
    };
    auto record = std::make_unique<TPerson>();
    EXPECT_EQ(ReadSlotRecord(4, *record).status, FileResult::Loaded);
    Bytes image(SaldekSize);
    RecordToBytes(*record, image.data());
    EXPECT_TRUE(image == file);

    // A short file overlays the slot's defaults.
    EXPECT_EQ(ReadSlotRecord(5, *record).status, FileResult::Loaded);
    RecordToBytes(*record, image.data());
    EXPECT_TRUE(Bytes(image.begin(), image.begin() + 292) ==
                Bytes(file.begin(), file.begin() + 292));
    EXPECT_TRUE(Bytes(image.begin() + 292, image.end()) == Bytes(SaldekSize - 292, 0));

    // No file: the defaults of that slot.
    std::memset(static_cast<TSaldek*>(record.get()), 0xAB, sizeof(TSaldek));
    EXPECT_EQ(ReadSlotRecord(7, *record).status, FileResult::NewPerson);
    EXPECT_EQ(record->Year, 2018u);
    EXPECT_EQ(record->taxproc, 30);

    // Not a file: reported, and the window's slot can still be saved.
    EXPECT_EQ(ReadSlotRecord(6, *record).status, FileResult::Failed);
    EXPECT_THROW(ReadSlotRecord(10, *record), std::out_of_range);

    EXPECT_EQ(SaveTarget(), Slot(1).string());
    EXPECT_FALSE(SaveBlocked());
    EXPECT_TRUE(CurrentImage() == shown);
    EXPECT_FALSE(fs::exists(Slot(1)));
    EXPECT_TRUE(ReadAll(Slot(4)) == file);
}

}  // namespace
