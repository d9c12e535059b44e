#pragma once
// What the data file can hold of a typed text: at most a number of
// characters, each one that the file's code page has. A box set up here
// refuses any other character as it is typed, and says why in a tooltip.

#include <QValidator>

class QLineEdit;

// Characters the file's code page lacks are refused, with a tooltip on the
// box naming the character.
class CodePageValidator : public QValidator {
    Q_OBJECT
public:
    explicit CodePageValidator(QLineEdit* box);
    State validate(QString& input, int& pos) const override;

private:
    QLineEdit* box_;
};

// Whether the file's code page has the character.
bool FileCanHold(QChar c);

// At most maxChars characters, each one the file can hold.
void LimitToFileText(QLineEdit* box, int maxChars);
