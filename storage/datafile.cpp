#include "datafile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "esmall.h"
#include "saldek.h"

std::string localPath;
std::string lastfilename;

namespace {

// Set when a data file exists but could not be read: the record then holds
// defaults, and saving them would destroy the person's data on disk.
bool saveBlocked = false;

constexpr auto kDataFolder = "bolvenda64";
constexpr QFileDevice::Permissions kOwnerOnlyFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions kOwnerOnlyFile =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner;

QString ToQt(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}
std::string FromQt(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

QString SlotPath() {
    return ToQt(localPath + lastfilename);
}

// Creates folder and any missing folders above it, each readable by the
// user alone: they will hold identity numbers and pay.
bool MakeOwnerOnlyFolders(const QString& folder) {
    QStringList missing;
    QString path = QDir::cleanPath(folder);
    while (!path.isEmpty() && !QFileInfo::exists(path)) {
        missing.prepend(path);
        const QString parent = QFileInfo(path).path();
        if (parent == path) break;
        path = parent;
    }
    const QDir root;
    for (const QString& p : missing) {
        if (!root.mkdir(p, kOwnerOnlyFolder)) return false;
    }
    return QFileInfo(folder).isDir();
}

FileResult Failure(const QString& reason) {
    return {FileResult::Failed, reason.toStdString()};
}

// Lays the file at path over record, which holds the slot's defaults. A
// missing file is a new person. Only a regular file is read: a link is not
// followed (its target may be any file of the user's), and a folder, pipe or
// device holds no record (a pipe would even stall the window).
FileResult LoadRecord(const std::string& path, TSaldek& record) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        if (err == ENOENT) return {FileResult::NewPerson, {}};
        if (err == ELOOP)
            return Failure(QStringLiteral("Filen är en symbolisk länk och läses inte"));
        return Failure(QString::fromLocal8Bit(std::strerror(err)));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Failure(QStringLiteral("Det är ingen vanlig fil"));
    }
    // Exactly one record's worth: a short file overlays the leading bytes
    // of the defaults, a longer one gives its first 503240 bytes.
    const auto image = std::make_unique<unsigned char[]>(SaldekSize);
    std::size_t got = 0;
    int readError = 0;
    while (got < SaldekSize) {
        const ssize_t r = ::read(fd, image.get() + got, SaldekSize - got);
        if (r < 0) {
            if (errno == EINTR) continue;
            readError = errno;
            break;
        }
        if (r == 0) break;
        got += static_cast<std::size_t>(r);
    }
    ::close(fd);
    OverlayBytes(record, image.get(), got);
    if (readError != 0) return Failure(QString::fromLocal8Bit(std::strerror(readError)));
    return {FileResult::Loaded, {}};
}

}  // namespace

void GetUserPath() {
    localPath.clear();
    const QString appData = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (appData.isEmpty()) return;  // file names then relative to the current folder
    const QString folder = appData + QLatin1Char('/') + QLatin1String(kDataFolder);
    if (QFileInfo(folder).isDir() || MakeOwnerOnlyFolders(folder)) {
        localPath = FromQt(folder) + '/';
    } else {
        localPath = FromQt(appData) + '/';
    }
}

std::string SlotFileName(int n) {
    if (n < 0 || n > 9) {
        throw std::out_of_range("Range check error: person slot " + std::to_string(n) +
                                " outside 0..9");
    }
    return std::string(SaldekFileName) + NumbStr(n, 0) + ".dat";
}

FileResult ReadSaldekFile(int n) {
    std::string name = SlotFileName(n);  // a bad slot stops here, before anything changes
    SetDefaults(Saldek, n);
    // The save target changes before the file is looked for, so that a new
    // person's first save creates the slot's file.
    lastfilename = std::move(name);
    saveBlocked = false;

    const FileResult result = LoadRecord(localPath + lastfilename, Saldek);
    if (!result.ok()) saveBlocked = true;
    return result;
}

FileResult ReadSlotRecord(int slot, TSaldek& record) {
    const std::string path = localPath + SlotFileName(slot);
    SetDefaults(record, slot);
    return LoadRecord(path, record);
}

FileResult WriteSaldekFile() {
    if (lastfilename.empty()) {
        return Failure(QStringLiteral("Ingen person är inläst, så det finns ingen fil att spara"));
    }
    if (saveBlocked) {
        return Failure(QStringLiteral("Filen kunde inte läsas och skrivs därför inte över"));
    }
    const QString path = SlotPath();
    const bool isNewFile = !QFileInfo::exists(path);

    // The record goes to a temporary file beside the target, which commit()
    // flushes to disk and renames over it: the old file stays whole until the
    // new one is complete. An existing file keeps its permissions.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return Failure(file.errorString());
    if (isNewFile && !file.setPermissions(kOwnerOnlyFile)) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return Failure(reason);
    }
    const auto image = std::make_unique<unsigned char[]>(SaldekSize);
    RecordToBytes(Saldek, image.get());
    if (file.write(reinterpret_cast<const char*>(image.get()), static_cast<qint64>(SaldekSize)) !=
        static_cast<qint64>(SaldekSize)) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return Failure(reason);
    }
    if (!file.commit()) return Failure(file.errorString());
    return {FileResult::Saved, {}};
}

bool SaveBlocked() {
    return saveBlocked;
}
