// A save must never leave a damaged data file: whatever moment the process
// dies at, or however the disk fails, the file holds either the complete
// previous record or the complete new one. A save that writes more than one
// file of a person (the data file and a continuation file) leaves each of
// them whole, and the person opens on a month whose file is whole.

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
#include <map>
#include <memory>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "bytefiles.h"
#include "filenames.h"
#include "personfixture.h"
#include "runprogram.h"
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

    // The moments of the kills are drawn from a seed, which is printed;
    // SALDEKLON_SEED draws the same moments again.
    const char* given = std::getenv("SALDEKLON_SEED");
    const unsigned seed =
        given ? static_cast<unsigned>(std::strtoul(given, nullptr, 10)) : std::random_device{}();
    std::printf("seed %u (SALDEKLON_SEED=%u draws the same kills)\n", seed, seed);
    RecordProperty("seed", std::to_string(seed));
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

// A save across files, killed at each of its steps in turn: at the making
// of each temporary file, each flush, second name, rename and removal,
// counted in a save made once without a kill. After each kill every file is
// whole, the old one or the new one, and the person opens on the month shown
// before the save or the one shown after it; on the latter only when the
// file holding it was written.
TEST_F(SaveSurvives, KilledAtEachStepOfASaveThatMovesTheMonthBetweenFiles) {
    ASSERT_EQ(RunProgram({"strace", "-o", "/dev/null", "true"}), 0)
        << "strace is needed (scripts/deps.sh installs it)";
    using Month = std::pair<std::uint32_t, std::uint32_t>;
    struct Scenario {
        const char* what;
        Month before, after;
    };
    const Scenario scenarios[] = {
        {"into the later years", {2025, 3}, {2031, 5}},
        {"back into the data file's years", {2031, 5}, {2025, 3}},
        {"from one continuation file to the next", {2031, 5}, {2044, 2}},
    };
    // A day in each file, typed again in the save: every file is written.
    const char* const days[] = {"2025-03-03", "2031-05-02", "2044-02-02"};
    const fs::path folder = fs::path(file_).parent_path();
    const std::vector<fs::path> files = {folder / SlotFileName(0),
                                         folder / ContinuationFileName(0, 0),
                                         folder / ContinuationFileName(0, 1)};
    const std::string calls = "openat,fdatasync,linkat,rename,renameat,renameat2,fsync,unlinkat";
    const fs::path report = root_ / "report.txt";

    for (const Scenario& sc : scenarios) {
        SCOPED_TRACE(sc.what);
        // The person before the save, every file of it on disk.
        auto lay = [&](const std::vector<Bytes>& bytes) {
            fs::remove_all(folder);
            fs::create_directories(folder);
            for (std::size_t i = 0; i < files.size(); ++i) WriteAll(files[i], bytes[i]);
        };
        fs::remove_all(folder);
        driver.UseFolder(DataFolder::Locate(DataFolder::Use::Window));
        ASSERT_TRUE(driver.Load(0).ok());
        for (const char* day : days) {
            unsigned y = 0, m = 0, d = 0;
            std::sscanf(day, "%u-%u-%u", &y, &m, &d);
            DayRec(driver.person(), y, m, d).TimeFrom = 1;
        }
        driver.person().Year = sc.before.first;
        driver.person().Month = sc.before.second;
        ASSERT_TRUE(driver.Save().ok());
        driver.UseFolder(DataFolder());
        std::vector<Bytes> before;
        for (const fs::path& f : files) before.push_back(ReadAll(f));

        std::vector<std::string> child = {
            STORAGE_CHILD,
            "save",
            "0",
            "Efter",
            report.string(),
            "show",
            std::to_string(sc.after.first) + "-" + std::to_string(sc.after.second)};
        for (const char* day : days) child.insert(child.end(), {"day", day, "2"});

        // The save once whole, traced: its steps, and the files after it.
        const fs::path trace = root_ / "trace.txt";
        std::vector<std::string> traced = {"strace",       "-qq", "-o",
                                           trace.string(), "-e",  "trace=" + calls};
        traced.insert(traced.end(), child.begin(), child.end());
        ASSERT_EQ(RunProgram(traced), 0);
        std::vector<Bytes> after;
        for (const fs::path& f : files) after.push_back(ReadAll(f));
        std::vector<std::pair<std::string, int>> steps;
        {
            std::map<std::string, int> seen;
            std::ifstream in(trace);
            const std::regex call(R"(^(?:\d+ +)?(\w+)\()");
            bool saving = false;
            for (std::string line; std::getline(in, line);) {
                std::smatch m;
                if (!std::regex_search(line, m, call)) continue;
                const int n = ++seen[m[1]];
                if (line.find(".tmp-") != std::string::npos) saving = true;
                // Of the openings, those of the files the save writes.
                const bool step = m[1] != "openat" || line.find(".tmp-") != std::string::npos;
                if (saving && step) steps.emplace_back(m[1], n);
            }
        }
        ASSERT_GT(steps.size(), 10u) << "the save was not traced";

        int oldMonth = 0, newMonth = 0;
        for (const auto& [name, n] : steps) {
            SCOPED_TRACE("killed at " + name + " number " + std::to_string(n));
            lay(before);
            std::vector<std::string> killed = {
                "strace", "-qq",
                "-o",     "/dev/null",
                "-e",     "trace=" + name,
                "-e",     "inject=" + name + ":signal=SIGKILL:when=" + std::to_string(n)};
            killed.insert(killed.end(), child.begin(), child.end());
            RunProgram(killed);

            std::vector<bool> written;
            for (std::size_t i = 0; i < files.size(); ++i) {
                const Bytes now = ReadAll(files[i]);
                ASSERT_TRUE(now == before[i] || now == after[i])
                    << files[i] << " is neither the old file nor the new one";
                written.push_back(now == after[i] && now != before[i]);
            }
            StoreDriver opened(DataFolder::Locate(DataFolder::Use::ReadOnly));
            ASSERT_TRUE(opened.Load(0).ok());
            const Month shown{opened.person().Year, opened.person().Month};
            // The file that holds a month: the data file, _2031 or _2044.
            auto fileOf = [](Month m) -> std::size_t {
                return m.first <= 2030 ? 0 : m.first < 2044 ? 1 : 2;
            };
            if (shown == sc.after) {
                ++newMonth;
                EXPECT_TRUE(written[fileOf(sc.after)]) << "opened on a month not yet saved";
            } else {
                ++oldMonth;
                EXPECT_EQ(shown, sc.before);
                EXPECT_FALSE(written[fileOf(sc.before)]) << "opened on a month its file gave up";
            }
        }
        std::printf("%s: %zu steps, opened on the old month %d times, on the new one %d\n", sc.what,
                    steps.size(), oldMonth, newMonth);
        // Both outcomes happened: the kills landed between the files.
        EXPECT_GT(oldMonth, 0);
        EXPECT_GT(newMonth, 0);
    }
}

}  // namespace
