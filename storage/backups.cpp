/*
 * Keeps, lists and prunes the kept versions of a data file in the backup folder. ListVersions
 * reads the folder, recognises numbered names and the older local-time names, and sorts them into
 * one order that Versions, Keep and Prune all share: unnumbered names first, then numbered ones by
 * number. Keep and KeepUnsaved go through OpenMadeFolder, which creates or checks the folder each
 * time. Keep skips a new version when the newest one's bytes match, then adds the file as a second
 * name or a copy under the next number. KeepUnsaved writes fresh bytes under an exclusive name.
 */
#include "backups.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "fileio.h"
#include "filenames.h"

namespace {

// An empty field is rejected, so a name with a missing date part or number never matches.
bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A file's versions are named after its stem and keep its extension.
struct Naming {
    std::string stem, ext;
    explicit Naming(std::string_view fileName)
        : stem(FileStem(fileName)), ext(FileExtension(fileName)) {}
};

// The number of a version named by this release: stem-vNNNNNN-YYYYMMDDThhmmssZ.dat.
std::optional<long long> VersionNumber(std::string_view name, const Naming& file) {
    // Worked example: "saldek_lon3-v000042-20261213T130512Z.dat" with stem "saldek_lon3" and ext
    // ".dat" becomes "000042-20261213T130512Z" after the stem, ext and "-v" are stripped. The dash
    // is at 6, the digits are "000042", the time part is 16 long, and the result is 42.
    if (!name.starts_with(file.stem) || !name.ends_with("Z" + file.ext)) return std::nullopt;
    name.remove_prefix(file.stem.size());
    name.remove_suffix(file.ext.size());
    if (!name.starts_with("-v")) return std::nullopt;
    name.remove_prefix(2);
    const auto dash = name.find('-');
    // At most 18 digits always fit in a long long, so the std::stoll below cannot overflow and
    // throw. A dash at 0 leaves no digits and fails.
    if (dash == std::string_view::npos || dash > 18 || !AllDigits(name.substr(0, dash)))
        return std::nullopt;
    const std::string_view when = name.substr(dash + 1);  // YYYYMMDDThhmmssZ
    if (when.size() != 16 || !AllDigits(when.substr(0, 8)) || when[8] != 'T' ||
        !AllDigits(when.substr(9, 6)))
        return std::nullopt;
    return std::stoll(std::string(name.substr(0, dash)));
}

// A version named by earlier releases: stem-YYYYMMDD-hhmmss-mmm[_NN].dat.
bool IsLocalTimeVersion(std::string_view name, const Naming& file) {
    // These names are only recognised for ".dat" files. What is left after the stem and ".dat" is
    // 20 characters ("-YYYYMMDD-hhmmss-mmm"), or 23 with "_NN".
    if (file.ext != ".dat" || !name.starts_with(file.stem) || !name.ends_with(".dat")) return false;
    name.remove_prefix(file.stem.size());
    name.remove_suffix(4);
    if (name.size() != 20 && name.size() != 23) return false;
    return name[0] == '-' && AllDigits(name.substr(1, 8)) && name[9] == '-' &&
           AllDigits(name.substr(10, 6)) && name[16] == '-' && AllDigits(name.substr(17, 3)) &&
           (name.size() == 20 || (name[20] == '_' && AllDigits(name.substr(21, 2))));
}

struct Version {
    bool numbered = false;
    long long number = 0;
    std::string name;
};

std::vector<Version> ListVersions(int dfd, const Naming& file) {
    std::vector<Version> versions;
    // closedir closes the descriptor it was given, so a duplicate is handed over and the caller's
    // dfd stays open.
    DIR* dir = ::fdopendir(::dup(dfd));
    if (!dir) return versions;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (const auto number = VersionNumber(name, file)) {
            versions.push_back({true, *number, name});
        } else if (IsLocalTimeVersion(name, file)) {
            versions.push_back({false, 0, name});
        }
    }
    ::closedir(dir);
    // Unnumbered names sort before every numbered one and by their text among themselves, where
    // the fixed-width time sorts by date. Numbered names sort by number, so back() is always the
    // newest.
    std::sort(versions.begin(), versions.end(), [](const Version& a, const Version& b) {
        if (a.numbered != b.numbered) return !a.numbered;
        if (a.numbered) return a.number < b.number;
        return a.name < b.name;
    });
    return versions;
}

// "<what> <file>: <the system's reason>".
FileResult Failure(const std::string& what, const std::string& path, int err) {
    // A failure reported with errno 0 gets EIO, so the message never gives a non-error reason.
    if (err == 0) err = EIO;
    return {FileResult::Failed, what + " " + path + ": " + std::strerror(err), {path}, {}};
}

int OpenBackupFolder(const std::string& folder) {
    return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

}  // namespace

// The number is padded to six digits. Larger numbers just make the field longer, and VersionNumber
// accepts up to 18 digits. The time is UTC, which keeps the name independent of local-time
// changes.
std::string Backups::VersionName(const std::string& fileName, long long number, std::time_t utc) {
    const Naming file(fileName);
    struct tm t {};
    gmtime_r(&utc, &t);
    char when[32];
    std::strftime(when, sizeof when, "%Y%m%dT%H%M%SZ", &t);
    char counter[32];
    std::snprintf(counter, sizeof counter, "%06lld", number);
    return file.stem + "-v" + counter + "-" + when + file.ext;
}

std::vector<std::string> Backups::Versions(const std::string& fileName) const {
    std::vector<std::string> names;
    // The folder is only opened here, never created. When it cannot be opened, the list is empty.
    const int dfd = OpenBackupFolder(folder_.BackupFolder());
    if (dfd < 0) return names;
    for (Version& v : ListVersions(dfd, Naming(fileName))) names.push_back(std::move(v.name));
    ::close(dfd);
    return names;
}

FileResult Backups::Keep(const std::string& path, const std::string& fileName,
                         std::string* made) const {
    made->clear();
    struct stat st {};
    // Any lstat failure counts as a first save, and nothing is kept.
    if (::lstat(path.c_str(), &st) != 0) return {FileResult::Saved, {}, {}, {}};  // first save
    const std::string folder = folder_.BackupFolder();
    FileResult failure;
    const int dfd = OpenMadeFolder(&failure);
    if (dfd < 0) return failure;

    const std::vector<Version> versions = ListVersions(dfd, Naming(fileName));
    // The same bytes as the newest version are no new version: saving an
    // unchanged person twice leaves one, not two.
    if (!versions.empty()) {
        const int newest =
            ::openat(dfd, versions.back().name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        const int current = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        // If either file cannot be opened, the contents count as different and a version is made.
        const bool same = newest >= 0 && current >= 0 && SameContent(newest, current);
        if (newest >= 0) ::close(newest);
        if (current >= 0) ::close(current);
        if (same) {
            ::close(dfd);
            return {FileResult::Saved, {}, {}, {}};
        }
    }
    // The next number is one above the highest numbered version, at least 1. With versions 7 and
    // 42 it is 43. Unnumbered names do not count.
    long long number = 1;
    for (const Version& v : versions) {
        if (v.numbered) number = std::max(number, v.number + 1);
    }
    int err = EEXIST;
    std::string chosen;
    // EEXIST moves on to the next number, up to 100 tries. A linking failure of any other kind
    // falls back to a copy, and a copy error other than EEXIST ends the loop.
    for (int tries = 0; tries < 100 && err == EEXIST; ++tries, ++number) {
        chosen = VersionName(fileName, number, std::time(nullptr));
        err = ::linkat(AT_FDCWD, path.c_str(), dfd, chosen.c_str(), 0) == 0 ? 0 : errno;
        if (err != 0 && err != EEXIST) {
            // No second names here (a FAT stick, say): a copy instead.
            const int from = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
            err = from < 0 ? errno : CopyToNewFile(from, dfd, chosen);
            if (from >= 0) ::close(from);
        }
    }
    ::close(dfd);
    if (err != 0) return Failure("Säkerhetskopian kunde inte göras:", folder + "/" + chosen, err);
    *made = folder + "/" + chosen;
    return {FileResult::Saved, {}, {}, {}};
}

int Backups::OpenMadeFolder(FileResult* failure) const {
    const std::string folder = folder_.BackupFolder();
    // Made or checked afresh each time: the user may remove it. A link in
    // its place is not followed, so nothing is written outside the folder.
    struct stat bst {};
    // lstat does not follow a link, so a link or a plain file in the folder's place is refused
    // with ENOTDIR.
    if (::lstat(folder.c_str(), &bst) == 0 && !S_ISDIR(bst.st_mode)) {
        *failure = Failure("Säkerhetskopian kunde inte göras i", folder, ENOTDIR);
        return -1;
    }
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        *failure = Failure("Säkerhetskopian kunde inte göras i", folder, errno);
        return -1;
    }
    const int dfd = OpenBackupFolder(folder);
    if (dfd < 0) {
        *failure = Failure("Säkerhetskopian kunde inte göras i", folder, errno);
        return -1;
    }
    // Group and other permission bits are removed only when the effective user owns the folder.
    if (::fstat(dfd, &bst) == 0 && (bst.st_mode & 077) != 0 && bst.st_uid == ::geteuid()) {
        ::fchmod(dfd, 0700);
    }
    return dfd;
}

FileResult Backups::KeepUnsaved(const std::string& fileName,
                                const std::vector<unsigned char>& bytes, std::string* made) const {
    const Naming file(fileName);
    made->clear();
    const std::string folder = folder_.BackupFolder();
    FileResult failure;
    const int dfd = OpenMadeFolder(&failure);
    if (dfd < 0) return failure;
    const std::time_t now = std::time(nullptr);
    struct tm t {};
    gmtime_r(&now, &t);
    char when[32];
    std::strftime(when, sizeof when, "%Y%m%dT%H%M%SZ", &t);
    // A second copy within the same second gets a number after the moment.
    std::string chosen;
    int fd = -1;
    // The first name has no counter; later tries add "-2" through "-99". O_EXCL never overwrites
    // an existing copy. Any error other than EEXIST stops the loop.
    for (int n = 1; n < 100 && fd < 0; ++n) {
        chosen =
            file.stem + "-osparat-" + when + (n == 1 ? "" : "-" + std::to_string(n)) + file.ext;
        fd = ::openat(dfd, chosen.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      0600);
        if (fd < 0 && errno != EEXIST) break;
    }
    const std::string path = folder + "/" + chosen;
    // When no file was opened, errno still holds the last openat failure.
    int err = fd < 0 ? errno : 0;
    if (fd >= 0) {
        if (!WriteAllBytes(fd, bytes.data(), bytes.size())) err = errno;
        if (err == 0 && ::fdatasync(fd) != 0) err = errno;
        if (::close(fd) != 0 && err == 0) err = errno;
        // Flushing the folder makes the new name survive a power cut, as well as the data flushed
        // just before.
        if (err == 0) err = FlushFolder(folder);
        // A copy that is not whole is no copy: it goes.
        if (err != 0) ::unlinkat(dfd, chosen.c_str(), 0);
    }
    ::close(dfd);
    if (err != 0) return Failure("De osparade ändringarna kunde inte sparas undan i", path, err);
    *made = path;
    return {FileResult::Saved, {}, {path}, {}};
}

void Backups::Prune(const std::string& fileName) const {
    const int dfd = OpenBackupFolder(folder_.BackupFolder());
    if (dfd < 0) return;
    const std::vector<Version> versions = ListVersions(dfd, Naming(fileName));
    // Written as i + BackupsPerFile < size so that fewer than ten versions removes nothing, with
    // no unsigned wrap. With 13 versions, indexes 0 to 2 go and the newest ten stay.
    for (std::size_t i = 0; i + BackupsPerFile < versions.size(); ++i) {
        ::unlinkat(dfd, versions[i].name.c_str(), 0);
    }
    ::close(dfd);
}
