// Speed of the month summary and the exports: ten persons with a full month
// of days, as one PDF, as a workbook, as CSV and as PAXml.

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "csvexport.h"
#include "datafolder.h"
#include "etider.h"
#include "exports.h"
#include "filenames.h"
#include "monthsummary.h"
#include "paxml.h"
#include "person.h"
#include "personmonth.h"

namespace {

constexpr int H = 3600;

// Person `slot` with every weekday of 2018 worked, 07:00 to 16:30 with half
// an hour's break, evenings and weekends booked now and then, and a note
// every Monday.
std::shared_ptr<TPerson> FullYear(int slot) {
    auto s = std::make_shared<TPerson>();
    SetDefaults(*s, slot);
    SetShortText(s->personnamn, "Person " + std::to_string(slot) + " Bänkström");
    SetShortText(s->personnummer, "800101-1231");
    for (std::uint32_t m = 1; m <= 12; ++m) {
        for (std::uint32_t d = 1; d <= static_cast<std::uint32_t>(GetDaysOfMonth(2018, m)); ++d) {
            const int weekday = ISODayOfWeek(EEncodeDateTime(2018, m, d, 0, 0, 0, 0));
            TsaldeklonRec& r = DayRec(*s, 2018, m, d);
            r.TimeFrom = 7 * H;
            r.TimeTo = 16 * H + H / 2;
            r.Break = H / 2;
            if (weekday >= 6) r.Obhelg = 9 * H;
            if (d % 5 == 0) r.Obvard = 2 * H;
            if (d % 7 == 0) r.Otenkel = H;
            if (weekday == 1) SetShortText(r.info, "möte; \"planering\"");
        }
    }
    return s;
}

struct Persons {
    Persons() {
        for (int slot = 0; slot < 10; ++slot) persons.push_back({slot, FullYear(slot), nullptr});
    }
    std::vector<ExportPerson> persons;
};

const Persons& Ten() {
    static const Persons p;
    return p;
}

// Ten persons times twelve months, summarized.
std::vector<PersonMonth> TenPersonsYear() {
    std::vector<PersonMonth> months;
    for (std::uint32_t m = 1; m <= 12; ++m) {
        std::vector<PersonMonth> one = SummarizePersons(Ten().persons, 2018, m, false, true);
        for (PersonMonth& pm : one) months.push_back(std::move(pm));
    }
    return months;
}

// One person's month: day lines, sums and pay, as the report and the
// exports take it.
void BM_MonthSummary(benchmark::State& state) {
    const TPerson& s = *Ten().persons[0].record;
    const PayTerms terms = PayTermsOf(s, false);
    for (auto _ : state) {
        auto summary = SummarizeMonth(s, 2018, 10, terms);
        benchmark::DoNotOptimize(summary);
    }
}
BENCHMARK(BM_MonthSummary)->Unit(benchmark::kMicrosecond);

// The sums and pay without the day notes, as the window's result fields
// take them after every edit.
void BM_MonthSums(benchmark::State& state) {
    const TPerson& s = *Ten().persons[0].record;
    const PayTerms terms = PayTermsOf(s, true);
    DaySplitMemo memo;
    for (auto _ : state) {
        auto summary = SummarizeMonth(s, 2018, 10, terms, BuiltInRules(), memo, DayNotes::Left);
        benchmark::DoNotOptimize(summary);
    }
}
BENCHMARK(BM_MonthSums)->Unit(benchmark::kMicrosecond);

// Summaries, pages and the file put in place, as "Alla personer, månaden…".
void BM_TenPersonsMonthPdf(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("alla.pdf"));
    // A data folder of its own, which the file is checked against.
    const DataFolder folder(dir.filePath(QStringLiteral("data/")).toStdString());
    for (auto _ : state) {
        QString error;
        if (!ExportMonth(folder, ExportFormat::Pdf, Ten().persons, true, 2018, 10, false, path,
                         &error))
            state.SkipWithError(error.toStdString().c_str());
    }
}
BENCHMARK(BM_TenPersonsMonthPdf)->Unit(benchmark::kMillisecond);

// Summaries, the workbook (overview and ten sheets) and the file put in
// place, as "Kalkylblad (xlsx)…".
void BM_TenPersonsMonthWorkbook(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("timmar.xlsx"));
    const DataFolder folder(dir.filePath(QStringLiteral("data/")).toStdString());
    for (auto _ : state) {
        QString error;
        if (!ExportMonth(folder, ExportFormat::Xlsx, Ten().persons, true, 2018, 10, false, path,
                         &error))
            state.SkipWithError(error.toStdString().c_str());
    }
}
BENCHMARK(BM_TenPersonsMonthWorkbook)->Unit(benchmark::kMillisecond);

// "Översikt" of ten saved persons: every data file read as saved (without
// its lock) and summed, and the lines with their totals made.
void BM_TenPersonsOverviewFilesRead(benchmark::State& state) {
    QTemporaryDir home;
    const DataFolder folder(home.filePath(QStringLiteral("data/")).toStdString());
    QDir().mkpath(home.filePath(QStringLiteral("data")));
    auto bytes = std::make_unique<unsigned char[]>(SaldekSize);
    for (const ExportPerson& p : Ten().persons) {
        RecordToBytes(*p.record, bytes.get());
        QFile f(QString::fromStdString(folder.FilePath(SlotFileName(p.slot))));
        if (!f.open(QIODevice::WriteOnly) ||
            f.write(reinterpret_cast<const char*>(bytes.get()), SaldekSize) !=
                static_cast<qint64>(SaldekSize)) {
            state.SkipWithError("the data files could not be written");
            return;
        }
    }
    for (auto _ : state) {
        const std::vector<SavedSlot> saved = ReadSavedSlots(folder, -1);
        auto rows = OverviewOf(saved, nullptr, 2018, 10, false);
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_TenPersonsOverviewFilesRead)->Unit(benchmark::kMillisecond);

// Ten persons times twelve months: summaries, text and the file written.
template <typename Make>
void TenPersonsYearFile(benchmark::State& state, Make make) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ut"));
    const DataFolder folder(dir.filePath(QStringLiteral("data/")).toStdString());
    std::size_t size = 0;
    for (auto _ : state) {
        const std::string text = make(TenPersonsYear());
        size = text.size();
        QString error;
        if (!WriteFileAtomically(folder, path, QByteArray::fromStdString(text), &error))
            state.SkipWithError(error.toStdString().c_str());
    }
    state.counters["bytes"] = static_cast<double>(size);
}

void BM_DaysCsvTenPersonsYear(benchmark::State& state) {
    TenPersonsYearFile(state, [](const std::vector<PersonMonth>& m) { return DaysCsv(m); });
}
BENCHMARK(BM_DaysCsvTenPersonsYear)->Unit(benchmark::kMillisecond);

void BM_SumsCsvTenPersonsYear(benchmark::State& state) {
    TenPersonsYearFile(state, [](const std::vector<PersonMonth>& m) { return SumsCsv(m); });
}
BENCHMARK(BM_SumsCsvTenPersonsYear)->Unit(benchmark::kMillisecond);

void BM_PaxmlTenPersonsYear(benchmark::State& state) {
    const PaxmlSettings settings;
    TenPersonsYearFile(state, [&](const std::vector<PersonMonth>& m) {
        std::string out;
        PaxmlDocument(m, settings, "2018-12-31T12:00:00", "saldeklon", out, nullptr);
        return out;
    });
}
BENCHMARK(BM_PaxmlTenPersonsYear)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
