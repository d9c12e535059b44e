// A second copy of the program's storage, run as a child process by the
// tests, on the data folder that XDG_DATA_HOME gives:
//
//   storage_child save SLOT NAME REPORT [show YYYY-MM] [day YYYY-MM-DD SECONDS]
//                      [avtal YYYY-MM ID]...
//       loads SLOT, puts NAME into the person's name (and shows the month,
//       sets the start of each day given and puts each rule set in force in
//       the person's settings from the month given) and saves; the outcome
//       ("saved" or "failed: <reason>") goes to the file REPORT. Exit 0 when
//       saved, 1 when the save failed.
//   storage_child hold SLOT
//       takes the lock of SLOT, loads it and says "held" or "busy" on
//       standard output; then for each line "save NAME" on standard input
//       puts NAME into the person's name, saves and says "saved",
//       "heldelsewhere", "changed" or "failed". Releases the lock and ends
//       when standard input closes.
//
// The report of "save" is written with pwrite, so that a test injecting
// faults into write(2) reaches the save alone.

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "datafolder.h"
#include "person.h"
#include "personsettings.h"
#include "personstore.h"

namespace {

void Report(const char* path, const std::string& text) {
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return;
    if (::pwrite(fd, text.data(), text.size(), 0) < 0) std::perror("pwrite");
    ::close(fd);
}

// "show 2031-05", "day 2031-05-01 28800" and "avtal 2025-03 hrf" after the
// report's path.
bool Change(TPerson& person, PersonSettings& settings, int argc, char** argv) {
    for (int i = 5; i < argc; ++i) {
        const std::string what = argv[i];
        unsigned year = 0, month = 0, day = 0;
        if (what == "show" && i + 1 < argc &&
            std::sscanf(argv[i + 1], "%u-%u", &year, &month) == 2) {
            person.Year = year;
            person.Month = month;
            i += 1;
        } else if (what == "day" && i + 2 < argc &&
                   std::sscanf(argv[i + 1], "%u-%u-%u", &year, &month, &day) == 3) {
            DayRec(person, year, month, day).TimeFrom =
                static_cast<std::uint32_t>(std::strtoul(argv[i + 2], nullptr, 10));
            i += 2;
        } else if (what == "avtal" && i + 2 < argc &&
                   std::sscanf(argv[i + 1], "%u-%u", &year, &month) == 2) {
            settings.SetRuleSetFrom(static_cast<int>(year), static_cast<int>(month), argv[i + 2]);
            i += 2;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    const std::string mode = argv[1];
    const int slot = std::atoi(argv[2]);
    PersonStore store(DataFolder::Locate(DataFolder::Use::Window), slot);
    auto person = std::make_unique<TPerson>();
    if (mode == "save" && argc >= 5) {
        if (!store.Load(*person).ok()) {
            Report(argv[4], "failed: load");
            return 1;
        }
        SetShortText(person->personnamn, argv[3]);
        PersonSettings settings = store.Settings();
        if (!Change(*person, settings, argc, argv)) return 2;
        const FileResult saved = store.Save(*person, settings);
        Report(argv[4], saved.ok() ? std::string("saved") : "failed: " + saved.reason);
        return saved.ok() ? 0 : 1;
    }
    if (mode == "hold") {
        const bool held = store.Open(*person).held;
        std::printf("%s\n", held ? "held" : "busy");
        std::fflush(stdout);
        char line[256];
        while (std::fgets(line, sizeof line, stdin)) {
            std::string name = line;
            while (!name.empty() && name.back() == '\n') name.pop_back();
            if (name.rfind("save ", 0) != 0) continue;
            SetShortText(person->personnamn, name.substr(5));
            const FileResult saved = store.Save(*person);
            const char* outcome = saved.status == FileResult::Saved           ? "saved"
                                  : saved.status == FileResult::HeldElsewhere ? "heldelsewhere"
                                  : saved.status == FileResult::ChangedOnDisk ? "changed"
                                                                              : "failed";
            std::printf("%s\n", outcome);
            std::fflush(stdout);
        }
        store.ReleaseLock();
        return 0;
    }
    return 2;
}
