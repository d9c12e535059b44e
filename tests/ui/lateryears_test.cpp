// The years after 2030 in the window, as a clerk reaches them: the year box
// typed or stepped past 2030, days typed into the grid, saved with Ctrl+S,
// summed with F9, and the program started again on the month shown last.
// The bytes land in the continuation files at the place their layout gives.

#include <QFileInfo>

#include "windowfixture.h"

namespace {

std::uint32_t NumberAt(const QByteArray& bytes, std::size_t offset) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value =
            value << 8 | static_cast<unsigned char>(bytes.at(static_cast<qsizetype>(offset) + i));
    }
    return value;
}

// A day's place in its continuation file, as the layout states it.
std::size_t StatedOffset(std::uint32_t year, std::uint32_t month, std::uint32_t day) {
    const std::uint32_t first = 2031 + (year - 2031) / 13 * 13;
    return 292 + ((year - first) * 12 + (month - 1)) * 3224 + (day - 1) * 104;
}

class LaterYearsTest : public WindowTest {
public:
    QByteArray fileBytes(const QString& name) const {
        QFile file(folder + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void saveWithKeys() {
        QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
        QCoreApplication::processEvents();
    }
    // Shows a year and month the way a clerk picks them.
    void show(int year, int month) {
        enterIntoSpin(window->MaskEdit1, QString::number(year));
        chooseMonth(month);
        ASSERT_EQ(Saldek.Year, static_cast<std::uint32_t>(year));
        ASSERT_EQ(Saldek.Month, static_cast<std::uint32_t>(month));
    }
};

TEST_F(LaterYearsTest, TypedDaysAfter2030LandInTheirContinuationFiles) {
    TSaldekLonDlg& w = open();
    struct Case {
        int year, month, day;
        const char* start;
        std::uint32_t seconds;
        const char* file;
    };
    const Case cases[] = {
        {2031, 1, 1, "0800", 8 * 3600, "saldek_lon0_2031.dat"},
        {2043, 12, 31, "0715", 7 * 3600 + 15 * 60, "saldek_lon0_2031.dat"},
        {2044, 1, 1, "0930", 9 * 3600 + 30 * 60, "saldek_lon0_2044.dat"},
    };
    for (const Case& c : cases) {
        show(c.year, c.month);
        typeInto(DayColumn::Start, c.day, QString::fromLatin1(c.start));
        typeInto(DayColumn::End, c.day, QStringLiteral("1600"));
        saveWithKeys();
    }
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        const QByteArray file = fileBytes(QString::fromLatin1(c.file));
        ASSERT_EQ(file.size(), static_cast<qsizetype>(SaldekSize));
        const std::size_t at = StatedOffset(c.year, c.month, c.day);
        EXPECT_EQ(NumberAt(file, at), c.seconds);
        EXPECT_EQ(NumberAt(file, at + 4), 16u * 3600);
    }
    // The data file keeps its size and a year of its own.
    const QByteArray data = fileBytes(QStringLiteral("saldek_lon0.dat"));
    ASSERT_EQ(data.size(), static_cast<qsizetype>(SaldekSize));
    EXPECT_LE(NumberAt(data, 0), 2030u);
    EXPECT_GE(NumberAt(data, 0), 2018u);
    // January 2044 is where the window stands, in the file that holds it.
    const QByteArray second = fileBytes(QStringLiteral("saldek_lon0_2044.dat"));
    EXPECT_EQ(NumberAt(second, 0), 2044u);
    EXPECT_EQ(NumberAt(second, 4), 1u);
    EXPECT_EQ(NumberAt(fileBytes(QStringLiteral("saldek_lon0_2031.dat")), 0), 0u);

    // F9 sums the month shown: 1 January 2044, 09:30 to 16:00.
    QTest::keyClick(window.get(), Qt::Key_F9);
    EXPECT_EQ(w.LabeledEdit5->text(), QStringLiteral("6.50"));
}

TEST_F(LaterYearsTest, ProgramStartsAgainOnTheMonthShownLast) {
    TSaldekLonDlg& w = open();
    show(2030, 12);
    typeInto(DayColumn::Start, 31, QStringLiteral("0800"));
    // One step of the year spin from 2030 into 2031.
    stepSpin(w.UpDown1, 1);
    ASSERT_EQ(Saldek.Year, 2031u);
    ASSERT_EQ(Saldek.Month, 12u);
    typeInto(DayColumn::Start, 24, QStringLiteral("1000"));
    saveWithKeys();
    window.reset();

    TSaldekLonDlg& again = open();
    EXPECT_EQ(again.UpDown1->value(), 2031);
    EXPECT_EQ(again.ComboBox1->currentIndex(), 11);
    EXPECT_EQ(grid()->Cells(DayColumn::Start, 24), QStringLiteral("10:00"));
    stepSpin(again.UpDown1, -1);
    EXPECT_EQ(grid()->Cells(DayColumn::Start, 31), QStringLiteral("08:00"));
    // Moved back into the data file's years and saved: it opens there.
    saveWithKeys();
    window.reset();
    TSaldekLonDlg& third = open();
    EXPECT_EQ(third.UpDown1->value(), 2030);
    EXPECT_EQ(third.ComboBox1->currentIndex(), 11);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
}

TEST_F(LaterYearsTest, PersonSwitchSavesAndLoadsTheLaterYearsToo) {
    TSaldekLonDlg& w = open();
    show(2050, 6);
    typeInto(DayColumn::Note, 10, QStringLiteral("kurs"));
    stepSpin(w.UpDown2, 1);  // saves person 0 first
    EXPECT_EQ(w.UpDown2->value(), 1);
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("saldek_lon0_2044.dat")));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("saldek_lon1_2044.dat")));
    stepSpin(w.UpDown2, -1);
    EXPECT_EQ(w.UpDown1->value(), 2050);
    EXPECT_EQ(w.ComboBox1->currentIndex(), 5);
    EXPECT_EQ(grid()->Cells(DayColumn::Note, 10), QStringLiteral("kurs"));
    // Nothing typed since: closing asks nothing.
    w.close();
    EXPECT_EQ(questions, 0);
}

// A data file of today's release, with the years 2018..2030 only: opened,
// one day typed and saved with Ctrl+S, it differs from before in that day's
// record alone, and no other file is made.
TEST_F(LaterYearsTest, DataFileOfTheEarlierYearsSavesUnchangedButForTheDayTyped) {
    writeSlot(0, [](TSaldek& s) {
        s.Year = 2024;
        s.Month = 6;
        s.timlon = 151.25;
        SetShortText(s.personnamn, "Åsa Öberg");
        for (std::uint32_t d = 1; d <= 30; ++d) {
            TsaldeklonRec& day = DayRec(s, 2024, 6, d);
            day.TimeFrom = 8 * 3600;
            day.TimeTo = 16 * 3600;
            day.Break = 1800;
        }
        SetShortText(DayRec(s, 2019, 2, 30).info, "30 februari");
    });
    const QByteArray before = fileBytes(QStringLiteral("saldek_lon0.dat"));
    open();
    saveWithKeys();  // nothing typed: nothing written
    EXPECT_EQ(fileBytes(QStringLiteral("saldek_lon0.dat")), before);
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("backup")));

    typeInto(DayColumn::End, 3, QStringLiteral("2000"));
    saveWithKeys();
    const QByteArray after = fileBytes(QStringLiteral("saldek_lon0.dat"));
    ASSERT_EQ(after.size(), before.size());
    const std::size_t day = DayRecOffset(2024, 6, 3);
    EXPECT_EQ(NumberAt(after, day + 4), 20u * 3600);
    for (qsizetype i = 0; i < after.size(); ++i) {
        const bool inTheDay = std::size_t(i) >= day && std::size_t(i) < day + 104;
        if (!inTheDay && after[i] != before[i]) {
            ADD_FAILURE() << "byte " << i << " changed";
            break;
        }
    }
    EXPECT_TRUE(QDir(folder).entryList({QStringLiteral("saldek_lon0_*")}).isEmpty());
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
