#include "textlimits.h"

#include <QLineEdit>
#include <QToolTip>

#include "codepage.h"

bool FileCanHold(QChar c) {
    if (c == QLatin1Char('?')) return true;
    if (c.isSurrogate()) return false;  // beyond the code page in any case
    return Utf8ToAnsi(QString(c).toStdString()) != "?";
}

CodePageValidator::CodePageValidator(QLineEdit* box) : QValidator(box), box_(box) {}

QValidator::State CodePageValidator::validate(QString& input, int&) const {
    for (const QChar c : input) {
        if (!FileCanHold(c)) {
            QToolTip::showText(box_->mapToGlobal(QPoint(0, box_->height())),
                               QStringLiteral("Tecknet \u201d%1\u201d kan inte sparas i filen.")
                                   .arg(c.isSurrogate() ? QStringLiteral("?") : QString(c)),
                               box_);
            return Invalid;
        }
    }
    return Acceptable;
}

void LimitToFileText(QLineEdit* box, int maxChars) {
    box->setMaxLength(maxChars);
    box->setValidator(new CodePageValidator(box));
}
