// A save must never leave a damaged data file: whatever moment the process
// dies at, or however the disk fails, the file holds either the complete
// previous record or the complete new one.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "bytefiles.h"
#include "personfixture.h"
#include "saldek.h"

namespace fs = std::filesystem;

namespace {

// Record number `generation`: every day field and the name differ between
// generations, so any mix of two of them shows in the bytes.
Bytes RecordBytes(int generation) {
    auto s = std::make_unique<TPerson>();
    SetDefaults(*s, 0);
    SetShortText(s->personnamn, "Generation " + std::to_string(generation));
    for (std::uint32_t m = 1; m <= 12; ++m)
        for (std::uint32_t d = 1; d <= 31; ++d)
            DayRec(*s, 2018 + generation % 13, m, d).TimeFrom = std::uint32_t(generation);
    Bytes bytes(SaldekSize);
    RecordToBytes(*s, bytes.data());
    return bytes;
}

class SaveSurvives : public ::testing::Test {
protected:
    void SetUp() override {
        char folder[] = "/tmp/saldeklon-crash-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        root_ = folder;
        UseDataHome(root_);
    }
    void TearDown() override {
        umount2((root_ / "small").c_str(), MNT_DETACH);
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    void UseDataHome(const fs::path& home) {
        setenv("XDG_DATA_HOME", home.c_str(), 1);
        driver.UseFolder(DataFolder::Locate(DataFolder::Use::Window));
        ASSERT_TRUE(driver.Load(0).ok());
        file_ = driver.store().DataFilePath();
    }
    // Puts record `generation` into the person and saves it.
    FileResult Save(int generation) {
        const Bytes b = RecordBytes(generation);
        OverlayBytes(driver.person(), b.data(), b.size());
        return driver.Save();
    }

    fs::path root_;
    fs::path file_;
    StoreDriver driver{DataFolder()};
};

TEST_F(SaveSurvives, KilledAtRandomMomentsDuringTheSave) {
    ASSERT_TRUE(Save(0).ok());

    // How long one save takes here, so the kills land inside it. The window
    // then follows the outcomes: it narrows after a save that completed and
    // widens after one that was cut off, so the kills keep landing in the
    // save whatever the speed of the machine or the build.
    const auto t0 = std::chrono::steady_clock::now();
    ASSERT_TRUE(Save(1).ok());
    long window = std::max<long>(1, long(std::chrono::duration_cast<std::chrono::microseconds>(
                                             std::chrono::steady_clock::now() - t0)
                                             .count()));
    ASSERT_TRUE(Save(0).ok());

    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));

    int current = 0;
    int completed = 0;
    int killedBefore = 0;
    for (int round = 0; round < 250; ++round) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            // Each child is a copy of the program that loads, edits, saves.
            if (!driver.Load(0).ok()) _exit(4);
            const Bytes b = RecordBytes(current + 1);
            OverlayBytes(driver.person(), b.data(), b.size());
            char go = 1;
            if (write(ready[1], &go, 1) != 1) _exit(3);
            _exit(driver.Save().ok() ? 0 : 2);
        }
        close(ready[1]);
        char go = 0;
        ASSERT_EQ(read(ready[0], &go, 1), 1);
        close(ready[0]);
        std::uniform_int_distribution<long> delay(0, window);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        if (WIFEXITED(status)) {
            ASSERT_EQ(WEXITSTATUS(status), 0) << "the save itself failed";
        }

        const Bytes onDisk = ReadAll(file_);
        ASSERT_EQ(onDisk.size(), SaldekSize) << "round " << round;
        if (onDisk == RecordBytes(current + 1)) {
            ++current;
            ++completed;
            window = std::max<long>(1, window * 9 / 10);
        } else {
            ASSERT_TRUE(onDisk == RecordBytes(current))
                << "round " << round << ": the file is neither the old record nor the new one";
            ++killedBefore;
            window = window * 11 / 10 + 1;
        }
    }
    std::printf("saves completed %d, killed before completion %d\n", completed, killedBefore);
    // Both outcomes must have happened, or the kills did not land inside saves.
    EXPECT_GT(completed, 0);
    EXPECT_GT(killedBefore, 0);
}

// Runs `save` in a child process limited to `limit` bytes per file, the way a
// full disk refuses a write; returns the child's FileResult status.
int SaveWithFileSizeLimit(StoreDriver& driver, rlim_t limit, int generation) {
    const pid_t child = fork();
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        rlimit r{limit, limit};
        setrlimit(RLIMIT_FSIZE, &r);
        const Bytes b = RecordBytes(generation);
        OverlayBytes(driver.person(), b.data(), b.size());
        const FileResult result = driver.Save();
        _exit(result.ok() ? 0 : (result.reason.empty() ? 2 : 1));
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(SaveSurvives, FullDiskLeavesThePreviousFileAndIsReported) {
    const fs::path small = root_ / "small";
    fs::create_directories(small);
    if (mount("tmpfs", small.c_str(), "tmpfs", 0, "size=600k") == 0) {
        UseDataHome(small);
        ASSERT_TRUE(Save(1).ok());
        const FileResult second = Save(2);
        EXPECT_FALSE(second.ok());
        EXPECT_FALSE(second.reason.empty());
        EXPECT_EQ(ReadAll(file_), RecordBytes(1));
        return;
    }
    // Without the right to mount, a file-size limit makes the write fail
    // part-way in the same manner.
    ASSERT_TRUE(Save(1).ok());
    EXPECT_EQ(SaveWithFileSizeLimit(driver, 100000, 2), 1) << "a failed save must say why";
    EXPECT_EQ(ReadAll(file_), RecordBytes(1));
}

}  // namespace
