// Saves a picture of the main window as a PNG file, for the README, and
// with a second file one of "Översikt":
//   screenshot <file.png> [overview.png]
// Runs on the platform given by QT_QPA_PLATFORM (e.g. under xvfb-run). It
// uses a fresh data folder in a temporary directory, with three sample
// persons saved in it, and fills in a sample week, so nobody's own data
// files are read or written.

#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

#include "application.h"
#include "datafile.h"
#include "daycolumns.h"
#include "daygrid.h"
#include "daysplit.h"
#include "etider.h"
#include "labelededit.h"
#include "overviewdialog.h"
#include "saldek.h"
#include "saldeklon.h"

namespace {

// A sample person saved in slot n: weekday shifts in December 2018.
bool SavePerson(int n, const char* name, int from, int to, int pause, int skipEvery) {
    TSaldek s{};
    SetDefaults(s, n);
    s.Year = 2018;
    s.Month = 12;
    SetShortText(s.personnamn, name);
    for (int d = 3; d <= 21; ++d) {
        if (ISODayOfWeek(EEncodeDateTime(2018, 12, d, 0, 0, 0, 0)) >= 6 || d % skipEvery == 0)
            continue;
        TsaldeklonRec& r = DayRec(s, 2018, 12, static_cast<std::uint32_t>(d));
        r.TimeFrom = static_cast<std::uint32_t>(from);
        r.TimeTo = static_cast<std::uint32_t>(to);
        r.Break = static_cast<std::uint32_t>(pause);
        SplitDay(2018, 12, d, r);
    }
    std::vector<unsigned char> bytes(SaldekSize);
    RecordToBytes(s, bytes.data());
    QFile f(QString::fromStdString(localPath + SlotFileName(n)));
    return f.open(QIODevice::WriteOnly) && f.write(reinterpret_cast<const char*>(bytes.data()),
                                                   SaldekSize) == static_cast<qint64>(SaldekSize);
}

void TypeInto(DayGrid* grid, int col, int row, const QString& keys) {
    const QRect cell = grid->cellRect(col, row);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      cell.center() - grid->viewport()->pos());
    QTest::keyClicks(grid->editor(), keys);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: screenshot <file.png> [overview.png]\n");
        return 2;
    }
    SaldekApplication app(argc, argv);
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    GetUserPath();
    constexpr int H = 3600;
    if (!SavePerson(1, "Bertil Berg", 7 * H, 16 * H, H / 2, 7) ||
        !SavePerson(2, "Cecilia Carlsson", 14 * H, 22 * H + H / 2, H / 2, 4) ||
        !SavePerson(4, "David Dahl", 22 * H, 30 * H, 0, 3))
        return 1;

    // The sample month is December 2018.
    TSaldekLonDlg::Today = [] { return QDate(2018, 12, 1); };
    TSaldekLonDlg window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) return 1;
    window.activateWindow();
    (void)QTest::qWaitForWindowActive(&window);

    window.LabeledEdit15->setText(QStringLiteral("Anna Andersson"));
    window.LabeledEdit14->setText(QStringLiteral("19800101-1234"));
    window.LabeledEdit16->setText(QStringLiteral("Hemtjänst Norr"));
    window.ComboBox1->setCurrentIndex(11);
    window.ComboBox1Change();

    DayGrid* grid = window.StringGrid1;
    grid->setFocus();
    struct Day {
        int day;
        const char* start;
        const char* end;
        const char* pause;
    };
    const Day days[] = {{3, "0700", "1530", "0030"},  {4, "1400", "2230", "0030"},
                        {5, "2200", "0600", "0000"},  {7, "0800", "1630", "0030"},
                        {8, "1600", "2200", "0000"},  {11, "0700", "1530", "0030"},
                        {12, "1400", "2230", "0030"}, {13, "1400", "2230", "0030"},
                        {15, "0900", "1700", "0100"}, {16, "0900", "1700", "0100"}};
    for (const Day& d : days) {
        TypeInto(grid, DayColumn::Start, d.day, QString::fromLatin1(d.start));
        TypeInto(grid, DayColumn::End, d.day, QString::fromLatin1(d.end));
        TypeInto(grid, DayColumn::Break, d.day, QString::fromLatin1(d.pause));
    }
    TypeInto(grid, DayColumn::Note, 13, QStringLiteral("lucia"));
    QTest::mouseClick(window.BitBtn3, Qt::LeftButton);
    TypeInto(grid, DayColumn::Start, 17, QString());
    QTest::qWait(100);

    if (!window.grab().save(QString::fromLocal8Bit(argv[1]), "PNG")) return 1;
    if (argc == 3) {
        window.showOverview();
        OverviewDialog* overview = window.overview();
        if (!QTest::qWaitForWindowExposed(overview)) return 1;
        QTest::qWait(100);
        if (!overview->grab().save(QString::fromLocal8Bit(argv[2]), "PNG")) return 1;
    }
    return 0;
}
