// The program users start as `saldeklon`. What needs no Qt (split by the
// built-in rules, --help, --version) it does itself, so that a shift
// checked on the command line answers at once; for everything else (the
// window, the exports, avtal, split by a rule set's file) it becomes the
// full program with exec, which keeps the process: its id, arguments,
// environment and standard streams. Linking no Qt, it adds to the window's
// start only its own: loading the C and C++ libraries, and one exec.

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "splitcommand.h"

namespace {

// The full program's file: its place relative to this program's own folder
// was fixed when both were built (SALDEKLON_FULL_PROGRAM), and this
// program's folder is read from the kernel. Nothing from outside, neither
// the environment nor PATH nor argv[0], chooses what runs.
std::optional<std::string> FullProgramPath() {
    char self[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof self) {
        const int error = length < 0 ? errno : ENAMETOOLONG;
        std::fprintf(stderr,
                     "saldeklon: programmets egen plats kunde inte läsas (/proc/self/exe): %s\n",
                     std::strerror(error));
        return std::nullopt;
    }
    // The kernel's name is the file's real path, so its folder holds no
    // symbolic link that ".." could walk out of.
    const std::filesystem::path folder =
        std::filesystem::path(std::string(self, length)).parent_path();
    return (folder / SALDEKLON_FULL_PROGRAM).lexically_normal().string();
}

}  // namespace

int main(int argc, char** argv) {
    if (const std::optional<int> status = RunWithoutQt(argc, argv)) return *status;
    const std::optional<std::string> program = FullProgramPath();
    if (!program) return ExitFailed;
    ::execv(program->c_str(), argv);
    // Only a failed exec comes back.
    const int error = errno;
    if (error == ENOENT) {
        std::fprintf(stderr, "saldeklon: huvudprogrammet %s saknas (%s); installera om saldeklon\n",
                     program->c_str(), std::strerror(error));
    } else {
        std::fprintf(stderr, "saldeklon: huvudprogrammet %s kunde inte startas: %s\n",
                     program->c_str(), std::strerror(error));
    }
    return ExitFailed;
}
