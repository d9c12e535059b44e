#include "windowpicture.h"

#include <sys/mman.h>
#include <unistd.h>

#include <QBackingStore>
#include <QImage>
#include <QWidget>
#include <cstdint>
#include <system_error>

namespace {

// Each page of fresh memory costs the first access a page fault, some 15 µs
// on a virtual machine, and a window's picture is half a thousand pages. The
// kernel fills the page table in one call, and the reading maps each page for
// the process; the window's first paint then writes into memory that is
// already there. Only the picture's own bytes are read: on some platforms it
// shares its first and last pages with other memory. Without the kernel's
// call the reading does the whole work.
void FaultIn(std::uintptr_t begin, std::uintptr_t end, std::uintptr_t page) {
    MapPagesNow(reinterpret_cast<void*>(begin), end - begin);
    for (std::uintptr_t at = begin; at < end; at = (at & ~(page - 1)) + page) {
        (void)*reinterpret_cast<const volatile char*>(at);
    }
}

}  // namespace

std::future<void> ReadyWindowPicture(QWidget& window) {
    QBackingStore* store = window.backingStore();
    if (!store) return {};
    // The size the first paint gives it, so that it is not made again.
    store->resize(window.size());
    const auto* image = dynamic_cast<const QImage*>(store->paintDevice());
    if (!image || image->isNull()) return {};
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<std::uintptr_t>(image->constBits());
    const std::uintptr_t end = begin + static_cast<std::uintptr_t>(image->sizeInBytes());
    try {
        return std::async(std::launch::async, FaultIn, begin, end, page);
    } catch (const std::system_error&) {
        // No second thread: the first paint faults the pages in itself.
        return {};
    }
}

void MapPagesNow(void* begin, std::size_t size) {
#ifdef MADV_POPULATE_WRITE
    // Only the pages wholly inside the block: the pages it shares at either
    // end may belong to memory that is not ours to map.
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto at = reinterpret_cast<std::uintptr_t>(begin);
    const std::uintptr_t first = (at + page - 1) & ~(page - 1);
    const std::uintptr_t last = (at + size) & ~(page - 1);
    if (first < last) madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
#else
    (void)begin;
    (void)size;
#endif
}
