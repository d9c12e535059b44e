#include "keyboardfocus.h"

#include <xcb/xcb.h>

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// An xcb reply, freed as xcb asks.
template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <class T>
Reply<T> Own(T* reply) {
    return Reply<T>(reply, &std::free);
}

// The number of the screen `window` lies on, with its root window in `root`;
// -1 when the server cannot say.
int ScreenOf(xcb_connection_t* c, xcb_window_t window, xcb_window_t* root) {
    const auto tree = Own(xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
    if (!tree) return -1;
    *root = tree->root;
    int number = 0;
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(c)); it.rem; xcb_screen_next(&it)) {
        if (it.data->root == tree->root) return number;
        ++number;
    }
    return -1;
}

// A window manager owns the selection WM_S<screen> while it runs (every
// manager that follows the ICCCM, openbox as much as the large desktops).
// When the server cannot be asked, a manager is assumed and left in charge.
bool WindowManagerRuns(xcb_connection_t* c, int screen) {
    const std::string name = "WM_S" + std::to_string(screen);
    const auto atom = Own(xcb_intern_atom_reply(
        c,
        xcb_intern_atom(c, /*only_if_exists=*/1, static_cast<uint16_t>(name.size()), name.data()),
        nullptr));
    if (!atom) return true;
    // A name that was never made was never owned.
    if (atom->atom == XCB_ATOM_NONE) return false;
    const auto owner =
        Own(xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr));
    return !owner || owner->owner != XCB_NONE;
}

// Whether no window holds the keyboard: the focus is none at all, follows
// the pointer (the server's own start), or fell back to the root window when
// the window that had it went away.
bool KeyboardIsNobodys(xcb_connection_t* c, xcb_window_t root) {
    const auto focus = Own(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    return focus && (focus->focus == XCB_NONE || focus->focus == XCB_INPUT_FOCUS_POINTER_ROOT ||
                     focus->focus == root);
}

// The connection to the X server the windows are shown on; null on any other
// platform (the offscreen one answers for X11 too, without a connection).
xcb_connection_t* XConnection() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

void TakeKeyboardIfNobodyHasIt(QWidget* window) {
    xcb_connection_t* c = XConnection();
    if (!c || !window || !window->isVisible()) return;
    QWidget* target = QApplication::activeModalWidget();
    if (!target || !target->isVisible()) target = window;
    xcb_window_t root = XCB_NONE;
    const int screen = ScreenOf(c, static_cast<xcb_window_t>(target->winId()), &root);
    if (screen < 0 || WindowManagerRuns(c, screen) || !KeyboardIsNobodys(c, root)) return;
    // Without a manager Qt sets the X input focus itself, as soon as the
    // window is mapped.
    target->activateWindow();
}

// Looks again after any window of the application is hidden: the server
// gives the focus of a closed dialog back to the root window, and nobody
// hands it on. Qt says nothing of it either, since the dialog is gone.
class KeyboardKeeper : public QObject {
public:
    explicit KeyboardKeeper(QWidget& window) : QObject(&window), window_(&window) {
        qApp->installEventFilter(this);
    }

    void look() { TakeKeyboardIfNobodyHasIt(window_); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide && watched->isWidgetType()) {
            const auto* hidden = static_cast<QWidget*>(watched);
            const Qt::WindowType type = hidden->windowType();
            if (hidden->isWindow() && (type == Qt::Window || type == Qt::Dialog)) {
                QMetaObject::invokeMethod(this, &KeyboardKeeper::look, Qt::QueuedConnection);
            }
        }
        return false;
    }

private:
    QPointer<QWidget> window_;
};

}  // namespace

void KeepKeyboardWithoutWindowManager(QWidget& window) {
    if (!XConnection()) return;
    (new KeyboardKeeper(window))->look();
}
