#include "swedish.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

void InstallSwedishTranslations(QCoreApplication& app) {
    // Debian's qt_sv.qm (package qt6-translations-l10n) covers most of Qt's
    // dialogs but was made for an older Qt: the standard button texts and
    // much of the print dialog have moved to other contexts since. A missing
    // file leaves those texts in English; the program works the same.
    auto* system = new QTranslator(&app);
    if (system->load(QStringLiteral("qt_sv"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(system);
    } else {
        delete system;
    }
    // Installed last, so it is asked first: it also mends a few texts of the
    // system's file ("Dölj detaljer,,,").
    auto* own = new QTranslator(&app);
    if (own->load(QStringLiteral(":/saldeklon/i18n/qtbase_extra_sv.qm"))) {
        QCoreApplication::installTranslator(own);
    } else {
        delete own;
    }
}
