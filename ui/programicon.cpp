#include "programicon.h"

#include <QIcon>

QIcon ProgramIcon() {
    // Ready-made sizes: no picture is scaled or drawn from its outline at
    // start, and no image plug-in beyond PNG is loaded.
    QIcon icon;
    icon.addFile(QStringLiteral(":/saldeklon/icon48.png"), QSize(48, 48));
    icon.addFile(QStringLiteral(":/saldeklon/icon128.png"), QSize(128, 128));
    return icon;
}
