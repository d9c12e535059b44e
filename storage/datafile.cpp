#include "datafile.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QLockFile>
#include <QString>
#include <QSysInfo>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <stdexcept>
#include <vector>

#include "esmall.h"
#include "saldek.h"

std::string localPath;
std::string lastfilename;

namespace {

// Set when a data file exists but could not be read: the record then holds
// defaults, and saving them would destroy the person's data on disk.
bool saveBlocked = false;

// The slot loaded last, -1 before the first load.
int currentSlot = -1;

// What the slot's file was when it was loaded or saved last; a save first
// checks that it still is, so that changes made by another program are not
// overwritten unseen.
struct FileStamp {
    bool exists = false;
    off_t size = 0;
    dev_t device = 0;
    ino_t inode = 0;
    timespec modified{};
};
FileStamp loadedStamp;

// The slot's file was found damaged at load and has not been written since:
// its original is kept before the first write over it.
bool keepDamagedOriginal = false;

constexpr auto kDataFolder = "bolvenda64";
constexpr auto kBackupFolder = "backup";
// A temporary file of a save: the target's name and this, then random
// letters. Only names of this shape are removed as left over.
constexpr std::string_view kTempMark = ".tmp-";
// A temporary file younger than this may belong to a save in progress in
// another copy of the program, and is left alone.
constexpr time_t kStrayTempAge = 120;

std::string Errno(int err) {
    if (err == 0) err = EIO;  // a call that failed without saying why
    return std::strerror(err);
}

// "<what> <file>: <the system's reason>".
FileResult Failure(const std::string& what, const std::string& path, int err) {
    return {FileResult::Failed, what + " " + path + ": " + Errno(err), {}};
}

FileStamp StampOf(const struct stat& st) {
    FileStamp s;
    s.exists = true;
    s.size = st.st_size;
    s.device = st.st_dev;
    s.inode = st.st_ino;
    s.modified = st.st_mtim;
    return s;
}

bool SameStamp(const FileStamp& a, const FileStamp& b) {
    if (a.exists != b.exists) return false;
    if (!a.exists) return true;
    return a.size == b.size && a.device == b.device && a.inode == b.inode &&
           a.modified.tv_sec == b.modified.tv_sec && a.modified.tv_nsec == b.modified.tv_nsec;
}

std::string Folder() {
    return localPath.empty() ? std::string(".") : localPath.substr(0, localPath.size() - 1);
}

std::string LocalTimeText(time_t t, const char* format) {
    struct tm local {};
    localtime_r(&t, &local);
    char text[64];
    std::strftime(text, sizeof text, format, &local);
    return text;
}

// Writes all of size bytes; false with errno set on a failure.
bool WriteAllBytes(int fd, const unsigned char* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t w = ::write(fd, data + done, size - done);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (w == 0) {
            errno = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(w);
    }
    return true;
}

// Flushes a folder, so that a rename or new name in it survives a power cut.
int FlushFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    int err = 0;
    if (::fsync(fd) != 0) err = errno;
    // Some file systems cannot flush a folder; there is nothing more to do.
    if (err == EINVAL || err == EROFS) err = 0;
    ::close(fd);
    return err;
}

// Creates the folder with mode 0700, or tightens it to 0700 when it is open
// to others. A symbolic link to a folder is followed: people move their
// data to a synced drive that way. False with errno when it is no folder.
bool OwnerOnlyFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0700) == 0) return true;
    if (errno != EEXIST) return false;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    if (!S_ISDIR(st.st_mode)) {
        errno = ENOTDIR;
        return false;
    }
    if ((st.st_mode & 077) != 0 && st.st_uid == ::geteuid()) ::chmod(path.c_str(), 0700);
    return true;
}

// Creates the folder and any missing folders above it, each for the user
// alone: they will hold identity numbers and pay.
bool MakeOwnerOnlyFolders(const std::string& folder) {
    std::vector<std::string> missing;
    std::string path = folder;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    struct stat st {};
    while (!path.empty() && ::stat(path.c_str(), &st) != 0) {
        missing.push_back(path);
        const auto slash = path.rfind('/');
        if (slash == std::string::npos || slash == 0) break;
        path.resize(slash);
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The per-user data folder: $XDG_DATA_HOME when absolute (a relative one is
// ignored, as the XDG rules say), else the home's .local/share. Empty when
// there is no home at all.
std::string UserDataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return xdg;
    std::string home;
    const char* envHome = std::getenv("HOME");
    if (envHome && envHome[0] == '/') {
        home = envHome;
    } else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/') {
        home = pw->pw_dir;
    }
    if (home.empty()) return {};
    while (home.size() > 1 && home.back() == '/') home.pop_back();
    if (home == "/") home.clear();
    return home + "/.local/share";
}

bool IsSlotFileName(const std::string& name, std::size_t* stemEnd) {
    // saldek_lonN.dat, N one digit
    const std::size_t stem = SaldekFileName.size();
    if (name.size() < stem + 5 || name.compare(0, stem, SaldekFileName) != 0) return false;
    if (name[stem] < '0' || name[stem] > '9' || name.compare(stem + 1, 4, ".dat") != 0)
        return false;
    *stemEnd = stem + 5;
    return true;
}

// Tightens the data files to the user alone and removes temporary files of
// saves that were cut off (a crash between writing and renaming).
void TidyDataFolder(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const int dfd = ::dirfd(dir);
    const time_t now = std::time(nullptr);
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        std::size_t end = 0;
        if (!IsSlotFileName(name, &end)) continue;
        struct stat st {};
        if (::fstatat(dfd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
            continue;
        if (end == name.size()) {
            if ((st.st_mode & 077) != 0 && st.st_uid == ::geteuid()) {
                const int fd = ::openat(dfd, name.c_str(),
                                        O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    ::fchmod(fd, st.st_mode & 0600);
                    ::close(fd);
                }
            }
        } else if (name.compare(end, kTempMark.size(), kTempMark) == 0 &&
                   now - st.st_mtim.tv_sec > kStrayTempAge) {
            ::unlinkat(dfd, name.c_str(), 0);
        }
    }
    ::closedir(dir);
}

// What is wrong with a loaded file, in Swedish, or empty.
std::string DamageOf(const TSaldek& record, std::size_t fileSize) {
    std::string damage;
    auto add = [&](const std::string& what) {
        if (!damage.empty()) damage += "; ";
        damage += what;
    };
    if (fileSize != SaldekSize) {
        add("filen är " + std::to_string(fileSize) + " byte lång i stället för " +
            std::to_string(SaldekSize));
    }
    if ((record.Year < TYearMin || record.Year > TYearMax)) {
        add("året " + std::to_string(record.Year) + " ligger utanför " + std::to_string(TYearMin) +
            "–" + std::to_string(TYearMax));
    }
    if ((record.Month < 1 || record.Month > 12)) {
        add("månaden " + std::to_string(record.Month) + " ligger utanför 1–12");
    }
    return damage;
}

// Lays the file at path over record, which holds the slot's defaults. A
// missing file is a new person. Only a regular file is read: a link is not
// followed (its target may be any file of the user's), and a folder, pipe or
// device holds no record (a pipe would even stall the window).
FileResult LoadRecord(const std::string& path, TSaldek& record, FileStamp* stamp) {
    if (stamp) *stamp = FileStamp{};
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        if (err == ENOENT) return {FileResult::NewPerson, {}, {}};
        if (err == ELOOP) return {FileResult::Failed, "Filen är en symbolisk länk och läses inte", {}};
        return {FileResult::Failed, Errno(err), {}};
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return {FileResult::Failed, "Det är ingen vanlig fil", {}};
    }
    if (stamp) *stamp = StampOf(st);
    // Exactly one record's worth: a short file overlays the leading bytes
    // of the defaults, a longer one gives its first 503240 bytes.
    std::size_t got = 0;
    int readError = 0;
    const auto readInto = [&](unsigned char* target) {
        while (got < SaldekSize) {
            const ssize_t r = ::read(fd, target + got, SaldekSize - got);
            if (r < 0) {
                if (errno == EINTR) continue;
                readError = errno;
                break;
            }
            if (r == 0) break;
            got += static_cast<std::size_t>(r);
        }
    };
    if constexpr (std::endian::native == std::endian::little) {
        // The record holds its numbers as the file does, so the file is read
        // straight into it: a second buffer of the record's size would be
        // fresh memory, whose first touch costs the start about a millisecond.
        readInto(reinterpret_cast<unsigned char*>(&record));
    } else {
        const auto image = std::make_unique<unsigned char[]>(SaldekSize);
        readInto(image.get());
        OverlayBytes(record, image.get(), got);
    }
    ::close(fd);
    if (readError != 0) return {FileResult::Failed, Errno(readError), {}};
    return {FileResult::Loaded, {}, DamageOf(record, static_cast<std::size_t>(st.st_size))};
}

// Copies the open file `from` to a new file `name` in the folder dfd, which
// must not exist yet, and flushes it. 0 or the errno of the failure.
int CopyToNewFile(int from, int dfd, const std::string& name) {
    const int to = ::openat(dfd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                            0600);
    if (to < 0) return errno;
    int err = 0;
    std::vector<unsigned char> buffer(1 << 16);
    off_t offset = 0;
    for (;;) {
        const ssize_t r = ::pread(from, buffer.data(), buffer.size(), offset);
        if (r < 0) {
            if (errno == EINTR) continue;
            err = errno;
            break;
        }
        if (r == 0) break;
        if (!WriteAllBytes(to, buffer.data(), static_cast<std::size_t>(r))) {
            err = errno;
            break;
        }
        offset += r;
    }
    if (err == 0 && ::fdatasync(to) != 0) err = errno;
    if (::close(to) != 0 && err == 0) err = errno;
    if (err != 0) ::unlinkat(dfd, name.c_str(), 0);
    return err;
}

// Opens the file about to be replaced, without following a link; -1 with
// errno ENOENT when there is none.
int OpenReplaced(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EISDIR;
        return -1;
    }
    return fd;
}

// Keeps a damaged file, byte for byte, beside it under a name that says so
// and when; an existing copy is never overwritten.
FileResult KeepDamagedOriginal(int slot, const std::string& path) {
    const int from = OpenReplaced(path);
    if (from < 0) {
        if (errno == ENOENT) return {FileResult::Saved, {}, {}};  // nothing left to keep
        return Failure("Den skadade filen kunde inte sparas undan från", path, errno);
    }
    const std::string folder = Folder();
    const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) {
        const int err = errno;
        ::close(from);
        return Failure("Mappen kunde inte öppnas:", folder, err);
    }
    const std::string name = DamagedCopyName(slot, std::time(nullptr));
    int err = EEXIST;
    std::string chosen;
    for (int n = 0; n < 100 && err == EEXIST; ++n) {
        chosen = n == 0 ? name
                        : name.substr(0, name.size() - 4) + "-" + std::to_string(n) + ".dat";
        err = CopyToNewFile(from, dfd, chosen);
    }
    ::close(from);
    ::close(dfd);
    if (err != 0) return Failure("Den skadade filen kunde inte sparas undan som", localPath + chosen, err);
    return {FileResult::Saved, {}, {}};
}

// Keeps the file about to be replaced in backup/ as
// saldek_lonN-YYYYMMDD-HHMMSS-mmm.dat and removes the oldest beyond ten.
// The kept version is a second name of the replaced file (a save never
// writes into a file, it renames a new one over it), or a copy where the
// file system has no second names.
FileResult KeepBackup(int slot, const std::string& path, std::string* made) {
    made->clear();
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return {FileResult::Saved, {}, {}};  // first save
    const std::string folder = localPath + kBackupFolder;
    // Made or checked afresh each save: the user may remove it. A link in
    // its place is not followed, so nothing is written outside the folder.
    struct stat bst {};
    if (::lstat(folder.c_str(), &bst) == 0 && !S_ISDIR(bst.st_mode)) {
        return Failure("Säkerhetskopian kunde inte göras i", folder, ENOTDIR);
    }
    if (!OwnerOnlyFolder(folder)) return Failure("Säkerhetskopian kunde inte göras i", folder, errno);
    const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dfd < 0) return Failure("Säkerhetskopian kunde inte göras i", folder, errno);

    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const std::string prefix = SlotFileName(slot).substr(0, SaldekFileName.size() + 1) + "-";
    char millis[24];
    std::snprintf(millis, sizeof millis, "-%03ld", now.tv_nsec / 1000000);
    std::string name = prefix + LocalTimeText(now.tv_sec, "%Y%m%d-%H%M%S") + millis;
    int err = EEXIST;
    std::string chosen;
    for (int n = 0; n < 100 && err == EEXIST; ++n) {
        // A second save in the same millisecond: "_01" sorts after ".dat".
        char suffix[8] = "";
        if (n > 0) std::snprintf(suffix, sizeof suffix, "_%02d", n);
        chosen = name + suffix + ".dat";
        err = ::linkat(AT_FDCWD, path.c_str(), dfd, chosen.c_str(), 0) == 0 ? 0 : errno;
        if (err != 0 && err != EEXIST) {
            const int from = OpenReplaced(path);
            err = from < 0 ? errno : CopyToNewFile(from, dfd, chosen);
            if (from >= 0) ::close(from);
        }
    }
    if (err != 0) {
        ::close(dfd);
        return Failure("Säkerhetskopian kunde inte göras:", folder + "/" + chosen, err);
    }
    *made = folder + "/" + chosen;
    ::close(dfd);
    return {FileResult::Saved, {}, {}};
}

// Removes the oldest kept versions of the slot beyond ten; the names sort by
// the time in them. Run once the save is complete.
void RemoveOldBackups(int slot) {
    const std::string folder = localPath + kBackupFolder;
    const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dfd < 0) return;
    const std::string prefix = SlotFileName(slot).substr(0, SaldekFileName.size() + 1) + "-";
    std::vector<std::string> kept;
    if (DIR* dir = ::fdopendir(::dup(dfd))) {
        while (const dirent* e = ::readdir(dir)) {
            const std::string n = e->d_name;
            if (n.size() > prefix.size() + 4 && n.compare(0, prefix.size(), prefix) == 0 &&
                n.compare(n.size() - 4, 4, ".dat") == 0) {
                kept.push_back(n);
            }
        }
        ::closedir(dir);
    }
    std::sort(kept.begin(), kept.end());
    for (std::size_t i = 0; i + BackupsPerSlot < kept.size(); ++i) {
        ::unlinkat(dfd, kept[i].c_str(), 0);
    }
    ::close(dfd);
}

// --- Locks -----------------------------------------------------------------

std::unique_ptr<QLockFile> slotLock;
// Locks another copy broke and took: kept unreleased for the rest of the run
// (releasing would remove the new holder's lock file).
std::vector<QLockFile*> brokenLocks;
int lockSlot = -1;      // slot whose lock was asked for last, -1 none
bool lockHeld = false;  // and whether it was got
int folderFd = -1;      // the data folder, for lock paths Qt cannot spell

// The lock file's path as Qt takes it. A folder whose name is no valid text
// in the system's encoding is reached through the process's handle on it.
QString LockPath(int slot) {
    const std::string name = SlotFileName(slot) + ".lock";
    const QByteArray folder = QByteArray::fromStdString(Folder());
    if (QFile::encodeName(QFile::decodeName(folder)) == folder) {
        return QFile::decodeName(folder + '/' + QByteArray::fromStdString(name));
    }
    if (folderFd < 0) folderFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return QStringLiteral("/proc/self/fd/%1/").arg(folderFd) + QString::fromStdString(name);
}

bool IsOurs(QLockFile& lock) {
    qint64 pid = 0;
    QString host, app;
    if (!lock.getLockInfo(&pid, &host, &app)) return false;
    return pid == QCoreApplication::applicationPid() &&
           (host.isEmpty() || host == QSysInfo::machineHostName());
}

void FillHolder(const QString& path, SlotHolder* holder) {
    if (!holder) return;
    *holder = SlotHolder{};
    QLockFile probe(path);
    qint64 pid = 0;
    QString host, app;
    if (probe.getLockInfo(&pid, &host, &app)) {
        holder->pid = pid;
        holder->host = host.toStdString();
    }
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
        if (const passwd* pw = ::getpwuid(st.st_uid)) {
            holder->user = pw->pw_name;
        } else {
            holder->user = std::to_string(st.st_uid);
        }
    }
}

}  // namespace

void GetUserPath() {
    localPath.clear();
    if (folderFd >= 0) {
        ::close(folderFd);
        folderFd = -1;
    }
    const std::string appData = UserDataFolder();
    if (appData.empty()) return;  // file names then relative to the current folder
    const std::string folder = appData + '/' + kDataFolder;
    if (MakeOwnerOnlyFolders(appData) && OwnerOnlyFolder(folder)) {
        localPath = folder + '/';
        TidyDataFolder(folder);
    } else {
        struct stat st {};
        if (::stat(appData.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) localPath = appData + '/';
    }
}

void FindUserPath() {
    localPath.clear();
    if (folderFd >= 0) {
        ::close(folderFd);
        folderFd = -1;
    }
    const std::string appData = UserDataFolder();
    if (appData.empty()) return;
    const std::string folder = appData + '/' + kDataFolder;
    struct stat st {};
    // Where GetUserPath would put the files: the program's folder, or the
    // per-user data folder itself when something else has the folder's name.
    const bool missing = ::lstat(folder.c_str(), &st) != 0;
    if (missing || (::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode))) {
        localPath = folder + '/';
    } else if (::stat(appData.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        localPath = appData + '/';
    }
}

std::string SlotFileName(int n) {
    if (n < 0 || n > 9) {
        throw std::out_of_range("Range check error: person slot " + std::to_string(n) +
                                " outside 0..9");
    }
    return std::string(SaldekFileName) + NumbStr(n, 0) + ".dat";
}

std::string DamagedCopyName(int n, long long secondsSinceEpoch) {
    return std::string(SaldekFileName) + NumbStr(n, 0) + "-skadad-" +
           LocalTimeText(static_cast<time_t>(secondsSinceEpoch), "%Y%m%d-%H%M%S") + ".dat";
}

FileResult ReadSaldekFile(int n) {
    std::string name = SlotFileName(n);  // a bad slot stops here, before anything changes
    SetDefaults(Saldek, n);
    // The save target changes before the file is looked for, so that a new
    // person's first save creates the slot's file.
    lastfilename = std::move(name);
    currentSlot = n;
    saveBlocked = false;

    const FileResult result = LoadRecord(localPath + lastfilename, Saldek, &loadedStamp);
    if (!result.ok()) saveBlocked = true;
    keepDamagedOriginal = result.status == FileResult::Loaded && !result.damage.empty();
    return result;
}

FileResult ReadSlotRecord(int slot, TSaldek& record) {
    const std::string path = localPath + SlotFileName(slot);
    SetDefaults(record, slot);
    return LoadRecord(path, record, nullptr);
}

bool SlotChangedOnDisk() {
    if (lastfilename.empty()) return false;
    struct stat st {};
    FileStamp now;
    if (::lstat((localPath + lastfilename).c_str(), &st) == 0) now = StampOf(st);
    return !SameStamp(now, loadedStamp);
}

FileResult WriteSaldekFile(bool overwriteChanges) {
    if (lastfilename.empty()) {
        return {FileResult::Failed, "Ingen person är inläst, så det finns ingen fil att spara", {}};
    }
    if (saveBlocked) {
        return {FileResult::Failed, "Filen kunde inte läsas och skrivs därför inte över", {}};
    }
    if (lockSlot >= 0 && (lockSlot != currentSlot || !HoldsSlotLock())) {
        return {FileResult::HeldElsewhere, "Personen hålls av ett annat fönster", {}};
    }
    const std::string path = localPath + lastfilename;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) return {FileResult::Failed, "Filen " + path + " är en symbolisk länk och skrivs inte över", {}};
        if (!S_ISREG(st.st_mode)) return {FileResult::Failed, "Filen " + path + " är ingen vanlig fil och skrivs inte över", {}};
    }
    if (!overwriteChanges && SlotChangedOnDisk()) {
        return {FileResult::ChangedOnDisk,
                "Filen har ändrats av ett annat program sedan den lästes in.", {}};
    }
    if (keepDamagedOriginal) {
        const FileResult kept = KeepDamagedOriginal(currentSlot, path);
        if (!kept.ok()) return kept;
        keepDamagedOriginal = false;
    }

    // The new record goes to a temporary file beside the target, made for
    // the user alone; the old file stays whole until the rename.
    std::string temp = path + std::string(kTempMark) + "XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return Failure("Den tillfälliga filen kunde inte skapas:", temp, errno);
    auto fail = [&](const char* what, int err) {
        ::unlink(temp.c_str());
        return Failure(what, temp, err);
    };
    ::fchmod(fd, 0600);
    const auto image = std::make_unique<unsigned char[]>(SaldekSize);
    RecordToBytes(Saldek, image.get());
    if (!WriteAllBytes(fd, image.get(), SaldekSize)) {
        const int err = errno;
        ::close(fd);
        return fail("Den tillfälliga filen kunde inte skrivas:", err);
    }
    if (::fdatasync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        return fail("Den tillfälliga filen kunde inte skrivas till disken:", err);
    }
    struct stat written {};
    ::fstat(fd, &written);
    if (::close(fd) != 0) return fail("Den tillfälliga filen kunde inte stängas:", errno);

    std::string backedUp;
    const FileResult backup = KeepBackup(currentSlot, path, &backedUp);
    if (!backup.ok()) {
        ::unlink(temp.c_str());
        return backup;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        // The file was not replaced, so it needs no kept version.
        if (!backedUp.empty()) ::unlink(backedUp.c_str());
        return fail("Filen kunde inte ersättas med den tillfälliga filen", errno);
    }
    loadedStamp = StampOf(written);
    // The rename reaches the disk only with its folder.
    if (const int err = FlushFolder(Folder()); err != 0) {
        return Failure("Mappen kunde inte skrivas till disken:", Folder(), err);
    }
    if (!backedUp.empty()) {
        RemoveOldBackups(currentSlot);
        FlushFolder(localPath + kBackupFolder);
    }
    return {FileResult::Saved, {}, {}};
}

bool SaveBlocked() {
    return saveBlocked;
}

bool TakeSlotLock(int n, bool force, SlotHolder* holder) {
    SlotFileName(n);  // a bad slot stops here
    if (lockSlot == n && lockHeld && HoldsSlotLock()) return true;
    ReleaseSlotLock();
    lockSlot = n;
    const QString path = LockPath(n);
    auto lock = std::make_unique<QLockFile>(path);
    // Only a holder that is gone makes a lock stale, never its age: the
    // window holds its person for hours.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0) && force) {
        ::unlink(QFile::encodeName(path).constData());
        lock->tryLock(0);
    }
    lockHeld = lock->isLocked();
    if (lockHeld) {
        slotLock = std::move(lock);
    } else {
        FillHolder(path, holder);
        if (holder && lock->error() != QLockFile::LockFailedError) {
            holder->problem = "låsfilen " + QFile::encodeName(path).toStdString() +
                              " kunde inte skapas" +
                              (lock->error() == QLockFile::PermissionError
                                   ? std::string(": ") + std::strerror(EACCES)
                                   : std::string());
        }
    }
    return lockHeld;
}

SlotOpening OpenSlot(int n) {
    SlotOpening opening;
    opening.held = TakeSlotLock(n, false, &opening.holder);
    opening.loaded = ReadSaldekFile(n);
    return opening;
}

void ReleaseSlotLock() {
    if (slotLock) {
        // A lock another copy has broken and taken is that copy's now:
        // unlocking would remove its lock file, so this one is dropped as
        // it is (its handle goes with the process).
        if (IsOurs(*slotLock)) {
            slotLock.reset();
        } else {
            brokenLocks.push_back(slotLock.release());
        }
    }
    lockSlot = -1;
    lockHeld = false;
}

bool HoldsSlotLock() {
    return lockHeld && slotLock && lockSlot == currentSlot && IsOurs(*slotLock);
}

bool SlotReadOnly() {
    return lockSlot >= 0 && lockSlot == currentSlot && !HoldsSlotLock();
}
