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
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "bytefiles.h"
#include "filenames.h"
#include "personfixture.h"
#include "personsettings.h"
#include "runprogram.h"
#include "saldek.h"
#include "saveintent.h"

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

// The steps of a save: the system calls it makes from its first temporary
// file on, run once whole under strace (the calls named in `calls`, and of
// the openings those of temporary files and of the record of the save).
// Each step is a call's name and its count among the calls of that name.
std::vector<std::pair<std::string, int>> StepsOfASave(const std::vector<std::string>& child,
                                                      const fs::path& trace,
                                                      const std::string& calls) {
    std::vector<std::string> traced = {"strace",       "-qq", "-o",
                                       trace.string(), "-e",  "trace=" + calls};
    traced.insert(traced.end(), child.begin(), child.end());
    EXPECT_EQ(RunProgram(traced), 0);
    std::vector<std::pair<std::string, int>> steps;
    std::map<std::string, int> seen;
    std::ifstream in(trace);
    const std::regex call(R"(^(?:\d+ +)?(\w+)\()");
    bool saving = false;
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (!std::regex_search(line, m, call)) continue;
        const int n = ++seen[m[1]];
        const bool ours =
            line.find(".tmp-") != std::string::npos || line.find(".intent") != std::string::npos;
        if (ours) saving = true;
        if (saving && (m[1] != "openat" || ours)) steps.emplace_back(m[1], n);
    }
    return steps;
}

// Runs the child under strace, killed at `step`.
void KillAt(const std::vector<std::string>& child, const std::pair<std::string, int>& step) {
    const auto& [name, n] = step;
    std::vector<std::string> killed = {
        "strace", "-qq",
        "-o",     "/dev/null",
        "-e",     "trace=" + name,
        "-e",     "inject=" + name + ":signal=SIGKILL:when=" + std::to_string(n)};
    killed.insert(killed.end(), child.begin(), child.end());
    RunProgram(killed);
}

constexpr char SaveCalls[] =
    "openat,write,fdatasync,linkat,rename,renameat,renameat2,fsync,unlink,unlinkat";

// A save across files, killed at each of its steps in turn: at the making
// of each temporary file, each write, flush, second name, rename and
// removal, counted in a save made once without a kill. After each kill
// every file is whole, the old one or the new one. The person read then (as
// an export reads it, without the lock) is the person before the save or
// after it, never a mix; opened the way the window opens it, the save is
// finished or taken back, and every file on disk is then of one save.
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

        // The save once whole: its steps, and the files after it.
        const auto steps = StepsOfASave(child, root_ / "trace.txt", SaveCalls);
        ASSERT_GT(steps.size(), 10u) << "the save was not traced";
        std::vector<Bytes> after;
        for (const fs::path& f : files) after.push_back(ReadAll(f));

        // The person as read: before or after, in every file and the month.
        auto isOneSave = [&](const TPerson& p, bool& isAfter) {
            const Month shown{p.Year, p.Month};
            std::set<std::uint32_t> starts;
            for (const char* day : days) {
                unsigned y = 0, m = 0, d = 0;
                std::sscanf(day, "%u-%u-%u", &y, &m, &d);
                starts.insert(DayRec(p, y, m, d).TimeFrom);
            }
            isAfter = shown == sc.after;
            const bool named = ShortText(p.personnamn) == "Efter";
            return starts.size() == 1 && (*starts.begin() == 2) == isAfter && named == isAfter &&
                   (isAfter || shown == sc.before);
        };
        int oldMonth = 0, newMonth = 0, finished = 0;
        for (const auto& step : steps) {
            SCOPED_TRACE("killed at " + step.first + " number " + std::to_string(step.second));
            lay(before);
            KillAt(child, step);
            for (std::size_t i = 0; i < files.size(); ++i) {
                const Bytes now = ReadAll(files[i]);
                ASSERT_TRUE(now == before[i] || now == after[i])
                    << files[i] << " is neither the old file nor the new one";
            }
            bool readAfter = false;
            {
                StoreDriver read(DataFolder::Locate(DataFolder::Use::ReadOnly));
                ASSERT_TRUE(read.Load(0).ok());
                EXPECT_TRUE(isOneSave(read.person(), readAfter)) << "read as a mix of two saves";
            }
            StoreDriver opened(DataFolder::Locate(DataFolder::Use::ReadOnly));
            const SlotOpening opening = opened.Open(0);
            ASSERT_TRUE(opening.held);
            ASSERT_TRUE(opening.loaded.ok()) << opening.loaded.reason;
            bool openedAfter = false;
            EXPECT_TRUE(isOneSave(opened.person(), openedAfter)) << "opened as a mix of two saves";
            EXPECT_EQ(openedAfter, readAfter);
            if (!opening.loaded.note.empty()) ++finished;
            // On disk now: every file of the one save.
            for (std::size_t i = 0; i < files.size(); ++i)
                EXPECT_TRUE(ReadAll(files[i]) == (openedAfter ? after[i] : before[i])) << files[i];
            EXPECT_FALSE(fs::exists(folder / SaveIntentName(0)));
            (openedAfter ? newMonth : oldMonth)++;
        }
        std::printf(
            "%s: %zu steps, opened on the old month %d times, on the new one %d, a save "
            "cut off finished or taken back %d times\n",
            sc.what, steps.size(), oldMonth, newMonth, finished);
        // Every outcome happened: the kills landed between the files.
        EXPECT_GT(oldMonth, 0);
        EXPECT_GT(newMonth, 0);
        EXPECT_GT(finished, 0);
    }
}

// A save that writes the data file and the settings file (the hours and the
// rule set chosen), killed at each of its steps: the person is then both old
// or both new, read as an export reads it and opened as the window opens
// it, and a save cut off between the files is finished, and said, when the
// person is opened. Before the record of the save was whole, no file had
// been replaced; after it, the save is finished even though the temporary
// files are older than the start's tidying spares.
TEST_F(SaveSurvives, KilledAtEachStepOfASaveOfTheHoursAndTheRuleSet) {
    ASSERT_EQ(RunProgram({"strace", "-o", "/dev/null", "true"}), 0)
        << "strace is needed (scripts/deps.sh installs it)";
    const fs::path folder = fs::path(file_).parent_path();
    const fs::path data = folder / SlotFileName(0);
    const fs::path json = folder / PersonSettingsFileName(0);
    const fs::path report = root_ / "report.txt";
    // Before: the 3rd of March 2025 started at 1 s past midnight, under
    // kommunal-ab from March.
    fs::remove_all(folder);
    driver.UseFolder(DataFolder::Locate(DataFolder::Use::Window));
    ASSERT_TRUE(driver.Load(0).ok());
    DayRec(driver.person(), 2025, 3, 3).TimeFrom = 1;
    driver.person().Year = 2025;
    driver.person().Month = 3;
    PersonSettings chosen;
    chosen.SetRuleSetFrom(2025, 3, "kommunal-ab");
    ASSERT_TRUE(driver.store().Save(driver.person(), chosen).ok());
    driver.UseFolder(DataFolder());
    const Bytes dataBefore = ReadAll(data), jsonBefore = ReadAll(json);

    // After: 2 s past midnight, and hrf from March.
    const std::vector<std::string> child = {STORAGE_CHILD,   "save",    "0",          "Efter",
                                            report.string(), "day",     "2025-03-03", "2",
                                            "avtal",         "2025-03", "hrf"};
    const auto steps = StepsOfASave(child, root_ / "trace.txt", SaveCalls);
    ASSERT_GT(steps.size(), 10u) << "the save was not traced";
    const Bytes dataAfter = ReadAll(data), jsonAfter = ReadAll(json);
    ASSERT_NE(dataAfter, dataBefore);
    ASSERT_NE(jsonAfter, jsonBefore);

    // Which save the person is of: 0 before, 1 after, -1 a mix.
    auto saveOf = [](const TPerson& p, const PersonSettings& s) {
        const bool hoursNew = DayRec(p, 2025, 3, 3).TimeFrom == 2;
        const bool rulesNew = s.RuleSetIdFor(2025, 3) == "hrf";
        const bool hoursOld = DayRec(p, 2025, 3, 3).TimeFrom == 1;
        const bool rulesOld = s.RuleSetIdFor(2025, 3) == "kommunal-ab";
        return hoursNew && rulesNew ? 1 : hoursOld && rulesOld ? 0 : -1;
    };
    int before = 0, after = 0, said = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE("killed at " + step.first + " number " + std::to_string(step.second));
        fs::remove_all(folder);
        fs::create_directories(folder);
        WriteAll(data, dataBefore);
        WriteAll(json, jsonBefore);
        KillAt(child, step);
        for (const auto& [path, old, now] :
             {std::tuple{data, dataBefore, dataAfter}, std::tuple{json, jsonBefore, jsonAfter}}) {
            const Bytes bytes = ReadAll(path);
            ASSERT_TRUE(bytes == old || bytes == now) << path << " is neither old nor new";
        }
        // Temporary files of a save cut off are older than the tidying
        // spares: the start leaves those a whole record names.
        for (const auto& e : fs::directory_iterator(folder)) {
            if (e.path().filename().string().find(".tmp-") != std::string::npos)
                fs::last_write_time(e.path(),
                                    fs::last_write_time(e.path()) - std::chrono::hours(1));
        }
        const bool recorded = fs::exists(folder / SaveIntentName(0));

        StoreDriver read(DataFolder::Locate(DataFolder::Use::ReadOnly));
        const FileResult readResult = read.Load(0);
        ASSERT_TRUE(readResult.ok()) << readResult.reason;
        const int readSave = saveOf(read.person(), read.store().Settings());
        EXPECT_NE(readSave, -1) << "read as a mix of two saves";

        StoreDriver opened(DataFolder::Locate(DataFolder::Use::Window));
        const SlotOpening opening = opened.Open(0);
        ASSERT_TRUE(opening.held);
        ASSERT_TRUE(opening.loaded.ok()) << opening.loaded.reason;
        const int openedSave = saveOf(opened.person(), opened.store().Settings());
        EXPECT_NE(openedSave, -1) << "opened as a mix of two saves";
        EXPECT_EQ(openedSave, readSave);
        EXPECT_TRUE(ReadAll(data) == (openedSave == 1 ? dataAfter : dataBefore));
        EXPECT_TRUE(ReadAll(json) == (openedSave == 1 ? jsonAfter : jsonBefore));
        EXPECT_FALSE(fs::exists(folder / SaveIntentName(0)));
        // A save cut off is said exactly when one was found.
        EXPECT_EQ(!opening.loaded.note.empty(), recorded) << opening.loaded.note;
        if (recorded) ++said;
        (openedSave == 1 ? after : before)++;
    }
    std::printf("%zu steps: old person %d times, new person %d, a save cut off said %d times\n",
                steps.size(), before, after, said);
    EXPECT_GT(before, 0);
    EXPECT_GT(after, 0);
    EXPECT_GT(said, 0);
}

}  // namespace
