// A second copy of the program's storage, run as a child process by the
// tests, on the data folder that XDG_DATA_HOME gives:
//
//   storage_child save SLOT NAME REPORT
//       loads SLOT, puts NAME into the person's name and saves; the outcome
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
#include <string>

#include "datafile.h"
#include "saldek.h"

namespace {

void Report(const char* path, const std::string& text) {
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return;
    if (::pwrite(fd, text.data(), text.size(), 0) < 0) std::perror("pwrite");
    ::close(fd);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    const std::string mode = argv[1];
    const int slot = std::atoi(argv[2]);
    GetUserPath();
    if (mode == "save" && argc == 5) {
        if (!ReadSaldekFile(slot).ok()) {
            Report(argv[4], "failed: load");
            return 1;
        }
        SetShortText(Saldek.personnamn, argv[3]);
        const FileResult saved = WriteSaldekFile();
        Report(argv[4], saved.ok() ? std::string("saved") : "failed: " + saved.reason);
        return saved.ok() ? 0 : 1;
    }
    if (mode == "hold") {
        const bool held = TakeSlotLock(slot, false);
        ReadSaldekFile(slot);
        std::printf("%s\n", held ? "held" : "busy");
        std::fflush(stdout);
        char line[256];
        while (std::fgets(line, sizeof line, stdin)) {
            std::string name = line;
            while (!name.empty() && name.back() == '\n') name.pop_back();
            if (name.rfind("save ", 0) != 0) continue;
            SetShortText(Saldek.personnamn, name.substr(5));
            const FileResult saved = WriteSaldekFile();
            const char* outcome = saved.status == FileResult::Saved           ? "saved"
                                  : saved.status == FileResult::HeldElsewhere ? "heldelsewhere"
                                  : saved.status == FileResult::ChangedOnDisk ? "changed"
                                                                              : "failed";
            std::printf("%s\n", outcome);
            std::fflush(stdout);
        }
        ReleaseSlotLock();
        return 0;
    }
    return 2;
}
