#include "usualweekdialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <optional>

#include "timetext.h"
#include "typedtime.h"

namespace {

const char* const DayNames[] = {"måndag", "tisdag", "onsdag", "torsdag",
                                "fredag", "lördag", "söndag"};
const char* const PartNames[] = {"starttid", "sluttid", "rast"};

// A time typed into a box: nothing for an empty box, a refused text as -1.
std::optional<std::int32_t> Read(const QLineEdit* box) {
    const QString text = box->text().trimmed();
    if (text.isEmpty()) return std::nullopt;
    const auto value = ReadClockText(text.toStdString());
    if (!value || *value < 0) return -1;
    return *value;
}

}  // namespace

UsualWeekDialog::UsualWeekDialog(const UsualWeek& week, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Vanlig vecka"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        QStringLiteral("Personens vanliga tider. \"Fyll månaden\" (Ctrl+Skift+F) fyller "
                       "tomma dagar med dem; en dag utan start- och sluttid fylls inte."),
        this));
    layout->itemAt(0)->widget()->setProperty("wordWrap", true);
    auto* grid = new QGridLayout;
    for (int p = 0; p < 3; ++p) {
        grid->addWidget(new QLabel(QString::fromUtf8(PartNames[p]), this), 0, p + 1);
    }
    static const QRegularExpression time(QStringLiteral(R"(^[0-9 ]*([:.,][0-9 ]*)?$)"));
    for (int d = 0; d < 7; ++d) {
        auto* name = new QLabel(QString::fromUtf8(DayNames[d]), this);
        grid->addWidget(name, d + 1, 0);
        const auto& usual = week[static_cast<std::size_t>(d)];
        const std::uint32_t values[] = {usual ? usual->timeFrom : 0, usual ? usual->timeTo : 0,
                                        usual ? usual->pause : 0};
        for (int p = 0; p < 3; ++p) {
            auto* box = new QLineEdit(this);
            box->setObjectName(QStringLiteral("%1_%2").arg(QString::fromUtf8(DayNames[d]),
                                                           QString::fromUtf8(PartNames[p])));
            box->setValidator(new QRegularExpressionValidator(time, box));
            box->setMaxLength(6);
            if (usual) box->setText(QString::fromStdString(EClockStr(values[p])));
            box->setAccessibleName(QStringLiteral("%1, %2").arg(QString::fromUtf8(DayNames[d]),
                                                                QString::fromUtf8(PartNames[p])));
            grid->addWidget(box, d + 1, p + 1);
            boxes_[static_cast<std::size_t>(d)][static_cast<std::size_t>(p)] = box;
            if (p == 0) name->setBuddy(box);
        }
    }
    layout->addLayout(grid);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

int UsualWeekDialog::badDay() const {
    for (int d = 0; d < 7; ++d) {
        for (const QLineEdit* box : boxes_[static_cast<std::size_t>(d)]) {
            const auto value = Read(box);
            if (value && *value < 0) return d;
        }
    }
    return -1;
}

UsualWeek UsualWeekDialog::week() const {
    UsualWeek week{};
    for (std::size_t d = 0; d < 7; ++d) {
        const auto from = Read(boxes_[d][0]), to = Read(boxes_[d][1]), pause = Read(boxes_[d][2]);
        if (!from && !to) continue;
        week[d] = UsualDay{static_cast<std::uint32_t>(std::max(from.value_or(0), 0)),
                           static_cast<std::uint32_t>(std::max(to.value_or(0), 0)),
                           static_cast<std::uint32_t>(std::max(pause.value_or(0), 0))};
    }
    return week;
}

void UsualWeekDialog::accept() {
    // A text that is no time is named rather than taken as none.
    if (const int bad = badDay(); bad >= 0) {
        QMessageBox::warning(this, windowTitle(),
                             QStringLiteral("Tiden för %1 går inte att läsa.")
                                 .arg(QString::fromUtf8(DayNames[bad])));
        boxes_[static_cast<std::size_t>(bad)][0]->setFocus();
        return;
    }
    QDialog::accept();
}
