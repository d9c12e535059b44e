#include "application.h"

#include <QMessageBox>

#include <stdexcept>
#include "programicon.h"
#include "saldeklon_version.h"
#include "swedish.h"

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

SaldekApplication::SaldekApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QString::fromLatin1(ApplicationTitle));
    setApplicationVersion(QStringLiteral(SALDEKLON_VERSION));
    setDesktopFileName(QStringLiteral(SALDEKLON_APP_ID));
    setWindowIcon(ProgramIcon());
    InstallSwedishTranslations(*this);
    reportError = [](const QString& text) {
        QMessageBox box(QMessageBox::Critical, QString::fromLatin1(ApplicationTitle), text,
                        QMessageBox::Ok, QApplication::activeWindow());
        box.exec();
    };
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
