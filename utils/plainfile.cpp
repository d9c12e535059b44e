#include "plainfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// What a file that is no ordinary file is, for a message.
std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "en mapp";
    if (S_ISFIFO(mode)) return "en namngiven pipe (FIFO)";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "en enhetsfil";
    if (S_ISSOCK(mode)) return "en socket";
    if (S_ISREG(mode)) return "en vanlig fil";
    return "ingen vanlig fil";
}

}  // namespace

std::string PlainFile::Reason() const {
    switch (status) {
        case Status::Read:
        case Status::Missing:
            return {};
        case Status::Link:
            return "det är en symbolisk länk" +
                   (kind.empty() ? std::string() : " (till " + kind + ")") + ", som inte följs";
        case Status::NotPlain:
            return "det är " + kind + ", ingen vanlig fil";
        case Status::TooLarge:
            return "den är större än " + std::to_string(most) + " byte";
        case Status::Failed:
            return std::strerror(error != 0 ? error : EIO);
    }
    return {};
}

PlainFile ReadPlainFile(const std::string& path, std::size_t most) {
    PlainFile file;
    file.most = most;
    struct stat st {};
    // Looked at first, without opening: a device is never opened.
    if (::lstat(path.c_str(), &st) != 0) {
        file.status = errno == ENOENT ? PlainFile::Status::Missing : PlainFile::Status::Failed;
        file.error = errno;
        return file;
    }
    if (S_ISLNK(st.st_mode)) {
        file.status = PlainFile::Status::Link;
        struct stat target {};
        // What it points to, for the message; stat opens nothing.
        if (::stat(path.c_str(), &target) == 0) file.kind = KindOf(target.st_mode);
        return file;
    }
    if (!S_ISREG(st.st_mode)) {
        file.status = PlainFile::Status::NotPlain;
        file.kind = KindOf(st.st_mode);
        return file;
    }
    // Whatever has the name by the time it is opened: a link is not
    // followed, a pipe does not wait for a writer, and it is read only when
    // it is an ordinary file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        file.error = errno;
        file.status = errno == ENOENT  ? PlainFile::Status::Missing
                      : errno == ELOOP ? PlainFile::Status::Link
                                       : PlainFile::Status::Failed;
        return file;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        file.error = errno;
        file.status = PlainFile::Status::NotPlain;
        file.kind = KindOf(st.st_mode);
        ::close(fd);
        return file;
    }
    // One byte more than the most, so that a larger file shows, whatever its
    // size said a moment ago.
    file.bytes.resize(most + 1);
    std::size_t got = 0;
    while (got < file.bytes.size()) {
        const ssize_t r = ::read(fd, file.bytes.data() + got, file.bytes.size() - got);
        if (r < 0) {
            if (errno == EINTR) continue;
            file.error = errno;
            file.status = PlainFile::Status::Failed;
            file.bytes.clear();
            ::close(fd);
            return file;
        }
        if (r == 0) break;
        got += static_cast<std::size_t>(r);
    }
    ::close(fd);
    file.bytes.resize(got);
    if (got > most) {
        file.bytes.clear();
        file.status = PlainFile::Status::TooLarge;
        return file;
    }
    file.status = PlainFile::Status::Read;
    return file;
}
