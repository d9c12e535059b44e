#include "printer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "etider.h"
#include "pdftools.h"
#include "person.h"
#include "printercanvas.h"
#include "printserver.h"
#include "report.h"

namespace {

struct WordBox {
    QString text;
    double xMin, yMin, xMax, yMax;
};

// The words of a PDF page with their boxes in points, from the top-left.
std::vector<WordBox> Words(const QString& path) {
    const ToolResult r =
        RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    std::vector<WordBox> out;
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    for (auto it = word.globalMatch(r.output); it.hasNext();) {
        const auto m = it.next();
        out.push_back({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(),
                       m.captured(3).toDouble(), m.captured(4).toDouble()});
    }
    return out;
}

const WordBox* Find(const std::vector<WordBox>& words, const QString& text) {
    for (const WordBox& w : words)
        if (w.text == text) return &w;
    return nullptr;
}

// A person with a few days of September 2018 entered.
class QtReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        std::memset(static_cast<TSaldek*>(s.get()), 0, sizeof(TSaldek));
        s->Year = 2018;
        s->Month = 9;
        SetShortText(s->personnamn, "Örjan Åström");
        SetShortText(s->personnummer, "19800101-1234");
        SetShortText(s->personarea, "Avdelning 3");
        for (int day : {3, 4, 5}) {
            TsaldeklonRec& r = DayRec(*s, 2018, 9, day);
            r.TimeFrom = 8 * 3600;
            r.TimeTo = 16 * 3600 + 1800;
            r.Break = 1800;
        }
        DayRec(*s, 2018, 9, 5).Obvard = 3600;
    }

    QString Path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    std::unique_ptr<TPerson> s = std::make_unique<TPerson>();
};

TEST_F(QtReportTest, PdfIsOneLandscapePageOfTheForm) {
    const QString path = Path(QStringLiteral("report.pdf"));
    QString error;
    ASSERT_TRUE(WriteReportPdf(*s, ReadClockDate(), path, &error)) << error.toStdString();

    const PdfFacts pdf = ReadPdf(path);
    ASSERT_TRUE(pdf.read) << pdf.why.toStdString();
    EXPECT_EQ(pdf.pages, 1);
    // A4 landscape: 842 x 595 points.
    EXPECT_NEAR(pdf.width, 842, 1);
    EXPECT_NEAR(pdf.height, 595, 1);

    // Row 1 reads, left to right, month, name and the title at the right
    // edge; the day lines and their sums follow, the footer comes last.
    const QString title = QStringLiteral("Tidrapport T3 för timavlönad personal");
    const QString firstLine = pdf.text.trimmed().section(QLatin1Char('\n'), 0, 0);
    EXPECT_TRUE(InOrder(firstLine, {QStringLiteral("September"), QStringLiteral("19800101-1234"),
                                    QStringLiteral("Örjan Åström"), title}))
        << firstLine.toStdString();
    EXPECT_TRUE(InOrder(
        pdf.text, {title, QStringLiteral("Avdelning 3"), QStringLiteral("Datum"),
                   QStringLiteral("08:00"), QStringLiteral("Summa"), QStringLiteral("24.00"),
                   QStringLiteral("1.00"), QStringLiteral("löneuppgifter ifylles av lönekontoret"),
                   QStringLiteral("attest"), QStringLiteral("bolvenda")}))
        << pdf.text.toStdString();
}

// Texts stand with their top-left corner where the layout puts them, and
// the title is measured with the font it is drawn in.
TEST_F(QtReportTest, TextsStandWhereTheLayoutPutsThem) {
    const QString path = Path(QStringLiteral("report.pdf"));
    QString error;
    ASSERT_TRUE(WriteReportPdf(*s, ReadClockDate(), path, &error)) << error.toStdString();

    // The same page as the file's, in device pixels at 300 dpi and points.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setResolution(300);
    const QRect page = printer.pageLayout().paintRectPixels(300);
    const QRectF pagePt = printer.pageLayout().paintRect(QPageLayout::Point);
    const double pt = 72.0 / 300;
    const int w = page.width() - 1, h = page.height() - 1;
    const int q = w / 26, stepx = (w - q) / 26, stepy = h / 46;

    const std::vector<WordBox> words = Words(path);
    const WordBox* month = Find(words, QStringLiteral("September"));
    const WordBox* personal = Find(words, QStringLiteral("personal"));
    const WordBox* summa = Find(words, QStringLiteral("Summa"));
    const WordBox* footer = Find(words, QStringLiteral("bolvenda"));
    ASSERT_TRUE(month && personal && summa && footer);

    EXPECT_NEAR(month->xMin, pagePt.left() + (q + 2 * stepx + 8) * pt, 1.0);
    EXPECT_NEAR(month->yMin, pagePt.top() + 10 * pt, 1.0);
    EXPECT_NEAR(summa->xMin, pagePt.left() + (q + 8) * pt, 1.0);
    EXPECT_NEAR(summa->yMin, pagePt.top() + (35 * stepy + 10) * pt, 1.0);
    // The title ends 10 units left of the frame.
    EXPECT_NEAR(personal->xMax, pagePt.left() + (w - 10) * pt, 1.5);
    EXPECT_NEAR(footer->xMin, pagePt.left() + (w / 2) * pt, 1.0);
    // The footer sits just above the frame's bottom.
    EXPECT_NEAR(footer->yMax, pagePt.top() + h * pt, 2.5);
    EXPECT_LT(footer->yMax, pagePt.top() + h * pt);
}

TEST_F(QtReportTest, FailureToWriteSaysWhyAndLeavesNothing) {
    const QString path = Path(QStringLiteral("no such folder/report.pdf"));
    QString error;
    EXPECT_FALSE(WriteReportPdf(*s, ReadClockDate(), path, &error));
    EXPECT_TRUE(error.contains(QDir::toNativeSeparators(path))) << error.toStdString();
    // A reason follows the file name.
    EXPECT_GT(error.section(QDir::toNativeSeparators(path), 1).trimmed().size(), 2)
        << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("no such folder"))));
}

TEST_F(QtReportTest, ExistingFileIsReplacedWholeOrKept) {
    const QString path = Path(QStringLiteral("report.pdf"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an earlier report");
    }
    // A month that cannot be printed keeps the earlier file as it was.
    s->Month = 13;
    QString error;
    EXPECT_FALSE(WriteReportPdf(*s, ReadClockDate(), path, &error));
    EXPECT_FALSE(error.isEmpty());
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), QByteArray("an earlier report"));
    }
    s->Month = 9;
    ASSERT_TRUE(WriteReportPdf(*s, ReadClockDate(), path, &error)) << error.toStdString();
    const PdfFacts pdf = ReadPdf(path);
    ASSERT_TRUE(pdf.read) << pdf.why.toStdString();
    EXPECT_EQ(pdf.pages, 1);
    // Nothing but the report is left in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("report.pdf")});
}

TEST_F(QtReportTest, PrintReportTurnsThePageToLandscape) {
    const QString path = Path(QStringLiteral("portrait.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    QString error;
    ASSERT_TRUE(PrintReport(*s, ReadClockDate(), printer, &error)) << error.toStdString();
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    const PdfFacts pdf = ReadPdf(path);
    ASSERT_TRUE(pdf.read) << pdf.why.toStdString();
    EXPECT_EQ(pdf.pages, 1);
    EXPECT_GT(pdf.width, pdf.height);
}

TEST_F(QtReportTest, MonthOutOfRangePrintsNothing) {
    for (auto [year, month] : {std::pair{2017u, 9u}, {2100u, 9u}, {2018u, 0u}, {2018u, 13u}}) {
        s->Year = year;
        s->Month = month;
        const QString path = Path(QStringLiteral("out-of-range.pdf"));
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        QString error;
        EXPECT_FALSE(PrintReport(*s, ReadClockDate(), printer, &error)) << year << "-" << month;
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(path)) << year << "-" << month;
    }
}

// A page that is thrown away never reaches the device.
TEST_F(QtReportTest, AbortedPageIsNeverSent) {
    const QString path = Path(QStringLiteral("aborted.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    PrinterCanvas canvas(printer);
    ASSERT_TRUE(canvas.BeginDoc());
    canvas.MoveTo(10, 10);
    canvas.LineTo(500, 10);
    canvas.TextOut(10, 20, "halvfärdig");
    canvas.Abort();
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_FALSE(canvas.Error().isEmpty());
    EXPECT_EQ(printer.printerState(), QPrinter::Idle);
}

TEST_F(QtReportTest, PrinterThatDoesNotExist) {
    QPrinter printer(QPrinter::HighResolution);
    QString error;
    EXPECT_FALSE(SelectPrinter(printer, QStringLiteral("saldeklon-ingen-sadan-skrivare"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("\"saldeklon-ingen-sadan-skrivare\"")))
        << error.toStdString();
    // The printer is left without a destination: printing with it fails.
    EXPECT_FALSE(PrintReport(*s, ReadClockDate(), printer, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(printer.printerState(), QPrinter::Idle);
}

// On paper the year stands beside the month, a long name stops short of the
// title, and the column captions keep inside their columns.
TEST_F(QtReportTest, NameAndCaptionsKeepToTheirPlaces) {
    SetShortText(s->personnamn,
                 "Bernadotte Carlsson-Lindqvist Ödegaard Westerberg "
                 "Söderström Hallström Nyberg");
    const QString path = Path(QStringLiteral("report.pdf"));
    QString error;
    ASSERT_TRUE(WriteReportPdf(*s, ReadClockDate(), path, &error)) << error.toStdString();
    const QString text = ReadPdf(path).text;
    EXPECT_TRUE(text.contains(QStringLiteral("September 2018"))) << text.toStdString();

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Landscape);
    const QRect page = printer.pageLayout().paintRectPixels(300);
    const QRectF pagePt = printer.pageLayout().paintRect(QPageLayout::Point);
    const double pt = 72.0 / 300;
    const int w = page.width() - 1;
    const int q = w / 26, stepx = (w - q) / 26;
    auto boundary = [&](int column) { return pagePt.left() + (q + column * stepx) * pt; };

    const std::vector<WordBox> words = Words(path);
    const WordBox* title = Find(words, QStringLiteral("Tidrapport"));
    ASSERT_TRUE(title);
    // Every word of row 1 left of the title ends before it begins.
    for (const WordBox& word : words) {
        if (std::abs(word.yMin - title->yMin) > 1 || word.xMin >= title->xMin) continue;
        EXPECT_LT(word.xMax, title->xMin) << word.text.toStdString();
    }
    EXPECT_TRUE(text.contains(QStringLiteral("…"))) << "the long name was not cut";

    // Captions of row 4 end before the next column's boundary.
    const WordBox* datum = Find(words, QStringLiteral("Datum"));
    ASSERT_TRUE(datum);
    int found = 0;
    for (const WordBox& word : words) {
        if (std::abs(word.yMin - datum->yMin) > 1) continue;
        const int column = static_cast<int>((word.xMin - pagePt.left()) / pt - q) / stepx;
        if (column > 17) continue;  // the note column and the last ones are wide
        EXPECT_LT(word.xMax, boundary(column + 1)) << word.text.toStdString();
        ++found;
    }
    EXPECT_EQ(found, 17);
}

TEST(DefaultPdfFileNameTest, MonthAndNameMakeASafeFileName) {
    struct Case {
        std::uint32_t year, month;
        const char* name;
        const char* expected;
    };
    const Case cases[] = {
        {2018, 9, "Anna Andersson", "tidrapport-2018-09-Anna Andersson.pdf"},
        {2030, 12, "Örjan Åström", "tidrapport-2030-12-Örjan Åström.pdf"},
        {2019, 1, "", "tidrapport-2019-01.pdf"},
        {2019, 1, "   ", "tidrapport-2019-01.pdf"},
        {2019, 1, "  Anna \t Berg ", "tidrapport-2019-01-Anna Berg.pdf"},
        {2019, 1, "../../etc/passwd", "tidrapport-2019-01-.._.._etc_passwd.pdf"},
        {2019, 1, "a\\b:c*d?e\"f<g>h|i", "tidrapport-2019-01-a_b_c_d_e_f_g_h_i.pdf"},
        {2019, 1,
         "Anna\x01"
         "Berg",
         "tidrapport-2019-01-Anna_Berg.pdf"},
    };
    auto s = std::make_unique<TPerson>();
    for (const Case& c : cases) {
        std::memset(static_cast<TSaldek*>(s.get()), 0, sizeof(TSaldek));
        s->Year = c.year;
        s->Month = c.month;
        SetShortText(s->personnamn, c.name);
        EXPECT_EQ(DefaultPdfFileName(*s).toStdString(), c.expected) << c.name;
    }
    // A control byte the code page leaves undefined, read from a file.
    s->Year = 2019;
    s->Month = 1;
    s->personnamn.length = 3;
    std::memcpy(s->personnamn.chars, "A\x81Z", 3);
    EXPECT_EQ(DefaultPdfFileName(*s).toStdString(), "tidrapport-2019-01-A_Z.pdf");
}

}  // namespace

int main(int argc, char** argv) {
    return RunTestsWithPrintServer<QGuiApplication>(argc, argv);
}
