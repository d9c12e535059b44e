#include "fileio.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

std::string ErrnoText(int err) {
    if (err == 0) err = EIO;  // a call that failed without saying why
    return std::strerror(err);
}

bool WriteAllBytes(int fd, const unsigned char* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t w = ::write(fd, data + done, size - done);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (w == 0) {
            errno = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(w);
    }
    return true;
}

int FlushFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    int err = 0;
    if (::fsync(fd) != 0) err = errno;
    // Some file systems cannot flush a folder; there is nothing more to do.
    if (err == EINVAL || err == EROFS) err = 0;
    ::close(fd);
    return err;
}

int CopyToNewFile(int from, int dfd, const std::string& name) {
    const int to =
        ::openat(dfd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (to < 0) return errno;
    int err = 0;
    std::vector<unsigned char> buffer(1 << 16);
    off_t offset = 0;
    for (;;) {
        const ssize_t r = ::pread(from, buffer.data(), buffer.size(), offset);
        if (r < 0) {
            if (errno == EINTR) continue;
            err = errno;
            break;
        }
        if (r == 0) break;
        if (!WriteAllBytes(to, buffer.data(), static_cast<std::size_t>(r))) {
            err = errno;
            break;
        }
        offset += r;
    }
    if (err == 0 && ::fdatasync(to) != 0) err = errno;
    if (::close(to) != 0 && err == 0) err = errno;
    if (err != 0) ::unlinkat(dfd, name.c_str(), 0);
    return err;
}

namespace {

// Reads up to size bytes at offset, as many as the file has; -1 on an error.
ssize_t ReadAt(int fd, unsigned char* into, std::size_t size, off_t offset) {
    std::size_t got = 0;
    while (got < size) {
        const ssize_t r = ::pread(fd, into + got, size - got, offset + static_cast<off_t>(got));
        if (r < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (r == 0) break;
        got += static_cast<std::size_t>(r);
    }
    return static_cast<ssize_t>(got);
}

}  // namespace

bool SameContent(int a, int b) {
    struct stat sa {
    }, sb{};
    if (::fstat(a, &sa) != 0 || ::fstat(b, &sb) != 0 || sa.st_size != sb.st_size) return false;
    if (sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino) return true;
    constexpr std::size_t chunk = 1 << 16;
    std::vector<unsigned char> x(chunk), y(chunk);
    for (off_t offset = 0;; offset += static_cast<off_t>(chunk)) {
        const ssize_t ra = ReadAt(a, x.data(), chunk, offset);
        const ssize_t rb = ReadAt(b, y.data(), chunk, offset);
        if (ra < 0 || rb < 0 || ra != rb) return false;
        if (std::memcmp(x.data(), y.data(), static_cast<std::size_t>(ra)) != 0) return false;
        if (static_cast<std::size_t>(ra) < chunk) return true;
    }
}
