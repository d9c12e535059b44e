#include "outputfile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QStandardPaths>
#include <QString>
#include <cerrno>
#include <cstring>
#include <random>
#include <vector>

#include "fileio.h"
#include "filenames.h"

namespace {

// A file as the system knows it, whatever it is called and however reached.
struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const Identity&) const = default;
};

Identity IdentityOf(const struct stat& st) {
    return {st.st_dev, st.st_ino};
}

std::string Errno(int err) {
    if (err == 0) err = EIO;  // a call that failed without saying why
    return std::strerror(err);
}

FileResult Failed(const std::string& reason) {
    return {FileResult::Failed, reason, {}, {}};
}

std::string CannotWrite(const std::string& path, const std::string& why) {
    return "Kunde inte skriva " + path + ": " + why;
}

// Without a data folder of its own the program keeps its files in the
// current folder among the user's: there only its own names count.
bool OwnName(const DataFolder& data, const std::string& name, bool topLevel) {
    if (!data.Path().empty() || !topLevel) return true;
    return name.starts_with(SaldekFileName) || name == "backup";
}

// Whether the open folder dir is the folder `target` or lies anywhere below
// it. The walk goes up through "..", so links and ".." in the path given
// change nothing, and neither does a bind mount of the data folder.
bool InsideFolder(int dir, Identity target) {
    int current = ::openat(dir, ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    bool inside = false;
    // Deeper than any real path; stops a walk that could not end.
    for (int depth = 0; current >= 0 && depth < 4096; ++depth) {
        struct stat here {};
        if (::fstat(current, &here) != 0) break;
        if (IdentityOf(here) == target) {
            inside = true;
            break;
        }
        const int parent = ::openat(current, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
        struct stat above {};
        const bool top =
            parent < 0 || ::fstat(parent, &above) != 0 || IdentityOf(above) == IdentityOf(here);
        ::close(current);
        current = parent;
        if (top) break;
    }
    if (current >= 0) ::close(current);
    return inside;
}

// The program's file that is `id` under another name, or empty: any file in
// the data folder or in a folder of it (backups), links not followed.
std::string OwnFileWithIdentity(const DataFolder& data, Identity id) {
    std::vector<std::string> folders{data.Folder()};
    std::string found;
    for (std::size_t i = 0; i < folders.size() && found.empty(); ++i) {
        DIR* d = ::opendir(folders[i].c_str());
        if (!d) continue;
        while (const dirent* e = ::readdir(d)) {
            const std::string name = e->d_name;
            if (name == "." || name == ".." || !OwnName(data, name, i == 0)) continue;
            struct stat st {};
            if (::fstatat(::dirfd(d), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
            if (S_ISDIR(st.st_mode) && i == 0) {
                folders.push_back(folders[i] + '/' + name);
            } else if (S_ISREG(st.st_mode) && IdentityOf(st) == id) {
                found = folders[i] + '/' + name;
                break;
            }
        }
        ::closedir(d);
    }
    return found;
}

// The program's configuration in the user's configuration folder
// ($XDG_CONFIG_HOME/saldeklon, else ~/.config/saldeklon): where the rule sets
// and the PAXml settings are read from, found the way they are found.
std::string ConfigFolder() {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty()) return {};
    return QFile::encodeName(base + QStringLiteral("/saldeklon")).toStdString();
}

// The PAXml settings file's name in the configuration folder.
constexpr char PaxmlSettingsName[] = "paxml.ini";

// Why the entry `name` of the open folder dir would take the place of the
// program's configuration: the rule-set folder avtal/ or anything in it, or
// paxml.ini, by what they are on disk, so that links and ".." change
// nothing; also either under a second name. Empty when it would not.
std::string ConfigRefusal(int dir, const std::string& path, const std::string& name,
                          const struct stat* existing) {
    const std::string config = ConfigFolder();
    if (config.empty()) return {};
    const std::string ruleSets = config + "/avtal";
    const std::string paxml = config + "/" + PaxmlSettingsName;
    struct stat st {};
    if (::stat(ruleSets.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
        InsideFolder(dir, IdentityOf(st))) {
        return CannotWrite(path, "exporter skrivs inte i avtalsmappen " + ruleSets +
                                     ", där programmets avtal ligger");
    }
    struct stat here {};
    if (name == PaxmlSettingsName && ::stat(config.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
        ::fstat(dir, &here) == 0 && IdentityOf(here) == IdentityOf(st)) {
        return CannotWrite(path, "det är programmets inställningsfil för PAXml");
    }
    if (!existing || existing->st_nlink < 2) return {};
    const Identity id = IdentityOf(*existing);
    if (::lstat(paxml.c_str(), &st) == 0 && S_ISREG(st.st_mode) && IdentityOf(st) == id) {
        return CannotWrite(
            path, "det är ett andra namn på " + paxml + ", programmets inställningsfil för PAXml");
    }
    if (DIR* d = ::opendir(ruleSets.c_str())) {
        std::string own;
        while (const dirent* e = ::readdir(d)) {
            if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISREG(st.st_mode) && IdentityOf(st) == id) {
                own = ruleSets + '/' + e->d_name;
                break;
            }
        }
        ::closedir(d);
        if (!own.empty()) {
            return CannotWrite(path,
                               "det är ett andra namn på " + own + ", ett av programmets avtal");
        }
    }
    return {};
}

// Why the entry `name` of the open folder dir may not be written; empty when
// it may. `path` is the name the user gave, for the message.
std::string Refusal(const DataFolder& dataFolder, int dir, const std::string& path,
                    const std::string& name) {
    if (name.empty() || name == "." || name == "..") return CannotWrite(path, "det är en mapp");
    struct stat data {};
    const bool hasData = ::stat(dataFolder.Folder().c_str(), &data) == 0 && S_ISDIR(data.st_mode);
    if (hasData && !dataFolder.Path().empty() && InsideFolder(dir, IdentityOf(data))) {
        return CannotWrite(path, "exporter skrivs inte i datamappen " + dataFolder.Folder() +
                                     ", där programmets egna filer ligger");
    }
    if (hasData && dataFolder.Path().empty() && OwnName(dataFolder, name, true)) {
        struct stat here {};
        if (::fstat(dir, &here) == 0 && IdentityOf(here) == IdentityOf(data)) {
            return CannotWrite(
                path, "namnet hör till programmets egna filer i datamappen " + dataFolder.Folder());
        }
    }
    struct stat st {};
    if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT) return CannotWrite(path, Errno(errno));
        return ConfigRefusal(dir, path, name, nullptr);
    }
    if (std::string why = ConfigRefusal(dir, path, name, S_ISREG(st.st_mode) ? &st : nullptr);
        !why.empty())
        return why;
    if (S_ISLNK(st.st_mode)) {
        return CannotWrite(path,
                           "det är en symbolisk länk, och exporter skrivs inte genom länkar; "
                           "välj filen den pekar på eller ett annat namn");
    }
    if (S_ISDIR(st.st_mode)) return CannotWrite(path, "det är en mapp");
    if (S_ISFIFO(st.st_mode)) {
        return CannotWrite(path, "det är en namngiven pipe (FIFO), ingen vanlig fil");
    }
    if (S_ISSOCK(st.st_mode)) return CannotWrite(path, "det är en socket, ingen vanlig fil");
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) {
        return CannotWrite(path, "det är en enhetsfil, ingen vanlig fil");
    }
    if (!S_ISREG(st.st_mode)) return CannotWrite(path, "det är ingen vanlig fil");
    // A file of the program's can only be here under a second name.
    if (hasData && st.st_nlink > 1) {
        const std::string own = OwnFileWithIdentity(dataFolder, IdentityOf(st));
        if (!own.empty()) {
            return CannotWrite(
                path, "det är ett andra namn på " + own + ", som hör till programmets data");
        }
    }
    // As a save of the user's own program would, a file the user may not
    // write is not replaced.
    if (::faccessat(dir, name.c_str(), W_OK, AT_EACCESS) != 0) {
        return CannotWrite(path, Errno(errno));
    }
    return {};
}

void SplitPath(const std::string& path, std::string& folder, std::string& name) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        folder = ".";
        name = path;
    } else {
        folder = slash == 0 ? std::string("/") : path.substr(0, slash);
        name = path.substr(slash + 1);
    }
}

std::string RandomLetters(int count) {
    static constexpr char letters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device random;
    std::uniform_int_distribution<int> pick(0, sizeof letters - 2);
    std::string text;
    for (int i = 0; i < count; ++i) text += letters[pick(random)];
    return text;
}

FileResult WriteInFolder(const DataFolder& data, int dir, const std::string& folder,
                         const std::string& name, const std::string& path, std::string_view bytes) {
    const auto refusal = [&] { return Refusal(data, dir, path, name); };
    if (std::string why = refusal(); !why.empty()) return Failed(why);
    struct stat old {};
    const bool replacing = ::fstatat(dir, name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;

    // The temporary file is made in the folder that was checked, through
    // its handle, so that the folder cannot be swapped for another meanwhile.
    // A long name is cut so that the temporary one still fits.
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = name.substr(0, 200) + ".tmp-" + RandomLetters(6);
        // An export holds identity numbers and pay: for the user alone, as
        // the data files are.
        fd =
            ::openat(dir, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST) break;
    }
    const std::string shownTemp = (folder == "/" ? folder : folder + '/') + temp;
    if (fd < 0) {
        return Failed(CannotWrite(
            path, "den tillfälliga filen " + shownTemp + " kunde inte skapas: " + Errno(errno)));
    }
    const auto fail = [&](const char* what, int err) {
        ::unlinkat(dir, temp.c_str(), 0);
        return Failed(CannotWrite(path, what + Errno(err)));
    };
    if (replacing) ::fchmod(fd, old.st_mode & 07777);
    if (!WriteAllBytes(fd, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size())) {
        const int err = errno;
        ::close(fd);
        return fail("den tillfälliga filen kunde inte skrivas: ", err);
    }
    if (::fdatasync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        return fail("den tillfälliga filen kunde inte skrivas till disken: ", err);
    }
    if (::close(fd) != 0) return fail("den tillfälliga filen kunde inte stängas: ", errno);

    // What has the target's name now is looked at again: a link or a pipe
    // put there while the file was written is refused as well.
    if (std::string why = refusal(); !why.empty()) {
        ::unlinkat(dir, temp.c_str(), 0);
        return Failed(why);
    }
    if (::renameat(dir, temp.c_str(), dir, name.c_str()) != 0) {
        return fail("filen kunde inte ersättas: ", errno);
    }
    // The new name reaches the disk only with its folder. Some file systems
    // cannot flush a folder; there is nothing more to do there.
    if (::fsync(dir) != 0 && errno != EINVAL && errno != EROFS) {
        return Failed("Kunde inte skriva " + path + " säkert: filen är ersatt, men mappen " +
                      folder + " kunde inte skrivas till disken: " + Errno(errno));
    }
    return {FileResult::Saved, {}, {}, {}};
}

}  // namespace

std::string OutputRefusal(const DataFolder& data, const std::string& path) {
    std::string folder, name;
    SplitPath(path, folder, name);
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) {
        return CannotWrite(path, "mappen " + folder + " kan inte öppnas: " + Errno(errno));
    }
    std::string why = Refusal(data, dir, path, name);
    ::close(dir);
    return why;
}

FileResult WriteOutputFile(const DataFolder& data, const std::string& path,
                           std::string_view bytes) {
    std::string folder, name;
    SplitPath(path, folder, name);
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) {
        return Failed(CannotWrite(path, "mappen " + folder + " kan inte öppnas: " + Errno(errno)));
    }
    FileResult result = WriteInFolder(data, dir, folder, name, path, bytes);
    ::close(dir);
    return result;
}
