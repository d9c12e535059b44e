// The kept versions in backup/ hold real history: a save that changes
// nothing writes nothing and keeps nothing, a version equal to the newest
// kept is not kept twice, and the newest version is never the one removed,
// whatever the clock does (the autumn change of local time, under faketime).

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "backups.h"
#include "bytefiles.h"
#include "filenames.h"
#include "runprogram.h"
#include "storefolder.h"

namespace fs = std::filesystem;

namespace {

constexpr auto kFaketime = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1";

Bytes RecordWithName(const std::string& name) {
    auto s = std::make_unique<TSaldek>();
    SetDefaults(*s, 0);
    s->Month = 10;
    SetShortText(s->personnamn, name);
    Bytes bytes(SaldekSize);
    RecordToBytes(*s, bytes.data());
    return bytes;
}

class BackupsTest : public StoreFolderTest {
protected:
    std::vector<std::string> Kept() const {
        return Backups(driver.folder()).Versions("saldek_lon0.dat");
    }
    ino_t Inode() const {
        struct stat st {};
        EXPECT_EQ(::stat(Data().c_str(), &st), 0);
        return st.st_ino;
    }
};

TEST_F(BackupsTest, SavingAnUnchangedPersonWritesNothingAndKeepsNothing) {
    ASSERT_TRUE(driver.Load(0).ok());
    SetShortText(person.personnamn, "A");
    ASSERT_TRUE(driver.Save().ok());
    const ino_t first = Inode();
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(driver.Save().ok());  // ten presses of Ctrl+S
    EXPECT_EQ(Inode(), first) << "the file was written again";
    EXPECT_TRUE(Kept().empty());

    SetShortText(person.personnamn, "B");
    ASSERT_TRUE(driver.Save().ok());
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(driver.Save().ok());
    ASSERT_EQ(Kept().size(), 1u);
    EXPECT_EQ(ReadAll(backups / Kept()[0])[49], 'A');  // the name's first letter
}

// The file put back from its newest kept version, then saved with a change:
// what it replaces is kept already.
TEST_F(BackupsTest, VersionEqualToTheNewestKeptIsNotKeptAgain) {
    ASSERT_TRUE(driver.Load(0).ok());
    SetShortText(person.personnamn, "A");
    ASSERT_TRUE(driver.Save().ok());
    SetShortText(person.personnamn, "B");
    ASSERT_TRUE(driver.Save().ok());
    ASSERT_EQ(Kept().size(), 1u);
    fs::copy_file(backups / Kept()[0], Data(), fs::copy_options::overwrite_existing);

    ASSERT_TRUE(driver.Load(0).ok());
    EXPECT_EQ(ShortText(person.personnamn), "A");
    SetShortText(person.personnamn, "C");
    ASSERT_TRUE(driver.Save().ok());
    ASSERT_EQ(Kept().size(), 1u);
    EXPECT_EQ(ReadAll(Data())[49], 'C');
}

// Versions named by earlier releases after the local time are older than
// every numbered one, whatever time their names give.
TEST_F(BackupsTest, VersionsOfEarlierReleasesGoFirst) {
    fs::create_directories(backups);
    for (int i = 0; i < 10; ++i) {
        WriteAll(backups / ("saldek_lon0-20991231-2359" + std::to_string(10 + i) + "-000.dat"),
                 RecordWithName("Gammal " + std::to_string(i)));
    }
    WriteAll(Data(), RecordWithName("Nu"));
    ASSERT_TRUE(driver.Load(0).ok());
    SetShortText(person.personnamn, "Sedan");
    ASSERT_TRUE(driver.Save().ok());
    const auto kept = Kept();
    ASSERT_EQ(kept.size(), 10u);
    EXPECT_EQ(kept.back().rfind("saldek_lon0-v000001-", 0), 0u) << kept.back();
    EXPECT_TRUE(ReadAll(backups / kept.back()) == RecordWithName("Nu"));
    EXPECT_FALSE(fs::exists(backups / "saldek_lon0-20991231-235910-000.dat")) << "oldest kept";
}

// Twelve saves by twelve runs of the program in Stockholm around 02:00 on
// 25 October 2026, when the clocks go back from 03:00 summer time to 02:00:
// the last save, at 02:05 winter time, comes after the others although its
// local time is earlier. Its version is the newest kept, not the one removed.
TEST_F(BackupsTest, NewestVersionSurvivesTheAutumnClockChange) {
    ASSERT_TRUE(fs::exists(kFaketime)) << "faketime is needed (scripts/deps.sh installs it)";
    std::string asan = "ASAN_OPTIONS=";
    if (const char* a = std::getenv("ASAN_OPTIONS")) asan += std::string(a) + ":";
    asan += "detect_leaks=0:verify_asan_link_order=0";
    constexpr long long summer0200 = 1792886400;  // 2026-10-25 00:00 UTC, 02:00 summer time
    std::vector<long long> moments;
    for (int i = 0; i < 11; ++i) moments.push_back(summer0200 + i * 300);  // 02:00 .. 02:50
    moments.push_back(1792890300);  // 01:05 UTC, 02:05 winter time
    for (std::size_t i = 0; i < moments.size(); ++i) {
        const int status = RunProgram(
            {STORAGE_CHILD, "save", "0", "Version " + std::to_string(i), (root / "r").string()},
            {"TZ=Europe/Stockholm", std::string("LD_PRELOAD=") + kFaketime, "FAKETIME_FMT=%s",
             "FAKETIME=@" + std::to_string(moments[i]), asan});
        ASSERT_EQ(status, 0) << "save " << i;
    }
    const auto kept = Kept();
    ASSERT_EQ(kept.size(), 10u);
    // Versions 1 to 10 remain, the newest being the one the last save
    // replaced, named after the moment in UTC.
    ASSERT_TRUE(driver.Load(0).ok());
    EXPECT_EQ(ShortText(person.personnamn), "Version 11");
    for (std::size_t i = 0; i < kept.size(); ++i) {
        auto record = std::make_unique<TSaldek>();
        const Bytes bytes = ReadAll(backups / kept[i]);
        OverlayBytes(*record, bytes.data(), bytes.size());
        EXPECT_EQ(ShortText(record->personnamn), "Version " + std::to_string(i + 1)) << kept[i];
    }
    EXPECT_NE(kept.back().find("-20261025T010500Z.dat"), std::string::npos) << kept.back();
    EXPECT_NE(kept.front().find("-20261025T001000Z.dat"), std::string::npos) << kept.front();
}

}  // namespace
