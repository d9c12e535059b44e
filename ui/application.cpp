#include "application.h"

#include <fontconfig/fontconfig.h>

#include <QAccessible>
#include <QMessageBox>

#include <cstdio>
#include <stdexcept>
#include <system_error>
#include <thread>
#include "datafolder.h"
#include "programicon.h"
#include "saldeklon_version.h"
#include "swedish.h"
#include "wheelguard.h"

QString UnexpectedErrorText(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::out_of_range&) {
        return QStringLiteral("Range check error");
    } catch (const std::overflow_error&) {
        return QStringLiteral("Integer overflow");
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Okänt fel");
    }
}

namespace {

// The first text any window lays out makes fontconfig read its configuration
// (some forty XML files) and its font caches, about 10 ms of processor time.
// Connecting to the display needs none of it, so it is read on a second
// thread while the application is made; the window's first text then finds
// it ready instead of waiting for it.
std::thread fontConfigReader;

int& ReadFontConfigurationMeanwhile(int& argc) {
    try {
        fontConfigReader = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
        // No second thread: the first text reads the configuration itself.
    }
    return argc;
}

}  // namespace

SaldekApplication::SaldekApplication(int& argc, char** argv)
    : QApplication(ReadFontConfigurationMeanwhile(argc), argv) {
    // Asking whether a screen reader listens connects Qt to the desktop's
    // session bus. Where there is none, the bus library starts a helper
    // process to look for one, and each memory page the program had written
    // by then faults once more the next time it is written. Asked first,
    // that is the application's few pages rather than the whole window's.
    QAccessible::isActive();
    setApplicationName(QString::fromLatin1(ApplicationTitle));
    setApplicationVersion(QStringLiteral(SALDEKLON_VERSION));
    setDesktopFileName(QStringLiteral(SALDEKLON_APP_ID));
    setWindowIcon(ProgramIcon());
    InstallSwedishTranslations(*this);
    // No combo box or spin box, of the window or of any dialog, takes the
    // focus from the wheel or turns under it without the focus.
    installEventFilter(new WheelGuard(this));
    // Whoever uses a font next must not read the configuration a second time.
    if (fontConfigReader.joinable()) fontConfigReader.join();
    reportError = [](const QString& text) {
        QMessageBox box(QMessageBox::Critical, QString::fromLatin1(ApplicationTitle), text,
                        QMessageBox::Ok, QApplication::activeWindow());
        box.exec();
    };
}

bool SaldekApplication::RefuseWithoutHome() {
    const std::string why = DataFolder::MissingHome();
    if (why.empty()) return false;
    std::fprintf(stderr, "saldeklon: %s\n", why.c_str());
    if (reportError) reportError(QString::fromLocal8Bit(why));
    return true;
}

bool SaldekApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        const QString text = UnexpectedErrorText(std::current_exception());
        if (reportError) reportError(text);
        return false;
    }
}
