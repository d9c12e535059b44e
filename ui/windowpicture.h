#pragma once
// The memory a window's picture is painted into, made ready ahead of the
// window's first paint.

#include <future>

class QWidget;

// Sizes the backing store of `window` (a top-level widget whose native
// window exists) to the window's size, and faults its memory in on a second
// thread. The window must not be shown, resized or destroyed until the
// returned future is done; it is empty where there is nothing to ready or no
// thread can be started.
std::future<void> ReadyWindowPicture(QWidget& window);
