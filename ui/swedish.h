#pragma once
// Qt's own texts in Swedish: the standard buttons, the print and file dialogs,
// the edit boxes' context menus. The program is Swedish, so they are Swedish
// whatever the user's language setting says; number and date formats are not
// touched.

class QCoreApplication;

// Installs Debian's Swedish Qt catalogue, when the system has it, and the
// program's own catalogue of the Qt 6 texts that one lacks (built into the
// program). The program's own is consulted first. Call once, after the
// application object is made.
void InstallSwedishTranslations(QCoreApplication& app);
