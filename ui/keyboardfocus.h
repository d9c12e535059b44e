#pragma once
// The keyboard on an X server without a window manager. There nobody gives
// a window the X input focus: the keys go to whatever window lies under the
// pointer, and Qt never counts the window as active, so its shortcuts
// (Ctrl+S) do nothing and the keys are lost once the pointer is elsewhere or
// a dialog has closed.

class QWidget;

// Gives `window` the X input focus when it is shown, and again after any
// window of the application closes (a dialog's focus falls back to the root
// window), as a window manager would; but only while no window manager runs
// and no window holds the focus. An open modal dialog gets it in the
// window's place. Does nothing on any platform but X11. Call once, after
// window.show().
void KeepKeyboardWithoutWindowManager(QWidget& window);
