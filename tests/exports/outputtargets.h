#pragma once
// The places an export must not write, made beside a data folder of the
// test's own: one table, tried on the command line and through every file
// dialog of the window. Each target says what the refusal must name and
// which file must keep its bytes; after the attempt, Check() says what went
// wrong, if anything.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

inline QByteArray BytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A small tmpfs, mounted for a test and gone with it. Mounting needs root;
// Mount() says why it could not.
class ScratchMount {
public:
    ScratchMount() = default;
    ScratchMount(const ScratchMount&) = delete;
    ScratchMount& operator=(const ScratchMount&) = delete;
    ~ScratchMount() {
        if (!at_.isEmpty()) ::umount2(QFile::encodeName(at_).constData(), MNT_DETACH);
    }

    bool Mount(const QString& at, const char* options, QString* why) {
        QDir().mkpath(at);
        if (::mount("tmpfs", QFile::encodeName(at).constData(), "tmpfs", 0, options) != 0) {
            *why = QStringLiteral("tmpfs at %1 could not be mounted: %2")
                       .arg(at, QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
        at_ = at;
        return true;
    }
    // Makes the mount read-only from now on.
    bool MakeReadOnly(QString* why) {
        if (::mount(nullptr, QFile::encodeName(at_).constData(), nullptr, MS_REMOUNT | MS_RDONLY,
                    nullptr) != 0) {
            *why = QStringLiteral("%1 could not be made read-only: %2")
                       .arg(at_, QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
        return true;
    }
    // Fills the file system to the last byte with one file.
    void Fill() {
        QFile filler(at_ + QStringLiteral("/fyllnad"));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return;
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size()) {
        }
        // The last page of a file that did not fit whole.
        while (filler.write("x", 1) == 1) {
        }
    }

private:
    QString at_;
};

struct OutputTarget {
    QString what;
    QString path;     // as the user gives it
    QString said;     // a part of the message that refuses it
    QString guarded;  // a file whose bytes must stay as they are, or empty
    QByteArray guardedBytes;
    mode_t kind = 0;  // S_IFIFO, S_IFCHR, ...: what the path must still be
    QString absent;   // a path that must still not exist, or empty

    // What went wrong with the target after an export was refused, or empty.
    QString Check() const {
        if (!guarded.isEmpty() && BytesOf(guarded) != guardedBytes)
            return guarded + QStringLiteral(" was changed");
        struct stat st {};
        if (kind && (::lstat(QFile::encodeName(path).constData(), &st) != 0 ||
                     (st.st_mode & S_IFMT) != kind))
            return path + QStringLiteral(" is no longer what it was");
        if (!absent.isEmpty() && QFileInfo::exists(absent))
            return absent + QStringLiteral(" was made");
        const QDir folder = QFileInfo(path).dir();
        if (!folder.entryList({QStringLiteral("*.tmp-*")}, QDir::Files | QDir::Hidden).isEmpty())
            return QStringLiteral("a temporary file was left in ") + folder.path();
        return {};
    }
};

// The targets, made now. `data` is the data folder, which holds
// saldek_lon0.dat; `scratch` a folder of the test's for links, pipes and the
// like. `readOnly` is mounted read-only when the test runs as root (the
// superuser writes into any folder whose mode says no); without root the
// folder's mode says it, and no device node can be made: that row is left
// out, and said so.
inline std::vector<OutputTarget> MakeOutputTargets(const QString& data, const QString& scratch,
                                                   ScratchMount& readOnly) {
    QDir().mkpath(scratch);
    QDir().mkpath(data + QStringLiteral("/backup"));
    const QString dataFile = data + QStringLiteral("/saldek_lon0.dat");
    const QString lock = data + QStringLiteral("/saldek_lon0.dat.lock");
    const QString backup = data + QStringLiteral("/backup/saldek_lon0-20180903-120000-000.dat");
    // The window holds a real lock; the command line finds this one.
    if (!QFileInfo::exists(lock)) WriteBytes(lock, "4711\nvärd\nsaldeklon\n");
    WriteBytes(backup, BytesOf(dataFile));
    const auto local = [](const QString& p) { return QFile::encodeName(p); };

    std::vector<OutputTarget> t;
    // A row: what it is, the path given, what the refusal says, the file
    // that must keep its bytes, what the path must still be, and a path that
    // must not come to be.
    const auto add = [&t](const QString& what, const QString& path, const QString& said,
                          const QString& guarded = {}, mode_t kind = 0,
                          const QString& absent = {}) {
        OutputTarget row;
        row.what = what;
        row.path = path;
        row.said = said;
        row.guarded = guarded;
        row.guardedBytes = guarded.isEmpty() ? QByteArray() : BytesOf(guarded);
        row.kind = kind;
        row.absent = absent;
        t.push_back(row);
    };
    add(QStringLiteral("the data file"), dataFile, QStringLiteral("datamappen"), dataFile);
    QFile::link(dataFile, scratch + QStringLiteral("/lank.pdf"));
    add(QStringLiteral("a link to the data file"), scratch + QStringLiteral("/lank.pdf"),
        QStringLiteral("symbolisk länk"), dataFile, S_IFLNK);
    // scratch/../<data relative to scratch's parent>/saldek_lon0.dat
    add(QStringLiteral("the data file through .."),
        scratch + QStringLiteral("/../") + QFileInfo(scratch).dir().relativeFilePath(dataFile),
        QStringLiteral("datamappen"), dataFile);
    QFile::link(data, scratch + QStringLiteral("/datalank"));
    add(QStringLiteral("a new file through a link to the data folder"),
        scratch + QStringLiteral("/datalank/ny.pdf"), QStringLiteral("datamappen"), {}, 0,
        data + QStringLiteral("/ny.pdf"));
    add(QStringLiteral("the lock file"), lock, QStringLiteral("datamappen"), lock);
    add(QStringLiteral("a later year's data file"), data + QStringLiteral("/saldek_lon0_2031.dat"),
        QStringLiteral("datamappen"), {}, 0, data + QStringLiteral("/saldek_lon0_2031.dat"));
    add(QStringLiteral("a backup"), backup, QStringLiteral("datamappen"), backup);
    const QString hard = scratch + QStringLiteral("/andra-namnet.pdf");
    ::link(local(dataFile).constData(), local(hard).constData());
    add(QStringLiteral("a second name of the data file"), hard, QStringLiteral("andra namn på"),
        dataFile);

    const QString fifo = scratch + QStringLiteral("/fifo");
    ::mkfifo(local(fifo).constData(), 0600);
    add(QStringLiteral("a FIFO"), fifo, QStringLiteral("FIFO"), {}, S_IFIFO);
    const QString folder = scratch + QStringLiteral("/mapp");
    QDir().mkpath(folder);
    add(QStringLiteral("a folder"), folder, QStringLiteral("en mapp"), {}, S_IFDIR);
    const QString sock = scratch + QStringLiteral("/uttag");
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, local(sock).constData(), sizeof address.sun_path - 1);
    ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::close(s);
    add(QStringLiteral("a socket"), sock, QStringLiteral("socket"), {}, S_IFSOCK);
    if (::geteuid() == 0) {
        // A copy of /dev/full: written to, it would say the disk is full;
        // replaced, the node would be gone.
        const QString full = scratch + QStringLiteral("/full");
        ::mknod(local(full).constData(), S_IFCHR | 0666, ::makedev(1, 7));
        add(QStringLiteral("a device node"), full, QStringLiteral("enhetsfil"), {}, S_IFCHR);
    } else {
        std::printf("Not root: the row of a device node is left out.\n");
    }

    const QString ro = scratch + QStringLiteral("/skrivskyddad");
    const QString earlier = ro + QStringLiteral("/ut.pdf");
    QString why;
    if (::geteuid() == 0) {
        if (!readOnly.Mount(ro, "size=64k,mode=0755", &why) ||
            !WriteBytes(earlier, "förra månaden") || !readOnly.MakeReadOnly(&why)) {
            ADD_FAILURE() << why.toStdString();
        } else {
            add(QStringLiteral("a read-only folder"), earlier,
                QString::fromLocal8Bit(std::strerror(EROFS)), earlier);
        }
    } else {
        QDir().mkpath(ro);
        WriteBytes(earlier, "förra månaden");
        QFile::setPermissions(ro, QFile::ReadOwner | QFile::ExeOwner);
        add(QStringLiteral("a read-only folder"), ro + QStringLiteral("/ny.pdf"),
            QString::fromLocal8Bit(std::strerror(EACCES)), earlier, 0,
            ro + QStringLiteral("/ny.pdf"));
    }
    return t;
}
