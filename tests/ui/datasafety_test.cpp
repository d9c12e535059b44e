// The window with a second copy of the program on the same data folder, a
// data file changed behind its back, a damaged file and a linked one: the
// person's data on disk is never lost, and the user is told.

#include <QFileInfo>
#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "holder.h"
#include "windowfixture.h"

namespace {

class DataSafetyTest : public WindowTest {
public:
    // A save by another program, outside the window: name into slot n.
    void saveElsewhere(int n, const char* name) {
        const std::string report = (home.path() + QStringLiteral("/report")).toStdString();
        const std::string slot = std::to_string(n);
        const std::string command = std::string(STORAGE_CHILD) + " save " + slot + " '" + name +
                                    "' '" + report + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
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
        EXPECT_TRUE(warnings[0].contains(part)) << part.toStdString() << " in "
                                                << warnings[0].toStdString();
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
            // What is shown is now what is on disk: a save asks nothing.
            click(w.BitBtn1);
            EXPECT_EQ(changedQuestions.size(), 1);
        }
        slot += 2;
    }
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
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
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("symbolisk länk"))) << warnings[0].toStdString();
    w.LabeledEdit15->setText(QStringLiteral("Ny"));
    click(w.BitBtn1);
    EXPECT_EQ(warnings.size(), 2);
    stepSpin(w.UpDown2, 1);
    EXPECT_EQ(w.UpDown2->value(), 3);
    EXPECT_TRUE(QFileInfo(slotPath(2)).isSymLink());
    EXPECT_EQ(FileBytes(target), QByteArray("alias ll='ls -l'\n"));
}

}  // namespace
