#pragma once
// Memory made ready ahead of its first use: the picture a window is painted
// into, and the blocks the start fills.

#include <cstddef>
#include <future>

class QWidget;

// Sizes the backing store of `window` (a top-level widget whose native
// window exists) to the window's size, and faults its memory in on a second
// thread. The window must not be shown, resized or destroyed until the
// returned future is done; it is empty where there is nothing to ready or no
// thread can be started.
std::future<void> ReadyWindowPicture(QWidget& window);

// Has the kernel map the whole pages inside the `size` bytes at `begin` now,
// so that their first writes do not each fault. The bytes are left as they
// are; where the kernel cannot, nothing happens.
void MapPagesNow(void* begin, std::size_t size);
