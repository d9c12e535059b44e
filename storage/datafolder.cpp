#include "datafolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <vector>

#include "filenames.h"
#include "saveintent.h"

namespace {

constexpr auto kDataFolder = "bolvenda64";
// A temporary file of a save: the target's name and this, then random
// letters. Only names of this shape are removed as left over.
constexpr std::string_view kTempMark = ".tmp-";
// A temporary file younger than this may belong to a save in progress in
// another copy of the program, and is left alone.
constexpr time_t kStrayTempAge = 120;

// Creates the folder with mode 0700, or tightens it to 0700 when it is open
// to others. A symbolic link to a folder is followed: people move their
// data to a synced drive that way. False with errno when it is no folder.
bool OwnerOnlyFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0700) == 0) return true;
    if (errno != EEXIST) return false;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    if (!S_ISDIR(st.st_mode)) {
        errno = ENOTDIR;
        return false;
    }
    if ((st.st_mode & 077) != 0 && st.st_uid == ::geteuid()) ::chmod(path.c_str(), 0700);
    return true;
}

// Creates the folder and any missing folders above it, each for the user
// alone: they will hold identity numbers and pay.
bool MakeOwnerOnlyFolders(const std::string& folder) {
    std::vector<std::string> missing;
    std::string path = folder;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    struct stat st {};
    while (!path.empty() && ::stat(path.c_str(), &st) != 0) {
        missing.push_back(path);
        const auto slash = path.rfind('/');
        if (slash == std::string::npos || slash == 0) break;
        path.resize(slash);
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The per-user data folder: $XDG_DATA_HOME when absolute (a relative one is
// ignored, as the XDG rules say), else the home's .local/share. Empty when
// there is no home at all.
// The home folder: $HOME when absolute, else the account's from the
// password database; empty when neither names one.
std::string HomeFolder() {
    const char* envHome = std::getenv("HOME");
    if (envHome && envHome[0] == '/') return envHome;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/')
        return pw->pw_dir;
    return {};
}

bool HasAbsoluteXdgDataHome() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    return xdg && xdg[0] == '/';
}

std::string UserDataFolder() {
    if (HasAbsoluteXdgDataHome()) return std::getenv("XDG_DATA_HOME");
    std::string home = HomeFolder();
    // A home that does not exist is a wrong setting, not a place to make:
    // the user's data would end up where nobody looks for it.
    if (home.empty() || !IsFolder(home)) return {};
    while (home.size() > 1 && home.back() == '/') home.pop_back();
    if (home == "/") home.clear();
    return home + "/.local/share";
}

// Tightens the person files to the user alone and removes temporary files
// of saves that were cut off (a crash between writing and renaming), but
// never those a whole record of a save names: their save is finished when
// the person is opened (see saveintent.h).
void TidyDataFolder(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const int dfd = ::dirfd(dir);
    const time_t now = std::time(nullptr);
    std::optional<std::vector<std::string>> named;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        const std::size_t end = PersonFileNameLength(name);
        if (end == 0) continue;
        struct stat st {};
        if (::fstatat(dfd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
            continue;
        if (end == name.size()) {
            if ((st.st_mode & 077) != 0 && st.st_uid == ::geteuid()) {
                const int fd =
                    ::openat(dfd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    ::fchmod(fd, st.st_mode & 0600);
                    ::close(fd);
                }
            }
        } else if (name.compare(end, kTempMark.size(), kTempMark) == 0 &&
                   now - st.st_mtim.tv_sec > kStrayTempAge) {
            if (!named) named = TemporariesOfWholeSaves(DataFolder(folder + '/'));
            if (std::find(named->begin(), named->end(), name) == named->end())
                ::unlinkat(dfd, name.c_str(), 0);
        }
    }
    ::closedir(dir);
}

}  // namespace

DataFolder::DataFolder(std::string path) : path_(std::move(path)) {}

DataFolder DataFolder::Locate(Use use) {
    const std::string appData = UserDataFolder();
    if (appData.empty()) return DataFolder();  // file names then relative to the current folder
    const std::string folder = appData + '/' + kDataFolder;
    if (use == Use::ReadOnly) {
        // Where the window would keep the files: the sub-folder, made or
        // not, or the per-user folder itself when something else has the
        // sub-folder's name.
        struct stat st {};
        const bool missing = ::lstat(folder.c_str(), &st) != 0;
        if (missing || IsFolder(folder)) return DataFolder(folder + '/');
        if (IsFolder(appData)) return DataFolder(appData + '/');
        return DataFolder();
    }
    if (MakeOwnerOnlyFolders(appData) && OwnerOnlyFolder(folder)) {
        TidyDataFolder(folder);
        return DataFolder(folder + '/');
    }
    if (IsFolder(appData)) return DataFolder(appData + '/');
    return DataFolder();
}

std::string DataFolder::MissingHome() {
    if (!UserDataFolder().empty()) return {};
    const std::string home = HomeFolder();
    const std::string where = home.empty() ? std::string("ingen hemmapp är angiven (HOME saknas)")
                                           : "hemmappen " + home + " finns inte";
    return "Uppgifterna har ingen plats att sparas på: " + where +
           ", och XDG_DATA_HOME anger ingen absolut sökväg. Programmet skriver inte i "
           "den aktuella mappen i stället. Ange en befintlig hemmapp i HOME eller en mapp i "
           "XDG_DATA_HOME.";
}

std::string DataFolder::Folder() const {
    return path_.empty() ? std::string(".") : path_.substr(0, path_.size() - 1);
}
