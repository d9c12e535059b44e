// Speed of the core: the holiday calendar, loading and saving a data file,
// and drawing the time report on a canvas and into a PDF file.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "datafolder.h"
#include "etider.h"
#include "holidays.h"
#include "person.h"
#include "personsettings.h"
#include "personstore.h"
#include "recordingcanvas.h"
#include "report.h"
#include "reportpdf.h"
#include "saldek.h"

namespace {

// Every date 2018..2030 classed once, with its ISO week and weekday given.
void BM_IsStorHelgAllDates(benchmark::State& state) {
    struct Date {
        std::int32_t y, m, d, week, weekday;
    };
    std::vector<Date> dates;
    for (int y = 2018; y <= 2030; ++y)
        for (int m = 1; m <= 12; ++m)
            for (int d = 1; d <= GetDaysOfMonth(y, m); ++d) {
                const double t = EEncodeDateTime(y, m, d, 0, 0, 0, 0);
                dates.push_back({y, m, d, ISOWeekOfYear(t), ISODayOfWeek(t)});
            }
    for (auto _ : state) {
        std::int32_t sum = 0;
        for (const Date& x : dates) {
            std::int32_t k = x.weekday;
            IsStorHelg(x.y, x.m, x.d, x.week, k);
            sum += k;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["dates"] = double(dates.size());
}
BENCHMARK(BM_IsStorHelgAllDates)->Unit(benchmark::kMicrosecond);

// The same, with the date encoding and ISO week and weekday done per date,
// as the day grid does for every painted cell.
void BM_DayClassAllDates(benchmark::State& state) {
    for (auto _ : state) {
        std::int32_t sum = 0;
        for (int y = 2018; y <= 2030; ++y)
            for (int m = 1; m <= 12; ++m)
                for (int d = 1; d <= GetDaysOfMonth(y, m); ++d) sum += DayClass(y, m, d);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_DayClassAllDates)->Unit(benchmark::kMicrosecond);

// The day class of every date the calendar supports, 2018..2099, in date
// order; "per_date" is the time of one.
void BM_DayClassAnyDate(benchmark::State& state) {
    struct Date {
        int y, m, d;
    };
    std::vector<Date> dates;
    for (int y = int(SupportedYearFirst); y <= int(SupportedYearLast); ++y)
        for (int m = 1; m <= 12; ++m)
            for (int d = 1; d <= GetDaysOfMonth(y, m); ++d) dates.push_back({y, m, d});
    for (auto _ : state) {
        std::int32_t sum = 0;
        for (const Date& x : dates) sum += DayClass(x.y, x.m, x.d);
        benchmark::DoNotOptimize(sum);
    }
    state.counters["per_date"] =
        benchmark::Counter(double(dates.size()), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}
BENCHMARK(BM_DayClassAnyDate)->Unit(benchmark::kMillisecond);

// A person with a full September 2018 saved in a data folder of its own,
// and days in 2031 and 2044 as well when asked for: its data file and two
// continuation files.
class SavedPerson {
public:
    explicit SavedPerson(bool laterYears = false)
        : store_(DataFolder(dir_.path().toStdString() + "/"), 0) {
        store_.Load(*person_);
        for (std::uint32_t d = 1; d <= 31; ++d) DayRec(*person_, 2018, 9, d).TimeFrom = 8 * 3600;
        if (laterYears) {
            DayRec(*person_, 2031, 3, 2).TimeFrom = 8 * 3600;
            DayRec(*person_, 2044, 3, 2).TimeFrom = 8 * 3600;
        }
        store_.Save(*person_);
    }
    PersonStore& store() { return store_; }
    TPerson& person() { return *person_; }

private:
    QTemporaryDir dir_;
    PersonStore store_;
    std::unique_ptr<TPerson> person_ = std::make_unique<TPerson>();
};

void BM_ReadSaldekFile(benchmark::State& state) {
    SavedPerson saved;
    for (auto _ : state) benchmark::DoNotOptimize(saved.store().Load(saved.person()));
}
BENCHMARK(BM_ReadSaldekFile)->Unit(benchmark::kMicrosecond);

// Atomic and durable: temporary file, fdatasync, close, the replaced file
// kept in backup/ (and the oldest beyond ten removed), rename, folder flush.
// A day changes before each save: a person saved unchanged is not written.
void BM_WriteSaldekFile(benchmark::State& state) {
    SavedPerson saved;
    std::uint32_t i = 0;
    for (auto _ : state) {
        DayRec(saved.person(), 2018, 10, 1).TimeFrom = ++i;
        if (!saved.store().Save(saved.person()).ok()) state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_WriteSaldekFile)->Unit(benchmark::kMillisecond);

// A person with a data file and two continuation files, one day of 2031
// changed before each save: only saldek_lon0_2031.dat is written, the same
// work for the disk as the data file's save above.
void BM_SaveOneContinuationFile(benchmark::State& state) {
    SavedPerson saved(true);
    std::uint32_t i = 0;
    for (auto _ : state) {
        DayRec(saved.person(), 2031, 3, 2).TimeFrom = ++i;
        if (!saved.store().Save(saved.person()).ok()) state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SaveOneContinuationFile)->Unit(benchmark::kMillisecond);

// A day and the rule set changed before each save: the data file and the
// settings file are written together, all or nothing across a crash (both
// new files flushed, then the record of the save flushed with the folder,
// then both put in place, the folder flushed, the record removed).
void BM_SaveHoursAndRuleSet(benchmark::State& state) {
    SavedPerson saved;
    PersonSettings settings;
    std::uint32_t i = 0;
    for (auto _ : state) {
        DayRec(saved.person(), 2018, 10, 1).TimeFrom = ++i;
        settings.SetRuleSetFrom(2018, 9, i % 2 ? "hrf" : "handels");
        if (!saved.store().Save(saved.person(), settings).ok()) state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SaveHoursAndRuleSet)->Unit(benchmark::kMillisecond);

// A save of that person unchanged: every file's bytes made and compared,
// nothing written.
void BM_SaveUnchangedPerson(benchmark::State& state) {
    SavedPerson saved(true);
    for (auto _ : state) benchmark::DoNotOptimize(saved.store().Save(saved.person()));
}
BENCHMARK(BM_SaveUnchangedPerson)->Unit(benchmark::kMicrosecond);

// What the disk itself takes for the same atomic save with plain system
// calls and nothing else: the 503240 bytes to a temporary file beside the
// target, fdatasync, rename over the target, fsync of the folder. No durable
// save can be faster.
void BM_DiskFlushFloor(benchmark::State& state) {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    const std::string target = dir.filePath(QStringLiteral("floor.dat")).toStdString();
    const std::string temporary = target + ".new";
    const std::vector<char> bytes(SaldekSize, 'x');
    for (auto _ : state) {
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const bool written = fd >= 0 &&
                             ::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size()) &&
                             ::fdatasync(fd) == 0;
        if (fd >= 0) ::close(fd);
        if (!written || ::rename(temporary.c_str(), target.c_str()) != 0) {
            state.SkipWithError("save failed");
            break;
        }
        const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const bool flushed = dfd >= 0 && ::fsync(dfd) == 0;
        if (dfd >= 0) ::close(dfd);
        if (!flushed) {
            state.SkipWithError("folder flush failed");
            break;
        }
    }
}
BENCHMARK(BM_DiskFlushFloor)->Unit(benchmark::kMillisecond);

std::unique_ptr<TPerson> FullMonth() {
    auto s = std::make_unique<TPerson>();
    SetDefaults(*s, 0);
    SetShortText(s->personnamn, "Anna Andersson");
    for (std::uint32_t d = 1; d <= 30; ++d) {
        TsaldeklonRec& r = DayRec(*s, 2018, 9, d);
        r.TimeFrom = 8 * 3600;
        r.TimeTo = 16 * 3600 + 1800;
        r.Break = 1800;
        r.Obvard = 3600;
        SetShortText(r.info, "kassa");
    }
    return s;
}

// The whole page on the recording canvas the layout tests read: every line
// and text kept, in a canvas made afresh for each page.
void BM_ReportOnCanvas(benchmark::State& state) {
    const auto s = FullMonth();
    const ClockStamp printedAt = ReadClockDate();
    std::size_t ops = 0;
    for (auto _ : state) {
        RecordingCanvas canvas;
        benchmark::DoNotOptimize(SaldekLonPrintX(*s, printedAt, canvas));
        ops = canvas.ops.size();
    }
    state.counters["ops"] = double(ops);
}
BENCHMARK(BM_ReportOnCanvas)->Unit(benchmark::kMicrosecond);

void BM_ReportAsPdf(benchmark::State& state) {
    int argc = 1;
    char name[] = "bench_core";
    char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath("tidrapport.pdf");
    const auto s = FullMonth();
    const ClockStamp printedAt = ReadClockDate();
    for (auto _ : state) {
        QString error;
        benchmark::DoNotOptimize(WriteReportPdf(*s, printedAt, path, &error));
    }
}
BENCHMARK(BM_ReportAsPdf)->Unit(benchmark::kMillisecond);

}  // namespace
