#pragma once
// The questions the window asks about the person's files before it writes
// them or lets them go. The window asks them itself, in message boxes titled
// with the application's title; a test answers them through this interface
// instead (TSaldekLonDlg::setQuestions).

#include <QString>

class PersonQuestions {
public:
    enum class SaveChoice { Save, Discard, Cancel };
    enum class ChangedChoice { LoadOther, Overwrite, Cancel };

    virtual ~PersonQuestions() = default;

    // Closing with unsaved changes: "Spara ändringar?".
    virtual SaveChoice AskSaveChanges() = 0;
    // A save to a person another copy of the program holds; `text` says who.
    // True takes the person over, false saves nothing.
    virtual bool AskTakeOver(const QString& text) = 0;
    // A save over files that changed on disk since they were read: `text` is
    // "Filen har ändrats av ett annat program sedan den lästes in.", `paths`
    // the files, one a line.
    virtual ChangedChoice AskChangedOnDisk(const QString& text, const QString& paths) = 0;
};
