// The window with a second copy of the program on the same data folder, a
// data file changed behind its back, a damaged file and a linked one: the
// person's data on disk is never lost, and the user is told.

#include <QFileInfo>
#include <QSysInfo>

#include <pwd.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "holder.h"
#include "windowfixture.h"

namespace {

class DataSafetyTest : public WindowTest {
public:
    // A save by another program, outside the window: name into slot n.
    void saveElsewhere(int n, const char* name) {
        const std::string report = (home.path() + QStringLiteral("/report")).toStdString();
        const std::string slot = std::to_string(n);
        const std::string command =
            std::string(STORAGE_CHILD) + " save " + slot + " '" + name + "' '" + report + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    QByteArray FileBytesOf(int n) const {
        QFile file(slotPath(n));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString Me() {
    return QString::fromLocal8Bit(::getpwuid(::getuid())->pw_name);
}

TEST_F(DataSafetyTest, PersonHeldByAnotherCopyIsShownReadOnlyAndSaysWhoHoldsIt) {
    writeSlot(0, [](TSaldek& s) { SetShortText(s.personnamn, "Hållen"); });
    Holder other(0);
    ASSERT_EQ(other.Line(), "held");
    TSaldekLonDlg& w = open();
    ASSERT_EQ(warnings.size(), 1);
    for (const QString& part : {Me(), QSysInfo::machineHostName(), QString::number(other.pid()),
                                QStringLiteral("skrivskyddad")}) {
        EXPECT_TRUE(warnings[0].contains(part))
            << part.toStdString() << " in " << warnings[0].toStdString();
    }
    EXPECT_EQ(w.LabeledEdit15->text(), QStringLiteral("Hållen"));

    // Saving asks to take over; no saves nothing, nor does a switch happen.
    w.LabeledEdit15->setText(QStringLiteral("Min"));
    click(w.BitBtn1);
    ASSERT_EQ(takeOverQuestions.size(), 1);
    EXPECT_TRUE(takeOverQuestions[0].contains(Me()));
    EXPECT_EQ(ShortText(readSlot(0)->personnamn), "Hållen");
    stepSpin(w.UpDown2, 1);
    EXPECT_EQ(takeOverQuestions.size(), 2);
    EXPECT_EQ(w.UpDown2->value(), 0);
    EXPECT_EQ(w.LabeledEdit15->text(), QStringLiteral("Min"));
    EXPECT_EQ(ShortText(readSlot(0)->personnamn), "Hållen");

    // Taking over saves, and the other copy can no longer save.
    takeOver = true;
    click(w.BitBtn1);
    EXPECT_EQ(ShortText(readSlot(0)->personnamn), "Min");
    EXPECT_EQ(other.Save("Sent"), "heldelsewhere");
    EXPECT_EQ(ShortText(readSlot(0)->personnamn), "Min");
    EXPECT_TRUE(changedQuestions.isEmpty());
    EXPECT_EQ(warnings.size(), 1);
}

TEST_F(DataSafetyTest, ReadOnlyPersonWithoutChangesIsLeftWithoutWriting) {
    Holder other(1);
    ASSERT_EQ(other.Line(), "held");
    TSaldekLonDlg& w = open();
    stepSpin(w.UpDown2, 1);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("skrivskyddad")));
    stepSpin(w.UpDown2, -1);
    EXPECT_EQ(w.UpDown2->value(), 0);
    EXPECT_TRUE(takeOverQuestions.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(slotPath(1)));
    // Slot 0 was released while 1 was shown, and is taken again.
    EXPECT_TRUE(w.Store().HoldsLock());
}

TEST_F(DataSafetyTest, KilledHoldersPersonIsTakenOverAtTheNextSave) {
    Holder other(0);
    ASSERT_EQ(other.Line(), "held");
    TSaldekLonDlg& w = open();
    ASSERT_EQ(warnings.size(), 1);
    other.Kill();
    w.LabeledEdit15->setText(QStringLiteral("Efter"));
    click(w.BitBtn1);
    EXPECT_TRUE(takeOverQuestions.isEmpty());
    EXPECT_EQ(ShortText(readSlot(0)->personnamn), "Efter");
    EXPECT_EQ(warnings.size(), 1);
}

// Copy A shows a person, another program saves it, A is switched to the
// next person: A asks before it writes, and each answer does what it says.
TEST_F(DataSafetyTest, FileChangedBehindTheWindowsBackIsAskedAbout) {
    using Choice = ChangedChoice;
    const struct {
        const char* what;
        Choice answer;
        bool switched;
        const char* onDisk;
        const char* shown;
    } cases[] = {
        {"cancel", Choice::Cancel, false, "Annan", "Fönster"},
        {"load the other version", Choice::LoadOther, false, "Annan", "Annan"},
        {"overwrite", Choice::Overwrite, true, "Fönster", nullptr},
    };
    int slot = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        changedQuestions.clear();
        TSaldekLonDlg& w = open();
        changedAnswer = c.answer;
        enterIntoSpin(w.MaskEdit2, QString::number(slot));
        ASSERT_EQ(w.UpDown2->value(), slot);
        w.LabeledEdit15->setText(QStringLiteral("Fönster"));
        typeInto(DayColumn::Start, 3, QStringLiteral("0800"));
        saveElsewhere(slot, "Annan");

        stepSpin(w.UpDown2, 1);
        ASSERT_EQ(changedQuestions.size(), 1);
        EXPECT_TRUE(changedQuestions[0].startsWith(
            QStringLiteral("Filen har ändrats av ett annat program sedan den lästes in.")));
        EXPECT_TRUE(changedQuestions[0].contains(slotPath(slot)));
        EXPECT_EQ(w.UpDown2->value(), c.switched ? slot + 1 : slot);
        EXPECT_EQ(ShortText(readSlot(slot)->personnamn), c.onDisk);
        if (c.shown) {
            EXPECT_EQ(w.LabeledEdit15->text(), QString::fromUtf8(c.shown));
        }
        if (c.answer == Choice::Cancel) {
            // Nothing of the window's data is lost, and the next try asks again.
            EXPECT_EQ(grid()->Cells(DayColumn::Start, 3), QStringLiteral("08:00"));
            click(w.BitBtn1);
            EXPECT_EQ(changedQuestions.size(), 2);
            EXPECT_EQ(ShortText(readSlot(slot)->personnamn), "Annan");
        }
        if (c.answer == Choice::LoadOther) {
            // The window's unsaved edits are kept as a copy in the data
            // file's layout, and the message says where.
            const QStringList copies =
                QDir(folder + QStringLiteral("backup"))
                    .entryList({QStringLiteral("saldek_lon%1-osparat-*Z.dat").arg(slot)},
                               QDir::Files);
            ASSERT_EQ(copies.size(), 1);
            const QString copy = folder + QStringLiteral("backup/") + copies[0];
            ASSERT_EQ(warnings.size(), 1);
            EXPECT_TRUE(warnings[0].contains(copy)) << warnings[0].toStdString();
            const QByteArray bytes = FileBytes(copy);
            ASSERT_EQ(bytes.size(), static_cast<qsizetype>(SaldekSize));
            auto kept = std::make_unique<TSaldek>();
            OverlayBytes(*kept, reinterpret_cast<const unsigned char*>(bytes.constData()),
                         SaldekSize);
            EXPECT_EQ(ShortText(kept->personnamn), "Fönster");
            EXPECT_EQ(DayRec(*kept, Saldek.Year, Saldek.Month, 3).TimeFrom, 8u * 3600);
            warnings.clear();
            // What is shown is now what is on disk: a save asks nothing.
            click(w.BitBtn1);
            EXPECT_EQ(changedQuestions.size(), 1);
        }
        slot += 2;
    }
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
}

// The lock cannot be made at all: the person opens read-only, every message
// gives the system's reason, no take-over of a window that does not exist is
// offered, and the title and "spara" say so until the cause is gone.
TEST_F(DataSafetyTest, LockThatCannotBeMadeSaysWhyAndOffersNoTakeOver) {
    const bool root = ::geteuid() == 0;
    struct Case {
        const char* what;
        // Makes the cause; gives the system's reason it should bring.
        std::function<std::string(DataSafetyTest&)> cause;
        std::function<void(DataSafetyTest&)> remove;
    };
    const Case cases[] = {
        {"a folder at the lock's place",
         [](DataSafetyTest& t) {
             EXPECT_TRUE(QDir().mkpath(t.slotPath(0) + QStringLiteral(".lock")));
             return std::string(std::strerror(EISDIR));
         },
         [](DataSafetyTest& t) { QDir().rmdir(t.slotPath(0) + QStringLiteral(".lock")); }},
        {"a read-only folder",
         [root](DataSafetyTest& t) {
             const QByteArray path = QFile::encodeName(t.folder);
             if (!root) {
                 EXPECT_EQ(::chmod(path.constData(), 0500), 0);
                 return std::string(std::strerror(EACCES));
             }
             // Root writes through modes: a read-only mount of the folder.
             EXPECT_EQ(::mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr), 0)
                 << std::strerror(errno);
             EXPECT_EQ(::mount(nullptr, path.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY,
                               nullptr),
                       0)
                 << std::strerror(errno);
             return std::string(std::strerror(EROFS));
         },
         [root](DataSafetyTest& t) {
             const QByteArray path = QFile::encodeName(t.folder);
             if (root) {
                 ::umount2(path.constData(), MNT_DETACH);
             } else {
                 ::chmod(path.constData(), 0700);
             }
         }},
        {"a full disk",
         [root](DataSafetyTest& t) {
             if (!root) {
                 // Without the right to mount, a file-size limit of nothing
                 // refuses the lock's bytes the way a full disk does.
                 ::signal(SIGXFSZ, SIG_IGN);
                 rlimit none{0, RLIM_INFINITY};
                 EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &none), 0);
                 return std::string(std::strerror(EFBIG));
             }
             // A small file system of its own holding the data file, filled
             // to the last byte.
             const QByteArray data = t.FileBytesOf(0);
             const QByteArray path = QFile::encodeName(t.folder);
             EXPECT_EQ(::mount("tmpfs", path.constData(), "tmpfs", 0, "size=2m"), 0)
                 << std::strerror(errno);
             QFile file(t.slotPath(0));
             EXPECT_TRUE(file.open(QIODevice::WriteOnly));
             file.write(data);
             file.close();
             QFile filler(t.folder + QStringLiteral("fyllnad"));
             EXPECT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
             const QByteArray block(4096, 'x');
             while (filler.write(block) == block.size()) {
             }
             return std::string(std::strerror(ENOSPC));
         },
         [root](DataSafetyTest& t) {
             if (!root) {
                 rlimit all{RLIM_INFINITY, RLIM_INFINITY};
                 ::setrlimit(RLIMIT_FSIZE, &all);
                 return;
             }
             QFile::remove(t.folder + QStringLiteral("fyllnad"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        warnings.clear();
        takeOverQuestions.clear();
        writeSlot(0, [](TSaldek& s) { SetShortText(s.personnamn, "Låst"); });
        const QByteArray before = FileBytes(slotPath(0));
        const std::string reason = c.cause(*this);
        struct Undo {
            const Case& c;
            DataSafetyTest& t;
            ~Undo() {
                c.remove(t);
                // The small file system, when one was mounted.
                ::umount2(QFile::encodeName(t.folder).constData(), MNT_DETACH);
            }
        } undo{c, *this};

        TSaldekLonDlg& w = open();
        ASSERT_EQ(warnings.size(), 1);
        EXPECT_TRUE(warnings[0].contains(QString::fromStdString(reason)))
            << warnings[0].toStdString();
        EXPECT_TRUE(warnings[0].contains(QStringLiteral("skrivskyddad")));
        EXPECT_FALSE(warnings[0].contains(QStringLiteral("annat fönster hos")));
        EXPECT_TRUE(w.windowTitle().contains(QStringLiteral("skrivskyddad")))
            << w.windowTitle().toStdString();
        EXPECT_EQ(w.BitBtn1->text(), QStringLiteral("skrivskyddad"));

        // Saving says why again and offers no take-over; nothing is written.
        w.LabeledEdit15->setText(QStringLiteral("Ändrad"));
        click(w.BitBtn1);
        EXPECT_TRUE(takeOverQuestions.isEmpty());
        ASSERT_EQ(warnings.size(), 2);
        EXPECT_TRUE(warnings[1].contains(QString::fromStdString(reason)))
            << warnings[1].toStdString();
        EXPECT_TRUE(warnings[1].contains(QStringLiteral("inget annat fönster")));
        EXPECT_EQ(FileBytes(slotPath(0)), before);
        EXPECT_TRUE(w.windowTitle().contains(QStringLiteral("skrivskyddad")));

        // The cause gone, the next save takes the lock and saves; the
        // window no longer says read-only.
        c.remove(*this);
        click(w.BitBtn1);
        EXPECT_EQ(warnings.size(), 2) << warnings.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(ShortText(readSlot(0)->personnamn), "Ändrad");
        EXPECT_FALSE(w.windowTitle().contains(QStringLiteral("skrivskyddad")));
        EXPECT_EQ(w.BitBtn1->text(), QStringLiteral("spara"));
        window.reset();
        QFile::remove(slotPath(0));
    }
}

// Without a home the program has no place for the data: it refuses to
// start instead of using the current folder.
TEST_F(DataSafetyTest, NoHomeRefusesTheStart) {
    const QByteArray oldHome = qgetenv("HOME");
    QStringList said;
    app()->reportError = [&said](const QString& text) { said << text; };
    qunsetenv("XDG_DATA_HOME");
    qputenv("HOME", "/nonexistent");
    EXPECT_TRUE(app()->RefuseWithoutHome());
    qputenv("XDG_DATA_HOME", "relative/share");
    EXPECT_TRUE(app()->RefuseWithoutHome());
    qputenv("HOME", home.path().toUtf8());
    EXPECT_FALSE(app()->RefuseWithoutHome());
    qputenv("HOME", oldHome);
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    app()->reportError = [this](const QString& text) { errors << text; };
    ASSERT_EQ(said.size(), 2);
    EXPECT_TRUE(said[0].contains(QStringLiteral("/nonexistent finns inte")))
        << said[0].toStdString();
    EXPECT_TRUE(said[0].contains(QStringLiteral("XDG_DATA_HOME")));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/nonexistent")));
}

TEST_F(DataSafetyTest, DamagedFileIsSaidOnceAndKeptBeforeItIsFirstWritten) {
    writeSlot(0, [](TSaldek& s) {
        SetShortText(s.personnamn, "Skadad");
        s.Month = 13;
    });
    const QByteArray original = FileBytes(slotPath(0));
    TSaldekLonDlg& w = open();
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("skadad"))) << warnings[0].toStdString();
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("månaden 13")));
    EXPECT_TRUE(warnings[0].contains(slotPath(0)));

    // Saved unchanged, it is not written; once something is typed, it is,
    // and the original is kept first.
    click(w.BitBtn1);
    EXPECT_TRUE(QDir(folder).entryList({QStringLiteral("saldek_lon0-skadad-*.dat")}).isEmpty());
    chooseMonth(3);
    w.LabeledEdit15->setText(QStringLiteral("Lagad"));
    click(w.BitBtn1);
    click(w.BitBtn1);
    EXPECT_EQ(warnings.size(), 1);
    const QStringList kept =
        QDir(folder).entryList({QStringLiteral("saldek_lon0-skadad-*.dat")}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(FileBytes(folder + kept[0]), original);
}

TEST_F(DataSafetyTest, LinkedDataFileIsRefusedAndItsTargetLeftAlone) {
    const QString target = home.path() + QStringLiteral("/bashrc");
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("alias ll='ls -l'\n");
    }
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::link(target, slotPath(2)));
    TSaldekLonDlg& w = open();
    enterIntoSpin(w.MaskEdit2, QStringLiteral("2"));
    ASSERT_EQ(w.UpDown2->value(), 2);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("symbolisk länk")))
        << warnings[0].toStdString();
    w.LabeledEdit15->setText(QStringLiteral("Ny"));
    click(w.BitBtn1);
    EXPECT_EQ(warnings.size(), 2);
    stepSpin(w.UpDown2, 1);
    EXPECT_EQ(w.UpDown2->value(), 3);
    EXPECT_TRUE(QFileInfo(slotPath(2)).isSymLink());
    EXPECT_EQ(FileBytes(target), QByteArray("alias ll='ls -l'\n"));
}

}  // namespace
