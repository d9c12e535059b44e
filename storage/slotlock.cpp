#include "slotlock.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QLockFile>
#include <QString>
#include <QSysInfo>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "fileio.h"

namespace {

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

// Locks another copy broke and took. Destroying one would remove the lock
// file, which is now the other copy's, so each is kept, unreleased, for the
// rest of the run; its handle goes with the process.
void KeepForTheRun(std::unique_ptr<QLockFile> lock) {
    static auto* broken = new std::vector<QLockFile*>;
    broken->push_back(lock.release());
}

}  // namespace

SlotLock::SlotLock(DataFolder folder, std::string fileName)
    : folder_(std::move(folder)), fileName_(std::move(fileName)) {}

SlotLock::~SlotLock() {
    Release();
    if (folderFd_ >= 0) ::close(folderFd_);
}

std::string SlotLock::LockPathBytes() const {
    return folder_.FilePath(fileName_ + ".lock");
}

bool SlotLock::Take(bool force, SlotHolder* holder) {
    if (asked_ && Held()) return true;
    Release();
    asked_ = true;
    // The lock file's path as Qt takes it. A folder whose name is no valid
    // text in the system's encoding is reached through the process's handle
    // on it.
    const QByteArray folder = QByteArray::fromStdString(folder_.Folder());
    const QString name = QString::fromStdString(fileName_ + ".lock");
    QString path;
    if (QFile::encodeName(QFile::decodeName(folder)) == folder) {
        path = QFile::decodeName(folder) + QLatin1Char('/') + name;
    } else {
        if (folderFd_ < 0)
            folderFd_ = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        path = QStringLiteral("/proc/self/fd/%1/").arg(folderFd_) + name;
    }
    auto lock = std::make_unique<QLockFile>(path);
    // Only a holder that is gone makes a lock stale, never its age: the
    // window holds its person for hours.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0) && force) {
        ::unlink(QFile::encodeName(path).constData());
        lock->tryLock(0);
    }
    if (lock->isLocked()) {
        lock_ = std::move(lock);
        return true;
    }
    FillHolder(path, holder);
    problem_ = WhyNotMade(static_cast<int>(lock->error()));
    if (holder) holder->problem = problem_;
    return false;
}

std::string SlotLock::WhyNotMade(int qtError) const {
    const std::string path = LockPathBytes();
    const std::string failed = "låsfilen " + path + " kunde inte skapas: ";
    if (qtError == QLockFile::LockFailedError) {
        // Something is at the lock's place. A lock file is another copy's
        // lock; anything else (a folder, say) is no lock, and no copy can
        // ever take it.
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return {};
        return failed + ErrnoText(S_ISDIR(st.st_mode) ? EISDIR : EEXIST);
    }
    // Qt keeps no reason for a lock file it could not create or fill (a
    // read-only folder or file system, a full disk). A file made and filled
    // the same way beside it tells the system's reason.
    std::string probe = path + ".prov-XXXXXX";
    const int fd = ::mkstemp(probe.data());
    int err = fd < 0 ? errno : 0;
    if (fd >= 0) {
        const std::string filling(128, 'x');
        if (!WriteAllBytes(fd, reinterpret_cast<const unsigned char*>(filling.data()),
                           filling.size()))
            err = errno;
        if (::close(fd) != 0 && err == 0) err = errno;
        ::unlink(probe.c_str());
    }
    if (err != 0) return failed + ErrnoText(err);
    // The probe went through: the trouble passed, or it is one Qt alone
    // meets. Still no lock, and no other copy holds it.
    return "låsfilen " + path + " kunde inte skapas";
}

void SlotLock::Release() {
    if (lock_) {
        // A lock another copy has broken and taken is that copy's now.
        if (IsOurs(*lock_)) {
            lock_.reset();
        } else {
            KeepForTheRun(std::move(lock_));
        }
    }
    asked_ = false;
}

bool SlotLock::Held() const {
    return lock_ && IsOurs(*lock_);
}
