// What a real office does to the data files: disks that fail part-way,
// links where files should be, damaged files, a second copy of the program
// on the same person, odd home folders. Each case ends with the person's
// data intact on disk and the user told.

#include <gtest/gtest.h>

#include <QString>
#include <QSysInfo>

#include <fcntl.h>
#include <pwd.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bytefiles.h"
#include "filenames.h"
#include "holder.h"
#include "personfixture.h"
#include "recordfile.h"
#include "runprogram.h"
#include "saldek.h"
#include "storefolder.h"

namespace fs = std::filesystem;

namespace {

// Reads the whole file through ReadAll and returns its bytes as a string, so strace logs and child
// reports can be searched and printed in failure messages.
std::string ReadText(const fs::path& path) {
    const Bytes b = ReadAll(path);
    return std::string(b.begin(), b.end());
}

// Builds the bytes a save would write for this slot: the slot's defaults, then the given person
// name, serialised into a buffer of exactly SaldekSize bytes. Tests compare files on disk with
// this to check what another process saved.
Bytes RecordWithName(int slot, const std::string& name) {
    auto s = std::make_unique<TSaldek>();
    SetDefaults(*s, slot);
    SetShortText(s->personnamn, name);
    Bytes bytes(SaldekSize);
    RecordToBytes(*s, bytes.data());
    return bytes;
}

// Runs `true` under strace: 0 when strace can trace here, 127 when it is not
// installed, another status when the machine forbids tracing (a container may).
int TryStrace() {
    return RunProgram({"strace", "-o", "/dev/null", "true"});
}

// Fixture that gives each test a fresh temporary root and points XDG_DATA_HOME into it, so the
// data folder is root/share/bolvenda64 and nothing outside root is touched. The helpers below wrap
// the StoreDriver calls the tests make.
class DurableTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp fills in the XXXXXX in place, so the template must be a writable array; the
        // ASSERT stops the test if no folder could be made.
        char made[] = "/tmp/saldeklon-durable-XXXXXX";
        ASSERT_NE(::mkdtemp(made), nullptr);
        root = made;
        // Only variables that are set at the start are saved; TearDown sets them back after tests
        // have changed them with setenv or unsetenv.
        for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
            if (const char* v = std::getenv(name)) saved.emplace_back(name, v);
        }
        ::setenv("XDG_DATA_HOME", (root / "share").c_str(), 1);
        // Locating for the window makes the folder under the new XDG_DATA_HOME, and the driver
        // then loads, saves and locks there.
        driver.UseFolder(DataFolder::Locate(DataFolder::Use::Window));
        // Spelled out by hand to match where Locate puts the folder; every path check in the tests
        // rests on the two agreeing.
        folder = root / "share" / "bolvenda64";
    }
    void TearDown() override {
        // Giving the driver an empty DataFolder drops its store, and with it any slot lock, before
        // the root it lives in is deleted.
        driver.UseFolder(DataFolder());  // lets any lock go
        ::unsetenv("XDG_DATA_HOME");
        for (const auto& [name, value] : saved) ::setenv(name.c_str(), value.c_str(), 1);
        std::error_code ec;
        // The error_code overload keeps a failing removal from throwing out of TearDown.
        fs::remove_all(root, ec);
    }
    fs::path Slot(int n) const { return folder / SlotFileName(n); }
    // Loads slot n into the driver's person; the result says Loaded, NewPerson or Failed and lists
    // any damage found.
    FileResult ReadSaldekFile(int n) { return driver.Load(n); }
    // With overwrite true the save goes ahead over a file that changed on disk since the load; it
    // still refuses links and slots held elsewhere.
    FileResult WriteSaldekFile(bool overwrite = false) { return driver.Save(overwrite); }
    // Returns false while another process holds the slot; a non-null holder is then filled with
    // that process's pid, host and user. force takes the lock over from a live holder.
    bool TakeSlotLock(int n, bool force, SlotHolder* holder = nullptr) {
        return driver.TakeLock(n, force, holder);
    }
    void ReleaseSlotLock() {
        // Without a store nothing has been loaded or locked, so there is no lock to release.
        if (driver.HasStore()) driver.store().ReleaseLock();
    }
    bool HoldsSlotLock() { return driver.store().HoldsLock(); }
    bool SlotReadOnly() { return driver.store().ReadOnly(); }
    // ChangedOnDisk returns the changed files; any entry at all counts as a change.
    bool SlotChangedOnDisk() { return !driver.store().ChangedOnDisk().empty(); }
    // What a load says is damaged, all files together.
    static std::string Damage(const FileResult& r) {
        // Each damage line ends in a newline, so a test can search the whole text for one phrase.
        std::string text;
        for (const FileDamage& d : r.damaged) text += d.what + "\n";
        return text;
    }

    fs::path root;
    fs::path folder;
    std::vector<std::pair<std::string, std::string>> saved;
    // The driver starts with an empty folder and gets the real one in SetUp. Saldek is declared
    // after it, so the driver is built before the reference to its person is taken.
    StoreDriver driver{DataFolder()};
    TPerson& Saldek = driver.person();
};

// --- The save under failing system calls ----------------------------------

TEST_F(DurableTest, EveryFailingStepOfASaveIsReportedAndKeepsThePreviousFile) {
    // strace is needed to make single system calls fail in a child process; a machine that forbids
    // tracing skips the test.
    const int strace = TryStrace();
    ASSERT_NE(strace, 127) << "strace is not installed; ./test installs it";
    if (strace != 0) {
        GTEST_SKIP() << "strace may not trace a program here (status " << strace << ")";
    }
    // A save made in this process leaves a known file holding "Gammal", which each failing case
    // below must leave untouched.
    ASSERT_TRUE(ReadSaldekFile(1).ok());
    SetShortText(Saldek.personnamn, "Gammal");
    ASSERT_TRUE(WriteSaldekFile().ok());
    const Bytes previous = ReadAll(Slot(1));

    // Each case names the calls strace makes fail, the errno it injects, the strerror text the
    // report must carry, and whether the rename already happened.
    const struct {
        const char* calls;
        const char* error;
        const char* reason;  // strerror of the error
        bool replaced;       // the rename was made before the failure
    } cases[] = {
        {"write", "ENOSPC", "No space left on device", false},
        {"fdatasync", "EIO", "Input/output error", false},
        {"close", "EIO", "Input/output error", false},
        {"rename,renameat,renameat2", "EACCES", "Permission denied", false},
        {"fsync", "EIO", "Input/output error", true},
    };
    // The child writes its report to this file, and each case reads it after the child exits.
    const fs::path report = root / "report.txt";
    // The program's loader closes files too, and stops when that fails: the
    // fault goes to the close that follows the flush of the temporary file,
    // counted in a save made first without faults. The write fault goes to
    // the write of the record itself, counted the same way, because under
    // the address sanitizer the runtime writes to a pipe of its own first.
    std::string closeAt, writeAt;
    {
        // A run with no faults, traced for the three calls, so the ordinal of the record's write
        // and of the first close after the flush can be found.
        const fs::path calls = root / "calls.txt";
        ASSERT_EQ(RunProgram({"strace", "-f", "-qq", "-o", calls.string(), "-e",
                              "trace=fdatasync,close,write", STORAGE_CHILD, "save", "1", "Ny",
                              report.string()}),
                  0);
        std::ifstream in(calls);
        int closes = 0, writes = 0;
        bool flushed = false;
        // The loop stops once closeAt is found. Writes are counted only until writeAt is set: if
        // the trace shows a sanitizer pipe write first and then one write returning SaldekSize,
        // writeAt becomes "2".
        for (std::string line; std::getline(in, line) && closeAt.empty();) {
            if (line.find("write(") != std::string::npos && writeAt.empty()) {
                ++writes;
                // strace ends each line with "= result", so a write returning exactly SaldekSize
                // bytes is taken for the record's write.
                if (line.find("= " + std::to_string(SaldekSize)) != std::string::npos)
                    writeAt = std::to_string(writes);
            }
            if (line.find("fdatasync(") != std::string::npos) flushed = true;
            if (line.find("close(") != std::string::npos) {
                ++closes;
                // The number counts every close from the start of the trace, since strace's when=
                // counts the same way.
                if (flushed) closeAt = std::to_string(closes);
            }
        }
        ASSERT_FALSE(closeAt.empty()) << ReadText(calls);
        ASSERT_FALSE(writeAt.empty()) << ReadText(calls);
        // The counting save left "Ny" in slot 1, so the previous file is put back before the
        // faulted runs.
        WriteAll(Slot(1), previous);
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.calls);
        // Without a when= part, every traced call of the listed kinds fails. close and write get
        // the ordinal found above, so the loader's earlier closes and writes succeed.
        std::string inject = std::string("inject=") + c.calls + ":error=" + c.error;
        if (std::string(c.calls) == "close") inject += ":when=" + closeAt;
        if (std::string(c.calls) == "write") inject += ":when=" + writeAt;
        const int status = RunProgram({"strace", "-f", "-qq", "-o", "/dev/null", "-e",
                                       std::string("trace=") + c.calls, "-e", inject, STORAGE_CHILD,
                                       "save", "1", "Ny", report.string()});
        // Exit status 1 is the child's report of a failed save.
        EXPECT_EQ(status, 1) << "the save must fail";
        const std::string said = ReadText(report);
        // The report must give the real reason, name a path in the data folder, and never fall
        // back to "Unknown error".
        EXPECT_NE(said.find(c.reason), std::string::npos) << said;
        EXPECT_NE(said.find(folder.string()), std::string::npos) << "names no file: " << said;
        EXPECT_EQ(said.find("Unknown error"), std::string::npos) << said;
        const Bytes now = ReadAll(Slot(1));
        // fsync fails after the rename, so the file must already be the new whole record; it is
        // then restored so the next case starts from the previous file.
        if (c.replaced) {
            // The file is whole and new; only its flush could not be confirmed.
            auto record = std::make_unique<TSaldek>();
            ASSERT_EQ(now.size(), SaldekSize);
            OverlayBytes(*record, now.data(), now.size());
            EXPECT_EQ(ShortText(record->personnamn), "Ny");
            WriteAll(Slot(1), previous);
        } else {
            EXPECT_TRUE(now == previous) << "the previous file was touched";
        }
        // Whatever step fails, the temporary file must be gone afterwards.
        EXPECT_TRUE(NamesIn(folder, "saldek_lon1.dat.tmp").empty()) << "a temporary file is left";
    }
}

TEST_F(DurableTest, SaveFlushesTheFileThenRenamesThenFlushesTheFolder) {
    const int strace = TryStrace();
    ASSERT_NE(strace, 127) << "strace is not installed; ./test installs it";
    if (strace != 0) {
        GTEST_SKIP() << "strace may not trace a program here (status " << strace << ")";
    }
    // A first save means the child's save replaces an existing file rather than making one.
    ASSERT_TRUE(ReadSaldekFile(2).ok());
    ASSERT_TRUE(WriteSaldekFile().ok());
    const fs::path calls = root / "calls.txt";
    // openat is traced too, to see the temporary file being opened and the folder being opened for
    // its flush.
    ASSERT_EQ(RunProgram({"strace", "-f", "-qq", "-o", calls.string(), "-e",
                          "trace=fdatasync,fsync,rename,renameat,renameat2,openat", STORAGE_CHILD,
                          "save", "2", "Ny", (root / "report.txt").string()}),
              0);
    // The save's calls, from the opening of its temporary file on.
    std::vector<std::string> lines;
    std::ifstream in(calls);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // Returns the first matching index at or after from, or lines.size() when none. Each search
    // starts where the last one ended, so a miss anywhere carries lines.size() through, and one
    // check on folderFlush covers the whole order.
    auto find = [&](std::size_t from, auto pred) {
        for (std::size_t i = from; i < lines.size(); ++i)
            if (pred(lines[i])) return i;
        return lines.size();
    };
    // The temporary file's name is the data file's name with ".dat.tmp-" and a suffix.
    const std::size_t temp =
        find(0, [](const std::string& l) { return l.find(".dat.tmp-") != std::string::npos; });
    const std::size_t flush =
        find(temp, [](const std::string& l) { return l.find("fdatasync(") != std::string::npos; });
    const std::size_t rename =
        find(flush, [](const std::string& l) { return l.find("rename") != std::string::npos; });
    // The folder must be opened read-only and as a directory, after the rename, for its own fsync.
    const std::string folderOpen = "\"" + folder.string() + "\", O_RDONLY";
    const std::size_t open = find(rename, [&](const std::string& l) {
        return l.find(folderOpen) != std::string::npos &&
               l.find("O_DIRECTORY") != std::string::npos;
    });
    const std::size_t folderFlush = find(open, [](const std::string& l) {
        // Only an fsync that returned 0 counts as the folder's flush.
        return l.find("fsync(") != std::string::npos && l.find(" = 0") != std::string::npos;
    });
    EXPECT_LT(folderFlush, lines.size()) << ReadText(calls);
}

// --- Links and special files ------------------------------------------------

TEST_F(DurableTest, LinkedDataFileIsNeitherReadNorWrittenThrough) {
    // The target stands for an unrelated file of the user's; it must still read "alias\n" at the
    // end.
    const fs::path target = root / "bashrc";
    WriteAll(target, Bytes{'a', 'l', 'i', 'a', 's', '\n'});
    fs::create_symlink(target, Slot(3));

    const FileResult read = ReadSaldekFile(3);
    // The load refuses the link and names it, the person stays empty, and even an overwriting save
    // is refused.
    EXPECT_EQ(read.status, FileResult::Failed);
    EXPECT_NE(read.reason.find("symbolisk länk"), std::string::npos);
    EXPECT_EQ(ShortText(Saldek.personnamn), "");
    EXPECT_FALSE(WriteSaldekFile(true).ok());

    // A link put in place after the load is not written through either.
    fs::remove(Slot(3));
    // After removing the link the slot loads as a new person, and a link then appears at the path
    // the save will use.
    ASSERT_EQ(ReadSaldekFile(3).status, FileResult::NewPerson);
    fs::create_symlink(target, Slot(3));
    const FileResult saved = WriteSaldekFile(true);
    EXPECT_EQ(saved.status, FileResult::Failed);
    EXPECT_NE(saved.reason.find("symbolisk länk"), std::string::npos);
    // The refused save leaves the link in place and writes nothing into its target.
    EXPECT_TRUE(fs::is_symlink(Slot(3)));
    EXPECT_EQ(ReadText(target), "alias\n");
}

// --- The folder ---------------------------------------------------------------

TEST_F(DurableTest, DataFolderFollowsTheRulesForItsPlace) {
    // This home does not exist until the test creates it below.
    const std::string home = (root / "home").string();
    const std::string latin1 = root.string() + "/h\xe5rd";  // "hård" in Latin-1 bytes
    // Each case gives XDG_DATA_HOME a value, or nullopt to unset it, and the folder expected, with
    // the trailing slash that Path() returns.
    const struct {
        const char* what;
        std::optional<std::string> xdg;
        std::string expected;  // the data folder
    } cases[] = {
        {"absolute", root.string() + "/xdg", root.string() + "/xdg/bolvenda64/"},
        {"relative is ignored", std::string("rel/share"), home + "/.local/share/bolvenda64/"},
        {"empty is ignored", std::string(""), home + "/.local/share/bolvenda64/"},
        {"unset", std::nullopt, home + "/.local/share/bolvenda64/"},
        {"Latin-1 bytes", latin1, latin1 + "/bolvenda64/"},
    };
    ::setenv("HOME", home.c_str(), 1);
    // A home that does not exist is no place for the data: it is not made.
    ::unsetenv("XDG_DATA_HOME");
    // While home is missing, MissingHome names it; once the folder exists it returns an empty
    // string.
    EXPECT_NE(DataFolder::MissingHome().find(home + " finns inte"), std::string::npos);
    // Locating with a missing home must not create the home.
    DataFolder::Locate(DataFolder::Use::Window);
    EXPECT_FALSE(fs::exists(home));
    fs::create_directories(home);
    EXPECT_EQ(DataFolder::MissingHome(), "");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.xdg) {
            ::setenv("XDG_DATA_HOME", c.xdg->c_str(), 1);
        } else {
            ::unsetenv("XDG_DATA_HOME");
        }
        // Each case locates anew under its own XDG_DATA_HOME.
        driver.UseFolder(DataFolder::Locate(DataFolder::Use::Window));
        EXPECT_EQ(driver.folder().Path(), c.expected);
        struct stat st {};
        // The folder exists and is open to its owner only.
        EXPECT_EQ(::stat(c.expected.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        // A relative value must not be resolved against the current folder.
        EXPECT_FALSE(fs::exists("rel")) << "made a folder under the current one";
        // The folder is used as it is spelled: a save lands there.
        ASSERT_TRUE(ReadSaldekFile(0).ok());
        EXPECT_TRUE(WriteSaldekFile(true).ok());
        EXPECT_EQ(::stat((c.expected + "saldek_lon0.dat").c_str(), &st), 0);
        ReleaseSlotLock();
    }
    // No folder was made under a wrongly decoded name.
    for (const auto& e : fs::directory_iterator(root)) {
        // Only the root's direct entries are checked, where a misdecoded folder would be made.
        EXPECT_EQ(e.path().string().find("\xef\xbf\xbd"), std::string::npos) << e.path();
    }
}

TEST_F(DurableTest, LockOfAFolderNamedInLatin1WorksToo) {
    // The folder name holds a byte that is not valid UTF-8, as in the test above.
    const std::string latin1 = root.string() + "/h\xe5rd";
    ::setenv("XDG_DATA_HOME", latin1.c_str(), 1);
    driver.UseFolder(DataFolder::Locate(DataFolder::Use::Window));
    ASSERT_TRUE(TakeSlotLock(4, false));
    // The lock file's name is the data file's name with ".lock" added, and releasing the lock
    // removes it.
    EXPECT_TRUE(fs::exists(latin1 + "/bolvenda64/saldek_lon4.dat.lock"));
    ReleaseSlotLock();
    EXPECT_FALSE(fs::exists(latin1 + "/bolvenda64/saldek_lon4.dat.lock"));
}

TEST_F(DurableTest, WithoutHomeTheAccountsHomeFromThePasswordDatabaseIsUsed) {
    const passwd* pw = ::getpwuid(::getuid());
    ASSERT_NE(pw, nullptr);
    const std::string accountHome = pw->pw_dir;
    // In the child this folder is bind-mounted over the account's real home.
    const fs::path stand = root / "accounthome";
    fs::create_directories(stand);
    // In a child with a mount namespace of its own, a fresh folder stands in
    // for the account's home, so the real one is not touched.
    const pid_t child = ::fork();
    // Exit status 77 means the namespace or the mounts could not be made, which the parent treats
    // as a skip. Making / private first keeps the bind mount from reaching the parent's namespace.
    if (child == 0) {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(stand.c_str(), accountHome.c_str(), nullptr, MS_BIND, nullptr) != 0) {
            ::_exit(77);
        }
        ::unsetenv("HOME");
        ::unsetenv("XDG_DATA_HOME");
        // With HOME and XDG_DATA_HOME both unset, Locate has only the password database entry to
        // go by.
        const DataFolder found = DataFolder::Locate(DataFolder::Use::Window);
        ::_exit(found.Path() == accountHome + "/.local/share/bolvenda64/" ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no mount namespace for a stand-in home";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(fs::is_directory(stand / ".local/share/bolvenda64"));
    // Nothing may be made at the filesystem root, as an empty home would give.
    EXPECT_FALSE(fs::exists("/.local/share/bolvenda64"));
}

TEST_F(DurableTest, StartTightensTheFolderAndFilesAndRemovesLeftOverTemporaryFiles) {
    // The folder and the three files of slot 3 are loosened to 0755 and 0644 before the start that
    // should tighten them.
    const Bytes record = RecordWithName(3, "Vidöppen");
    WriteAll(Slot(3), record);
    fs::permissions(folder, fs::perms(0755));
    fs::permissions(Slot(3), fs::perms(0644));
    const fs::path later = folder / "saldek_lon3_2031.dat";  // a continuation file
    WriteAll(later, record);
    fs::permissions(later, fs::perms(0644));
    const fs::path settings = folder / "saldek_lon3.json";  // the settings file
    WriteAll(settings, {'{', '}'});
    fs::permissions(settings, fs::perms(0644));
    const fs::path stray = folder / "saldek_lon3.dat.tmp-Ab12Cd";
    const fs::path straySettings = folder / "saldek_lon3.json.tmp-Mn90Op";
    const fs::path strayLater = folder / "saldek_lon3_2031.dat.tmp-Ef56Gh";
    const fs::path fresh = folder / "saldek_lon3.dat.tmp-Xy34Zw";  // a save in progress
    const fs::path other = folder / "anteckningar.txt";
    const fs::path notOurs = folder / "saldek_lon3_1999.dat.tmp-Ij78Kl";  // no year of ours
    for (const auto& p : {stray, strayLater, straySettings, fresh, other, notOurs}) {
        WriteAll(p, {'x'});
    }
    // Both access and modification times go back an hour. fresh keeps the current time, so it
    // counts as a save in progress and must stay.
    const timespec hourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    for (const auto& p : {stray, strayLater, straySettings, other, notOurs}) {
        ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), hourAgo, 0), 0);
    }

    // Locating for the window is what tightens the modes and removes old temporary files of the
    // slot's own files. other is not a temporary file and notOurs names no file of ours, so both
    // stay although they are old.
    DataFolder::Locate(DataFolder::Use::Window);
    EXPECT_EQ(Mode(folder), 0700u);
    EXPECT_EQ(Mode(Slot(3)), 0600u);
    EXPECT_EQ(Mode(later), 0600u);
    EXPECT_EQ(Mode(settings), 0600u);
    // Tightening changes modes only, never contents.
    EXPECT_TRUE(ReadAll(Slot(3)) == record);
    EXPECT_FALSE(fs::exists(stray));
    EXPECT_FALSE(fs::exists(strayLater));
    EXPECT_FALSE(fs::exists(straySettings));
    EXPECT_TRUE(fs::exists(fresh));
    EXPECT_TRUE(fs::exists(other));
    EXPECT_TRUE(fs::exists(notOurs));

    // Looked up for an export, nothing is tightened or removed.
    fs::permissions(later, fs::perms(0644));
    WriteAll(stray, {'x'});
    ASSERT_EQ(::utimensat(AT_FDCWD, stray.c_str(), hourAgo, 0), 0);
    // Locating read-only leaves the loosened mode and the old temporary file as they are.
    DataFolder::Locate(DataFolder::Use::ReadOnly);
    EXPECT_EQ(Mode(later), 0644u);
    EXPECT_TRUE(fs::exists(stray));
}

// --- Backups ------------------------------------------------------------------

TEST_F(DurableTest, EachSaveKeepsTheFileItReplacesAndTheLastTenStay) {
    ASSERT_TRUE(ReadSaldekFile(5).ok());
    std::vector<Bytes> replaced;
    // Thirteen saves: the first has no file to replace, so twelve replaced files are collected.
    for (int i = 0; i < 13; ++i) {
        if (fs::exists(Slot(5))) replaced.push_back(ReadAll(Slot(5)));
        SetShortText(Saldek.personnamn, "Version " + std::to_string(i));
        ASSERT_TRUE(WriteSaldekFile().ok());
    }
    const fs::path backups = folder / "backup";
    EXPECT_EQ(Mode(backups), 0700u);
    const auto names = NamesIn(backups, "saldek_lon5-");
    ASSERT_EQ(names.size(), 10u);
    ASSERT_EQ(replaced.size(), 12u);
    // names[i] is matched with replaced[2 + i], so the files of Version 0 and Version 1 are gone
    // and Versions 2 to 11 remain.
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_TRUE(ReadAll(backups / names[i]) == replaced[replaced.size() - 10 + i]);
    }
    // Another slot's backups are counted apart.
    ASSERT_TRUE(ReadSaldekFile(6).ok());
    ASSERT_TRUE(WriteSaldekFile().ok());
    SetShortText(Saldek.personnamn, "Sex");
    ASSERT_TRUE(WriteSaldekFile().ok());
    EXPECT_EQ(NamesIn(backups, "saldek_lon6-").size(), 1u);
    EXPECT_EQ(NamesIn(backups, "saldek_lon5-").size(), 10u);
}

TEST_F(DurableTest, BackupFolderThatIsALinkIsNotWrittenThrough) {
    ASSERT_TRUE(ReadSaldekFile(7).ok());
    ASSERT_TRUE(WriteSaldekFile().ok());
    const Bytes first = ReadAll(Slot(7));
    fs::create_directories(root / "elsewhere");
    // The backup folder is a link to another folder before the save that would fill it.
    fs::create_directory_symlink(root / "elsewhere", folder / "backup");
    SetShortText(Saldek.personnamn, "Ny");
    const FileResult saved = WriteSaldekFile();
    EXPECT_EQ(saved.status, FileResult::Failed);
    // The save fails naming the backup folder, nothing goes through the link, and the data file is
    // still the first save's.
    EXPECT_NE(saved.reason.find("backup"), std::string::npos) << saved.reason;
    EXPECT_TRUE(fs::is_empty(root / "elsewhere"));
    EXPECT_TRUE(ReadAll(Slot(7)) == first);
}

// --- Damaged files ------------------------------------------------------------

TEST_F(DurableTest, DamagedFileIsSaidAndKeptByteForByteBeforeItsFirstOverwrite) {
    Bytes wrongYear = RecordWithName(4, "Fel år");
    // The year is stored low byte first: 0xE1 + 0x07 * 256 = 225 + 1792 = 2017.
    wrongYear[0] = 0xE1;  // 2017
    wrongYear[1] = 0x07;
    Bytes wrongMonth = RecordWithName(4, "Fel månad");
    // A month of 13 is out of range.
    wrongMonth[4] = 13;
    // 10 * 1024 * 1024 = 10485760 bytes, the size the damage text must name.
    Bytes big(10 * 1024 * 1024, 0x5A);
    const Bytes record = RecordWithName(4, "Kort");
    const struct {
        const char* what;
        Bytes file;
        const char* said;
    } cases[] = {
        {"empty", {}, "0 byte"},
        {"header only", Bytes(record.begin(), record.begin() + 292), "292 byte"},
        {"10 MB", big, "10485760 byte"},
        {"year", wrongYear, "året 2017"},
        {"month", wrongMonth, "månaden 13"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every file of slot 4 is removed, damaged copies included, so each case counts only its
        // own copy.
        for (const auto& n : NamesIn(folder, "saldek_lon4")) fs::remove(folder / n);
        WriteAll(Slot(4), c.file);
        const FileResult read = ReadSaldekFile(4);
        // A damaged file still loads, with its damage listed, so the user can correct it.
        EXPECT_EQ(read.status, FileResult::Loaded);
        EXPECT_NE(Damage(read).find(c.said), std::string::npos) << Damage(read);
        EXPECT_TRUE(NamesIn(folder, "saldek_lon4-skadad-").empty()) << "kept before a write";

        SetShortText(Saldek.personnamn, "Rättad");
        // Two saves but one copy: it is made before the first overwrite only and holds the damaged
        // bytes exactly.
        ASSERT_TRUE(WriteSaldekFile().ok());
        ASSERT_TRUE(WriteSaldekFile().ok());
        const auto kept = NamesIn(folder, "saldek_lon4-skadad-");
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_TRUE(ReadAll(folder / kept[0]) == c.file);
    }
    // A later damaged file of the slot gets a copy of its own.
    const auto first = NamesIn(folder, "saldek_lon4-skadad-");
    // Three bytes is damage again, and the next save keeps a second copy beside the first.
    WriteAll(Slot(4), {1, 2, 3});
    ASSERT_FALSE(ReadSaldekFile(4).damaged.empty());
    SetShortText(Saldek.personnamn, "Rättad igen");
    ASSERT_TRUE(WriteSaldekFile().ok());
    const auto both = NamesIn(folder, "saldek_lon4-skadad-");
    ASSERT_EQ(both.size(), 2u);
    EXPECT_TRUE(ReadAll(folder / first[0]) == wrongMonth);
    EXPECT_TRUE(std::find(both.begin(), both.end(), first[0]) != both.end());
    // Called with 0, the name starts with the slot's base name, then "-skadad-", then "19".
    EXPECT_EQ(RecordFile::DamagedCopyName("saldek_lon4.dat", 0).rfind("saldek_lon4-skadad-19", 0),
              0u);
}

TEST_F(DurableTest, SoundFileIsNotCalledDamaged) {
    // A whole, valid record: no damage is listed and no copy is made on save.
    WriteAll(Slot(2), RecordWithName(2, "Hel"));
    const FileResult read = ReadSaldekFile(2);
    EXPECT_EQ(read.status, FileResult::Loaded);
    EXPECT_TRUE(read.damaged.empty()) << Damage(read);
    ASSERT_TRUE(WriteSaldekFile().ok());
    EXPECT_TRUE(NamesIn(folder, "saldek_lon2-skadad-").empty());
}

// --- Changes made elsewhere -----------------------------------------------------

TEST_F(DurableTest, FileChangedSinceTheLoadIsNotOverwrittenUnasked) {
    // The load starts from a file this test wrote.
    WriteAll(Slot(1), RecordWithName(1, "Först"));
    ASSERT_TRUE(ReadSaldekFile(1).ok());
    SetShortText(Saldek.personnamn, "Fönstret");
    EXPECT_FALSE(SlotChangedOnDisk());

    // Another copy saves the slot: same size, new file.
    ASSERT_EQ(RunProgram({STORAGE_CHILD, "save", "1", "Annan", (root / "r").string()}), 0);
    EXPECT_TRUE(SlotChangedOnDisk());
    // A plain save refuses, the other copy's record stays on disk, and the window's edit stays in
    // memory.
    EXPECT_EQ(WriteSaldekFile().status, FileResult::ChangedOnDisk);
    EXPECT_TRUE(ReadAll(Slot(1)) == RecordWithName(1, "Annan"));
    EXPECT_EQ(ShortText(Saldek.personnamn), "Fönstret");

    // Overwriting is a choice; afterwards the file is the window's again.
    EXPECT_TRUE(WriteSaldekFile(true).ok());
    EXPECT_FALSE(SlotChangedOnDisk());
    EXPECT_TRUE(WriteSaldekFile().ok());

    // A change in place, keeping the size, and a file that appears where
    // there was none, count too.
    {
        // One byte at offset 300 is changed in place, which keeps the size.
        std::fstream f(Slot(1), std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(300);
        f.put('x');
    }
    SetShortText(Saldek.personnamn, "Fönstret igen");
    EXPECT_EQ(WriteSaldekFile().status, FileResult::ChangedOnDisk);
    // Slot 8 loads as a new person with no file; a file made there afterwards also counts as a
    // change.
    ASSERT_EQ(ReadSaldekFile(8).status, FileResult::NewPerson);
    WriteAll(Slot(8), RecordWithName(8, "Ny här"));
    EXPECT_EQ(WriteSaldekFile().status, FileResult::ChangedOnDisk);
}

// --- Locks ----------------------------------------------------------------------

TEST_F(DurableTest, SecondCopyGetsTheHeldSlotReadOnlyAndLearnsWhoHoldsIt) {
    // other is another process holding slot 3. Waiting for its "held" line makes sure its lock is
    // taken before this process tries.
    Holder other(3);
    ASSERT_EQ(other.Line(), "held");
    ASSERT_EQ(other.Save("Annan"), "saved");

    SlotHolder holder;
    // The refusal fills holder with the other process's pid, this machine's host name and this
    // account's user name.
    EXPECT_FALSE(TakeSlotLock(3, false, &holder));
    EXPECT_EQ(holder.pid, other.pid());
    EXPECT_EQ(holder.host, QSysInfo::machineHostName().toStdString());
    EXPECT_EQ(holder.user, ::getpwuid(::getuid())->pw_name);
    // A held slot still loads, but read-only: even an overwriting save is refused as HeldElsewhere
    // and the file keeps the other copy's record.
    ASSERT_TRUE(ReadSaldekFile(3).ok());
    EXPECT_EQ(ShortText(Saldek.personnamn), "Annan");
    EXPECT_TRUE(SlotReadOnly());
    SetShortText(Saldek.personnamn, "Mitt");
    EXPECT_EQ(WriteSaldekFile(true).status, FileResult::HeldElsewhere);
    EXPECT_TRUE(ReadAll(Slot(3)) == RecordWithName(3, "Annan"));

    // Other slots are free.
    EXPECT_TRUE(TakeSlotLock(4, false));
    ASSERT_TRUE(ReadSaldekFile(4).ok());
    EXPECT_FALSE(SlotReadOnly());
    EXPECT_TRUE(WriteSaldekFile().ok());

    // The holder ends: the slot is free.
    other.End();
    // Once the holder has ended, slot 3 can be taken, and taking it gives up slot 4's lock, whose
    // file is gone.
    EXPECT_TRUE(TakeSlotLock(3, false));
    EXPECT_FALSE(fs::exists(folder / "saldek_lon4.dat.lock")) << "slot 4 was not released";
}

TEST_F(DurableTest, KilledHoldersLockIsTakenOver) {
    Holder other(6);
    ASSERT_EQ(other.Line(), "held");
    EXPECT_FALSE(TakeSlotLock(6, false));
    // A killed holder leaves its lock file behind; the lock is still taken over, because its
    // holder is gone.
    other.Kill();
    EXPECT_TRUE(fs::exists(folder / "saldek_lon6.dat.lock"));
    EXPECT_TRUE(TakeSlotLock(6, false));
    ASSERT_TRUE(ReadSaldekFile(6).ok());
    EXPECT_TRUE(HoldsSlotLock());
    EXPECT_TRUE(WriteSaldekFile().ok());
}

TEST_F(DurableTest, ChosenTakeOverStopsTheOldHoldersSaves) {
    Holder other(5);
    ASSERT_EQ(other.Line(), "held");
    ASSERT_EQ(other.Save("Gamla"), "saved");

    // Without force the live holder keeps the slot; with force the lock is taken over and the
    // holder's last save loads.
    EXPECT_FALSE(TakeSlotLock(5, false));
    EXPECT_TRUE(TakeSlotLock(5, true));
    ASSERT_TRUE(ReadSaldekFile(5).ok());
    EXPECT_EQ(ShortText(Saldek.personnamn), "Gamla");

    // The old holder's next save is refused: the slot is no longer its own.
    EXPECT_EQ(other.Save("Sent"), "heldelsewhere");
    EXPECT_TRUE(ReadAll(Slot(5)) == RecordWithName(5, "Gamla"));
    // Its end does not remove the new holder's lock.
    other.End();
    EXPECT_TRUE(HoldsSlotLock());
    SetShortText(Saldek.personnamn, "Ny");
    EXPECT_TRUE(WriteSaldekFile().ok());
}

}  // namespace
