// Any byte string as a person's data file, and the same bytes as the
// person's first continuation file: load them, split every day of the year
// shown, sum its month and draw its time report. Nothing may crash, and the
// report must stay on its page.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "datafolder.h"
#include "daysplit.h"
#include "etider.h"
#include "filenames.h"
#include "monthsummary.h"
#include "person.h"
#include "personstore.h"
#include "report.h"

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

// A canvas that draws nothing but checks that every point lies on the page.
class BoundsCanvas : public ReportCanvas {
public:
    int PageWidth() const override { return 3300; }
    int PageHeight() const override { return 2550; }
    bool BeginDoc() override { return true; }
    bool EndDoc() override { return true; }
    void Abort() override {}
    void MoveTo(int x, int y) override { CheckPoint(x, y); }
    void LineTo(int x, int y) override { CheckPoint(x, y); }
    void TextOut(int x, int y, const std::string&) override { CheckPoint(x, y); }
    int TextWidth(const std::string& text) const override { return 20 * int(text.size()); }
    int TextHeight(const std::string&) const override { return 40; }

private:
    static void CheckPoint(int x, int y) { Check(x >= 0 && x <= 3300 && y >= 0 && y <= 2550); }
};

PersonStore* g_store = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char folder[] = "/tmp/saldeklon-fuzz-XXXXXX";
    if (!mkdtemp(folder)) std::abort();
    // The data folder goes when the fuzzer ends, found or not.
    static std::string made = folder;
    std::atexit([] { std::filesystem::remove_all(made); });
    setenv("XDG_DATA_HOME", folder, 1);
    g_store = new PersonStore(DataFolder::Locate(DataFolder::Use::Window), 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The bytes as the data file, and as the continuation file of 2031..2043
    // when the input's first byte is odd.
    const bool continuation = size > 0 && (data[0] & 1);
    for (const std::string& path :
         {g_store->DataFilePath(), g_store->Folder().FilePath(ContinuationFileName(0, 0))}) {
        std::remove(path.c_str());
        if (path != g_store->DataFilePath() && !continuation) continue;
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (!f) std::abort();
        if (size && std::fwrite(data, 1, size, f) != size) std::abort();
        std::fclose(f);
    }

    Check(g_store->Load(Saldek).ok());
    if (!HasValidMonth(Saldek)) {
        BoundsCanvas canvas;
        Check(!SaldekLonPrintX(Saldek, ReadClockDate(), canvas));
        return 0;
    }

    const auto year = Saldek.Year;
    for (std::uint32_t month = 1; month <= 12; ++month) {
        for (int day = 1; day <= GetDaysOfMonth(year, month); ++day) {
            TsaldeklonRec copy = DayRec(Saldek, year, month, day);
            SplitDay(int(year), int(month), day, copy);
        }
    }

    // Any rates and times a file holds are summed and paid without
    // overflow; the net pay is missing exactly when a rate cannot be paid.
    const std::optional<MonthSummary> month = SummarizeShownMonth(Saldek, true);
    Check(month.has_value());
    bool payable = true;
    for (const double rate : {Saldek.timlon, Saldek.obvardlon, Saldek.obnattlon, Saldek.obhelglon,
                              Saldek.obstorhelglon}) {
        payable = payable && std::fabs(rate) <= MaxRate;
    }
    Check(month->net.has_value() == payable);

    BoundsCanvas canvas;
    Check(SaldekLonPrintX(Saldek, ReadClockDate(), canvas));
    return 0;
}
