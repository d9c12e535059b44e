#include "xlsxexport.h"

#include <xlsxwriter.h>

#include <QFile>
#include <QTemporaryDir>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "etider.h"

namespace {

constexpr double SecondsPerDay = 86400.0;
constexpr double SecondsPerHour = 3600.0;

// The cell formats of a workbook, made once for it.
struct Formats {
    explicit Formats(lxw_workbook* book) {
        const auto numbers = [book](const char* pattern, bool bold = false) {
            lxw_format* f = workbook_add_format(book);
            if (pattern) format_set_num_format(f, pattern);
            if (bold) format_set_bold(f);
            return f;
        };
        heading = numbers(nullptr, true);
        date = numbers("yyyy-mm-dd");
        clock = numbers("hh:mm");
        duration = numbers("[h]:mm");
        count = numbers("0");
        hours = numbers("0.00");
        money = numbers("#,##0.00");
        totalText = numbers(nullptr, true);
        totalCount = numbers("0", true);
        totalHours = numbers("0.00", true);
        totalMoney = numbers("#,##0.00", true);
    }
    lxw_format *heading, *date, *clock, *duration, *count, *hours, *money;
    lxw_format *totalText, *totalCount, *totalHours, *totalMoney;
};

// Writes cells of one sheet and keeps the first failure.
class SheetWriter {
public:
    SheetWriter(lxw_worksheet* sheet, lxw_error& status) : sheet_(sheet), status_(status) {}

    void text(lxw_row_t row, lxw_col_t col, const std::string& value, lxw_format* format) {
        keep(worksheet_write_string(sheet_, row, col, value.c_str(), format));
    }
    void number(lxw_row_t row, lxw_col_t col, double value, lxw_format* format) {
        keep(worksheet_write_number(sheet_, row, col, value, format));
    }
    void width(lxw_col_t first, lxw_col_t last, double characters) {
        keep(worksheet_set_column(sheet_, first, last, characters, nullptr));
    }
    // The header line a printed sheet carries; "&" is the header's own sign.
    void printHeading(const std::string& title) {
        std::string escaped = "&C";
        for (const char c : title) {
            escaped += c;
            if (c == '&') escaped += '&';
        }
        if (escaped.size() > LXW_HEADER_FOOTER_MAX) escaped.resize(LXW_HEADER_FOOTER_MAX);
        keep(worksheet_set_header(sheet_, escaped.c_str()));
        worksheet_set_landscape(sheet_);
        worksheet_freeze_panes(sheet_, 1, 0);
    }

private:
    void keep(lxw_error e) {
        if (status_ == LXW_NO_ERROR) status_ = e;
    }
    lxw_worksheet* sheet_;
    lxw_error& status_;
};

std::string MonthText(std::uint32_t year, std::uint32_t month) {
    std::string name = GetMonthName(static_cast<std::int32_t>(month));
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name + " " + std::to_string(year);
}

// The spreadsheet's serial number of a date at midnight, plus seconds.
double Serial(std::uint32_t year, std::uint32_t month, int day, double seconds = 0) {
    lxw_datetime date = {static_cast<int>(year), static_cast<int>(month), day, 0, 0, 0};
    return lxw_datetime_to_excel_datetime(&date) + seconds / SecondsPerDay;
}

void WriteOverview(lxw_worksheet* sheet, const Formats& f, const std::vector<OverviewRow>& rows,
                   const std::string& monthText, lxw_error& status) {
    SheetWriter w(sheet, status);
    w.printHeading("Översikt " + monthText);
    const std::vector<OverviewColumn> columns = OverviewColumns(rows);
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const auto col = static_cast<lxw_col_t>(c);
        w.text(0, col, columns[c].heading, f.heading);
        const bool wide = columns[c].kind == OverviewKind::Text;
        w.width(col, col, wide ? 24 : 11);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const auto row = static_cast<lxw_row_t>(r + 1);
            const bool total = rows[r].slot < 0;
            const OverviewCell cell = OverviewCellOf(rows[r], columns[c]);
            if (columns[c].kind == OverviewKind::Text) {
                if (!cell.text.empty()) w.text(row, col, cell.text, total ? f.totalText : nullptr);
                continue;
            }
            if (!cell.number) continue;
            const auto value = static_cast<double>(*cell.number);
            switch (columns[c].kind) {
                case OverviewKind::Count:
                    w.number(row, col, value, total ? f.totalCount : f.count);
                    break;
                case OverviewKind::Hours:
                    w.number(row, col, value / SecondsPerHour, total ? f.totalHours : f.hours);
                    break;
                case OverviewKind::Money:
                    w.number(row, col, value / 100.0, total ? f.totalMoney : f.money);
                    break;
                case OverviewKind::Text:
                    break;
            }
        }
    }
}

void WritePerson(lxw_worksheet* sheet, const Formats& f, const PersonMonth& pm,
                 const std::string& monthText, lxw_error& status) {
    SheetWriter w(sheet, status);
    const MonthSummary& m = pm.month;
    w.printHeading("Tidrapport " + pm.person.name + ", " + monthText);

    std::vector<std::string> headings = {"datum",  "från",    "till",  "rast",
                                         "timmar", "ötenkel", "ötkval"};
    for (const SummaryCategory& c : m.categories) headings.push_back(c.names.sums);
    headings.push_back("anteckning");
    const auto noteColumn = static_cast<lxw_col_t>(headings.size() - 1);
    for (std::size_t c = 0; c < headings.size(); ++c)
        w.text(0, static_cast<lxw_col_t>(c), headings[c], f.heading);
    w.width(0, 0, 12);
    w.width(1, noteColumn - 1, 10);
    w.width(noteColumn, noteColumn, 40);

    lxw_row_t row = 1;
    for (const SummaryDay& d : m.days) {
        if (!d.inMonth || !d.HasTime()) continue;
        w.number(row, 0, Serial(m.year, m.month, d.day), f.date);
        // A time of day on its own date: an end past midnight (30:00) is
        // 06:00 of the next date, so that end minus start is the shift.
        if (d.timeFrom != 0 || d.timeTo != 0) {
            w.number(row, 1, Serial(m.year, m.month, d.day, d.timeFrom), f.clock);
            w.number(row, 2, Serial(m.year, m.month, d.day, d.timeTo), f.clock);
        }
        w.number(row, 3, d.pause / SecondsPerDay, f.duration);
        lxw_col_t col = 4;
        w.number(row, col++, static_cast<double>(d.net) / SecondsPerHour, f.hours);
        for (const std::int64_t v : d.overtime)
            w.number(row, col++, static_cast<double>(v) / SecondsPerHour, f.hours);
        for (std::size_t i = 0; i < m.categories.size(); ++i)
            w.number(row, col++, static_cast<double>(d.categories[i]) / SecondsPerHour, f.hours);
        // A note of "0.00" is the empty note of older files, as on the report.
        if (!d.info.empty() && d.info != "0.00") w.text(row, noteColumn, d.info, nullptr);
        ++row;
    }

    // The month's sums, from the summary: the same figures as the window's,
    // each category's as it is paid.
    w.text(row, 0, "Summa", f.totalText);
    lxw_col_t col = 4;
    w.number(row, col++, static_cast<double>(m.hours.net) / SecondsPerHour, f.totalHours);
    for (const std::int64_t v : m.hours.overtime)
        w.number(row, col++, static_cast<double>(v) / SecondsPerHour, f.totalHours);
    for (const SummaryCategory& c : m.categories)
        w.number(row, col++, static_cast<double>(c.seconds) / SecondsPerHour, f.totalHours);
    row += 2;

    // Who, and the month's pay as "summera" shows it; an amount that cannot
    // be paid is left empty.
    const auto line = [&](const std::string& label, const std::optional<std::int64_t>& ore) {
        w.text(row, 0, label, nullptr);
        if (ore) w.number(row, 1, static_cast<double>(*ore) / 100.0, f.money);
        ++row;
    };
    w.text(row, 0, "namn", nullptr);
    w.text(row++, 1, pm.person.name, nullptr);
    w.text(row, 0, "personnummer", nullptr);
    w.text(row++, 1, pm.person.number, nullptr);
    w.text(row, 0, "område", nullptr);
    w.text(row++, 1, pm.person.area, nullptr);
    line("månadslön", m.wage);
    for (const SummaryCategory& c : m.categories) line(c.names.sums, c.ore);
    for (std::size_t i = 0; i < OvertimeCount; ++i) {
        if (m.overtimePay[i].paid) line(i == 0 ? "ötenkel" : "ötkval", m.overtimePay[i].ore);
    }
    line(m.terms.holidayPay ? "före skatt, inkl. semesterlön" : "före skatt", m.gross);
    w.text(row, 0, "skatt %", nullptr);
    w.number(row++, 1, m.terms.taxPercent, f.count);
    line("efter skatt", m.net);
}

}  // namespace

QString PersonSheetName(int slot, const std::string& name) {
    QString sheet = QString::number(slot) + QLatin1Char(' ') + QString::fromStdString(name);
    for (QChar& c : sheet) {
        if (QStringLiteral("[]:*?/\\").contains(c) || c.category() == QChar::Other_Control)
            c = u'_';
    }
    sheet = sheet.trimmed();
    if (sheet.size() > LXW_SHEETNAME_MAX) {
        sheet.truncate(LXW_SHEETNAME_MAX);
        if (sheet.back().isHighSurrogate()) sheet.chop(1);
    }
    // A sheet name cannot end in an apostrophe.
    while (sheet.endsWith(u'\'')) sheet.chop(1);
    return sheet.trimmed();
}

bool XlsxWorkbook(const std::vector<OverviewRow>& overview, const std::vector<PersonMonth>& months,
                  std::uint32_t year, std::uint32_t month, QByteArray& bytes, QString* error) {
    const auto fail = [error](const QString& why) {
        if (error) *error = QStringLiteral("Arbetsboken kunde inte göras: %1").arg(why);
        return false;
    };
    // libxlsxwriter writes a file; a folder of this process's own, readable
    // by the user alone, holds it and its working files until it is read.
    QTemporaryDir folder;
    if (!folder.isValid()) return fail(folder.errorString());
    const QByteArray path = QFile::encodeName(folder.filePath(QStringLiteral("arbetsbok.xlsx")));
    QByteArray workFolder = QFile::encodeName(folder.path());
    lxw_workbook_options options = {};
    options.tmpdir = workFolder.data();
    errno = 0;
    lxw_workbook* book = workbook_new_opt(path.constData(), &options);
    if (!book) return fail(QString::fromLocal8Bit(std::strerror(errno ? errno : ENOMEM)));

    const std::string monthText = MonthText(year, month);
    std::string title = "Timmar " + monthText;
    lxw_doc_properties properties = {};
    properties.title = title.data();
    workbook_set_properties(book, &properties);

    const Formats formats(book);
    lxw_error status = LXW_NO_ERROR;
    lxw_worksheet* first = workbook_add_worksheet(book, "Översikt");
    if (!first) status = LXW_ERROR_MEMORY_MALLOC_FAILED;
    if (first) WriteOverview(first, formats, overview, monthText, status);
    for (const PersonMonth& pm : months) {
        const std::string name = PersonSheetName(pm.slot, pm.person.name).toStdString();
        lxw_worksheet* sheet = workbook_add_worksheet(book, name.c_str());
        if (!sheet) {
            if (status == LXW_NO_ERROR) status = LXW_ERROR_MEMORY_MALLOC_FAILED;
            continue;
        }
        WritePerson(sheet, formats, pm, monthText, status);
    }
    errno = 0;
    const lxw_error closed = workbook_close(book);
    const int closeErrno = errno;
    if (status == LXW_NO_ERROR) status = closed;
    if (status != LXW_NO_ERROR) {
        QString why = QString::fromUtf8(lxw_strerror(status));
        if (closeErrno != 0)
            why += QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(std::strerror(closeErrno)));
        return fail(why);
    }
    QFile made(QFile::decodeName(path));
    if (!made.open(QIODevice::ReadOnly)) return fail(made.errorString());
    bytes = made.readAll();
    if (made.error() != QFileDevice::NoError) return fail(made.errorString());
    return true;
}
