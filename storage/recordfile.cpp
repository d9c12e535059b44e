#include "recordfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "backups.h"
#include "fileio.h"
#include "filenames.h"

namespace {

// A temporary file of a save: the target's name and this, then random
// letters (the data folder's tidying knows the shape).
constexpr std::string_view kTempMark = ".tmp-";

// "<what> <file>: <the system's reason>".
FileResult Failure(const std::string& what, const std::string& path, int err) {
    return {FileResult::Failed, what + " " + path + ": " + ErrnoText(err), {path}, {}};
}

std::string LocalTimeText(time_t t, const char* format) {
    struct tm local {};
    localtime_r(&t, &local);
    char text[64];
    std::strftime(text, sizeof text, format, &local);
    return text;
}

// Opens the file about to be replaced, without following a link; -1 with
// errno ENOENT when there is none.
int OpenReplaced(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EISDIR;
        return -1;
    }
    return fd;
}

}  // namespace

RecordFile::RecordFile(DataFolder folder, std::string name)
    : folder_(std::move(folder)), name_(std::move(name)) {}

RecordFile::Stamp RecordFile::StampOf(const struct stat& st) {
    Stamp s;
    s.exists = true;
    s.size = st.st_size;
    s.device = st.st_dev;
    s.inode = st.st_ino;
    s.modified = st.st_mtim;
    return s;
}

bool RecordFile::Same(const Stamp& a, const Stamp& b) {
    if (a.exists != b.exists) return false;
    if (!a.exists) return true;
    return a.size == b.size && a.device == b.device && a.inode == b.inode &&
           a.modified.tv_sec == b.modified.tv_sec && a.modified.tv_nsec == b.modified.tv_nsec;
}

RecordFile::Stamp RecordFile::Now() const {
    struct stat st {};
    if (::lstat(Path().c_str(), &st) != 0) return {};
    return StampOf(st);
}

bool RecordFile::ChangedOnDisk() const {
    return !Same(Now(), stamp_);
}

RecordFile::ReadOutcome RecordFile::Read(std::size_t limit, const std::string* standIn) {
    ReadOutcome out;
    stamp_ = Stamp{};
    // Only an ordinary file is read: a link is not followed (its target may
    // be any file of the user's), and a folder, pipe or device holds no
    // record (a pipe would even stall the window).
    const std::string read = standIn ? folder_.FilePath(*standIn) : Path();
    const int fd = ::open(read.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        if (err == ENOENT) {
            out.result = {FileResult::NewPerson, {}, {}, {}};
        } else if (err == ELOOP) {
            out.result = {
                FileResult::Failed, "Filen är en symbolisk länk och läses inte", {Path()}, {}};
            stamp_ = Now();
        } else {
            out.result = {FileResult::Failed, ErrnoText(err), {Path()}, {}};
            stamp_ = Now();
        }
        return out;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        out.result = {FileResult::Failed, "Det är ingen vanlig fil", {Path()}, {}};
        stamp_ = Now();
        return out;
    }
    stamp_ = StampOf(st);
    out.size = static_cast<std::size_t>(st.st_size);
    out.bytes.resize(std::min(limit, out.size));
    std::size_t got = 0;
    int readError = 0;
    while (got < out.bytes.size()) {
        const ssize_t r = ::read(fd, out.bytes.data() + got, out.bytes.size() - got);
        if (r < 0) {
            if (errno == EINTR) continue;
            readError = errno;
            break;
        }
        if (r == 0) break;  // shorter than it said: it shrank while read
        got += static_cast<std::size_t>(r);
    }
    ::close(fd);
    out.bytes.resize(got);
    if (readError != 0) {
        out.result = {FileResult::Failed, ErrnoText(readError), {Path()}, {}};
        return out;
    }
    out.result = {FileResult::Loaded, {}, {}, {}};
    return out;
}

FileResult RecordFile::CheckReplaceable() const {
    const std::string path = Path();
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode))
            return {FileResult::Failed,
                    "Filen " + path + " är en symbolisk länk och skrivs inte över",
                    {path},
                    {}};
        if (!S_ISREG(st.st_mode))
            return {FileResult::Failed,
                    "Filen " + path + " är ingen vanlig fil och skrivs inte över",
                    {path},
                    {}};
    }
    return {FileResult::Saved, {}, {}, {}};
}

FileResult RecordFile::WriteTemporary(const std::vector<unsigned char>& bytes,
                                      std::string* temporary) {
    DropTemporary();
    const std::string path = Path();
    // The new bytes go to a temporary file beside the target, made for the
    // user alone; the old file stays whole until the rename.
    std::string temp = path + std::string(kTempMark) + "XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return Failure("Den tillfälliga filen kunde inte skapas:", temp, errno);
    auto fail = [&](const char* what, int err) {
        ::unlink(temp.c_str());
        FileResult r = Failure(what, temp, err);
        r.paths = {path};
        return r;
    };
    ::fchmod(fd, 0600);
    if (!WriteAllBytes(fd, bytes.data(), bytes.size())) {
        const int err = errno;
        ::close(fd);
        return fail("Den tillfälliga filen kunde inte skrivas:", err);
    }
    if (::fdatasync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        return fail("Den tillfälliga filen kunde inte skrivas till disken:", err);
    }
    struct stat written {};
    ::fstat(fd, &written);
    if (::close(fd) != 0) return fail("Den tillfälliga filen kunde inte stängas:", errno);
    temporary_ = temp;
    temporaryStamp_ = StampOf(written);
    if (temporary) *temporary = temp.substr(folder_.Path().size());
    return {FileResult::Saved, {}, {}, {}};
}

void RecordFile::DropTemporary() {
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}

FileResult RecordFile::PutTemporaryInPlace(const Backups& backups, std::string* backedUp) {
    const std::string path = Path();
    backedUp->clear();
    const FileResult backup = backups.Keep(path, name_, backedUp);
    if (!backup.ok()) return backup;
    if (::rename(temporary_.c_str(), path.c_str()) != 0) {
        const int err = errno;
        // The file was not replaced, so it needs no kept version.
        if (!backedUp->empty()) ::unlink(backedUp->c_str());
        backedUp->clear();
        FileResult r =
            Failure("Filen kunde inte ersättas med den tillfälliga filen", temporary_, err);
        r.paths = {path};
        return r;
    }
    temporary_.clear();
    stamp_ = temporaryStamp_;
    return {FileResult::Saved, {}, {}, {}};
}

FileResult RecordFile::Finish(const std::string& temporaryName, const Backups& backups,
                              std::string* backedUp) {
    backedUp->clear();
    const std::string temp = folder_.FilePath(temporaryName);
    struct stat st {};
    if (::lstat(temp.c_str(), &st) != 0) {
        if (errno == ENOENT) return {FileResult::Saved, {}, {}, {}};
        return Failure("Den avbrutna sparningens fil kunde inte läsas:", temp, errno);
    }
    if (!S_ISREG(st.st_mode)) {
        return {FileResult::Failed,
                "Den avbrutna sparningens fil " + temp + " är ingen vanlig fil",
                {Path()},
                {}};
    }
    temporary_ = temp;
    temporaryStamp_ = StampOf(st);
    const FileResult put = PutTemporaryInPlace(backups, backedUp);
    temporary_.clear();
    return put;
}

FileResult RecordFile::Write(const std::vector<unsigned char>& bytes, const Backups& backups) {
    const std::string path = Path();
    const FileResult written = WriteTemporary(bytes, nullptr);
    if (!written.ok()) return written;
    std::string backedUp;
    const FileResult put = PutTemporaryInPlace(backups, &backedUp);
    if (!put.ok()) {
        DropTemporary();
        return put;
    }
    // The rename reaches the disk only with its folder.
    if (const int err = FlushFolder(folder_.Folder()); err != 0) {
        FileResult r = Failure("Mappen kunde inte skrivas till disken:", folder_.Folder(), err);
        r.paths = {path};
        return r;
    }
    if (!backedUp.empty()) {
        backups.Prune(name_);
        FlushFolder(folder_.BackupFolder());
    }
    return {FileResult::Saved, {}, {}, {}};
}

std::string RecordFile::DamagedCopyName(const std::string& fileName, long long secondsSinceEpoch) {
    return FileStem(fileName) + "-skadad-" +
           LocalTimeText(static_cast<time_t>(secondsSinceEpoch), "%Y%m%d-%H%M%S") +
           FileExtension(fileName);
}

FileResult RecordFile::KeepDamagedOriginal() const {
    const std::string path = Path();
    const int from = OpenReplaced(path);
    if (from < 0) {
        if (errno == ENOENT) return {FileResult::Saved, {}, {}, {}};  // nothing left to keep
        return Failure("Den skadade filen kunde inte sparas undan från", path, errno);
    }
    const std::string folder = folder_.Folder();
    const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) {
        const int err = errno;
        ::close(from);
        return Failure("Mappen kunde inte öppnas:", folder, err);
    }
    const std::string name = DamagedCopyName(name_, std::time(nullptr));
    int err = EEXIST;
    std::string chosen;
    const std::string ext = FileExtension(name_);
    for (int n = 0; n < 100 && err == EEXIST; ++n) {
        chosen = n == 0 ? name
                        : name.substr(0, name.size() - ext.size()) + "-" + std::to_string(n) + ext;
        err = CopyToNewFile(from, dfd, chosen);
    }
    ::close(from);
    ::close(dfd);
    if (err != 0)
        return Failure("Den skadade filen kunde inte sparas undan som", folder_.FilePath(chosen),
                       err);
    return {FileResult::Saved, {}, {}, {}};
}
