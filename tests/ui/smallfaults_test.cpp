// The wheel over the window's and its dialogs' choice boxes, the grid's
// text and headers on a dark palette: each with the events a clerk's mouse
// and screen give.

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHash>
#include <QImage>
#include <QPalette>
#include <QPrintPreviewDialog>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QSpontaneKeyEvent>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>

#include "exportmenus.h"
#include "personsettings.h"
#include "windowfixture.h"

namespace {

// Notches of the wheel over widget's middle, as the platform sends them:
// spontaneous, so that Qt gives the focus to a box that takes it from the
// wheel and offers an ignored wheel to the parents.
// It goes to the widget under the pointer, a box's own line edit for one.
void TurnWheel(QWidget* widget, int notches) {
    const QPoint middle = widget->rect().center();
    QWidget* under = widget->childAt(middle) ? widget->childAt(middle) : widget;
    const QPointF at = under->mapFrom(widget, middle);
    QWheelEvent wheel(at, under->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    qApp->notify(under, &wheel);
    QCoreApplication::processEvents();
}

// Where a combo box or a spin box stands.
int Position(QWidget* box) {
    if (auto* combo = qobject_cast<QComboBox*>(box)) return combo->currentIndex();
    if (auto* spin = qobject_cast<QSpinBox*>(box)) return spin->value();
    ADD_FAILURE() << "no combo box or spin box: " << box->objectName().toStdString();
    return -1;
}

// The combo boxes and spin boxes of a window or dialog.
QList<QWidget*> ChoiceBoxes(QWidget* top) {
    QList<QWidget*> boxes;
    for (QComboBox* b : top->findChildren<QComboBox*>()) boxes << b;
    for (QAbstractSpinBox* b : top->findChildren<QAbstractSpinBox*>()) boxes << b;
    return boxes;
}

bool TakesFocusFromTheWheel(const QWidget* box) {
    return (box->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus;
}

TEST_F(WindowTest, MonthBoxTurnsWithTheWheelOnlyWhileItHasTheFocus) {
    writeSlot(0, [](TSaldek& s) {
        s.Year = 2018;
        s.Month = 12;
    });
    TSaldekLonDlg& w = open();
    ASSERT_EQ(w.ComboBox1->currentIndex(), 11);
    clickCell(DayColumn::Start, 3);
    ASSERT_TRUE(grid()->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == grid());
    TurnWheel(w.ComboBox1, 1);
    EXPECT_EQ(w.ComboBox1->currentIndex(), 11);
    EXPECT_EQ(Saldek.Month, 12u);
    EXPECT_TRUE(grid()->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == grid());

    // With the focus, one notch up is the month before, as choosing it.
    w.ComboBox1->setFocus();
    TurnWheel(w.ComboBox1, 1);
    EXPECT_EQ(w.ComboBox1->currentIndex(), 10);
    EXPECT_EQ(Saldek.Month, 11u);
}

// With the focus in a day cell, no notch over any box of the window moves
// it or takes the focus: not the person, the year, the month, the rule set
// or the tax percent. With the focus, the wheel turns the box as choosing
// from it does.
TEST_F(WindowTest, NoBoxOfTheWindowTurnsUnderTheWheelWithoutTheFocus) {
    writeSlot(0, [](TSaldek& s) {
        s.Year = 2018;
        s.Month = 6;
    });
    {
        PersonSettings settings;
        settings.SetRuleSetFrom(2018, 1, "kommunal-ab");
        QFile file(folder + QString::fromStdString(PersonSettingsFileName(0)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(PersonSettingsBytes(settings)));
    }
    TSaldekLonDlg& w = open();
    ASSERT_EQ(w.avtalBox->currentData().toString(), QStringLiteral("kommunal-ab"));
    const QList<QWidget*> boxes = ChoiceBoxes(&w);
    // The person, the year, the month, the tax percent and the rule set.
    ASSERT_EQ(boxes.size(), 5);
    // Monday 4 June, an evening.
    typeInto(DayColumn::Start, 4, QStringLiteral("1600"));
    typeInto(DayColumn::End, 4, QStringLiteral("2300"));
    const auto net = [&] { return w.LabeledEdit13->text(); };
    const QString netBefore = net();
    ASSERT_FALSE(netBefore.isEmpty());
    for (QWidget* box : boxes) {
        SCOPED_TRACE(box->objectName().toStdString());
        EXPECT_FALSE(TakesFocusFromTheWheel(box));
        QLineEdit* cell = clickCell(DayColumn::Break, 4);
        ASSERT_NE(cell, nullptr);
        const int before = Position(box);
        for (int notches : {1, -1, -1}) TurnWheel(box, notches);
        EXPECT_EQ(Position(box), before);
        EXPECT_EQ(QApplication::focusWidget(), grid()->editor());
        EXPECT_EQ(grid()->editor(), cell);
        EXPECT_EQ(Saldek.Month, 6u);
        EXPECT_EQ(Saldek.Year, 2018u);
        EXPECT_EQ(window->Store().Slot(), 0);
        EXPECT_EQ(w.Settings().RuleSetIdFor(2018, 6), "kommunal-ab");
        EXPECT_EQ(net(), netBefore);
    }
    // The keys still go to the cell.
    QTest::keyClicks(grid()->editor(), QStringLiteral("0030"));
    EXPECT_EQ(day(2018, 6, 4).Break, 1800u);
    EXPECT_FALSE(QFileInfo::exists(slotPath(1)));

    // With the focus, a notch down is the next rule set, as choosing it.
    w.avtalBox->setFocus();
    const int index = w.avtalBox->currentIndex();
    ASSERT_LT(index + 1, w.avtalBox->count());
    TurnWheel(w.avtalBox, -1);
    EXPECT_EQ(w.avtalBox->currentIndex(), index + 1);
    EXPECT_EQ(w.Settings().RuleSetIdFor(2018, 6),
              w.avtalBox->itemData(index + 1).toString().toStdString());
}

// Any dialog's boxes, Qt's own among them: the print preview's page and
// zoom, and a dialog whose boxes lie in a scrolled area, which the wheel
// then scrolls.
TEST_F(WindowTest, BoxesOfDialogsTurnUnderTheWheelOnlyWithTheFocus) {
    TSaldekLonDlg& w = open();
    int previewBoxes = 0;
    w.exportMenus->showPreview = [&](QPrintPreviewDialog& preview) {
        preview.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
        for (QWidget* box : ChoiceBoxes(&preview)) {
            if (!box->isVisible()) continue;
            SCOPED_TRACE(box->metaObject()->className());
            ++previewBoxes;
            EXPECT_FALSE(TakesFocusFromTheWheel(box));
            const int before = Position(box);
            TurnWheel(box, -1);
            EXPECT_EQ(Position(box), before);
            EXPECT_FALSE(box->hasFocus());
        }
        preview.close();
    };
    w.exportMenus->preview();
    EXPECT_GE(previewBoxes, 1);

    QDialog dialog(&w);
    auto* area = new QScrollArea(&dialog);
    auto* inside = new QWidget;
    auto* column = new QVBoxLayout(inside);
    auto* combo = new QComboBox;
    combo->addItems({QStringLiteral("ett"), QStringLiteral("två"), QStringLiteral("tre")});
    auto* spin = new QSpinBox;
    spin->setValue(5);
    column->addWidget(combo);
    column->addWidget(spin);
    column->addSpacing(2000);
    area->setWidget(inside);
    (new QVBoxLayout(&dialog))->addWidget(area);
    dialog.resize(300, 200);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    area->setFocus();
    QScrollBar* scroll = area->verticalScrollBar();
    for (QWidget* box : {static_cast<QWidget*>(combo), static_cast<QWidget*>(spin)}) {
        SCOPED_TRACE(box->metaObject()->className());
        EXPECT_FALSE(TakesFocusFromTheWheel(box));
        scroll->setValue(0);
        const int before = Position(box);
        TurnWheel(box, -1);
        EXPECT_EQ(Position(box), before);
        EXPECT_FALSE(box->hasFocus());
        EXPECT_GT(scroll->value(), 0) << "the area under the box did not scroll";
        // With the focus the box turns, and the area stays.
        box->setFocus();
        scroll->setValue(0);
        TurnWheel(box, -1);
        EXPECT_NE(Position(box), before);
        EXPECT_EQ(scroll->value(), 0);
        area->setFocus();
    }
}

// The darkest and lightest grey of a part of an image.
std::pair<int, int> GreyRange(const QImage& image, const QRect& part) {
    int darkest = 255, lightest = 0;
    for (int y = part.top(); y <= part.bottom(); ++y) {
        for (int x = part.left(); x <= part.right(); ++x) {
            const int grey = qGray(image.pixel(x, y));
            darkest = std::min(darkest, grey);
            lightest = std::max(lightest, grey);
        }
    }
    return {darkest, lightest};
}

TEST_F(WindowTest, GridTextReadsOnADarkPalette) {
    writeSlot(0, [](TSaldek& s) {
        s.Year = 2018;
        s.Month = 9;
        DayRec(s, 2018, 9, 5).TimeFrom = 8 * 3600;
    });
    open();
    // A dark palette whose tooltips stay light, as many dark themes have them.
    QPalette dark = grid()->palette();
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Text, QColor(235, 235, 235));
    dark.setColor(QPalette::ToolTipBase, QColor(255, 255, 220));
    dark.setColor(QPalette::ToolTipText, QColor(0, 0, 0));
    grid()->setPalette(dark);
    QCoreApplication::processEvents();
    const QImage image = grid()->grab().toImage();
    struct Case {
        int col;
        bool lightCell;
    } cases[] = {{DayColumn::Start, true}, {DayColumn::Evening, false}, {DayColumn::Note, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.col);
        const QRect part = grid()->cellRect(c.col, 5).adjusted(2, 2, -2, -2);
        ASSERT_TRUE(image.rect().contains(part));
        const auto [darkest, lightest] = GreyRange(image, part);
        if (c.col == DayColumn::Note) {
            // An empty note: only its light cell.
            EXPECT_GT(darkest, 200);
            continue;
        }
        // Text that stands out from its cell: dark on light, light on dark.
        if (c.lightCell) {
            EXPECT_GT(lightest, 200);
            EXPECT_LT(darkest, 100);
        } else {
            EXPECT_LT(darkest, 60);
            EXPECT_GT(lightest, 150);
        }
    }
}

}  // namespace

namespace {

// A colour's relative luminance, as contrast is reckoned for readable text.
double Luminance(QRgb rgb) {
    const auto channel = [](int c) {
        const double v = c / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) +
           0.0722 * channel(qBlue(rgb));
}

double Contrast(QRgb a, QRgb b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour most of a part of an image has (a cell's ground), and the one
// that stands out most from it (its text).
std::pair<QRgb, QRgb> GroundAndText(const QImage& image, const QRect& part) {
    QHash<QRgb, int> counts;
    for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x <= part.right(); ++x) ++counts[image.pixel(x, y)];
    QRgb ground = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            ground = it.key();
        }
    }
    QRgb text = ground;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (Contrast(it.key(), ground) > Contrast(text, ground)) text = it.key();
    return {ground, text};
}

}  // namespace

// The headers and the day labels read on a dark palette as on the light one:
// their text stands out from their ground at least 4.5 to 1. On the light
// palette they are silver, as they always were.
TEST_F(WindowTest, HeadersReadOnADarkPalette) {
    open();  // September 2018: Sunday the 2nd is red, Monday the 3rd not
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(53, 53, 53));
    dark.setColor(QPalette::WindowText, QColor(220, 220, 220));
    dark.setColor(QPalette::Base, QColor(35, 35, 35));
    dark.setColor(QPalette::Text, QColor(220, 220, 220));
    dark.setColor(QPalette::Button, QColor(60, 60, 60));
    dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    dark.setColor(QPalette::Dark, QColor(25, 25, 25));
    const QPalette light = window->palette();
    struct Case {
        const char* what;
        int col, row;
        bool redDay;
    } cases[] = {
        {"start's header", DayColumn::Start, 0, false},
        {"note's header", DayColumn::Note, 0, false},
        {"the corner", DayColumn::Label, 0, false},
        {"Monday's label", DayColumn::Label, 3, false},
        {"Sunday's label", DayColumn::Label, 2, true},
    };
    for (const bool isDark : {false, true}) {
        window->setPalette(isDark ? dark : light);
        QCoreApplication::processEvents();
        const QImage image = grid()->grab().toImage();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (isDark ? ", dark" : ", light"));
            const QRect cell = grid()->cellRect(c.col, c.row).adjusted(1, 1, -2, -2);
            ASSERT_TRUE(image.rect().contains(cell));
            const auto [ground, text] = GroundAndText(image, cell);
            EXPECT_GE(Contrast(ground, text), 4.5) << "text " << QColor(text).name().toStdString()
                                                   << " on " << QColor(ground).name().toStdString();
            if (c.redDay) {
                EXPECT_EQ(QColor(ground), QColor(255, 0, 0));
            } else if (!isDark) {
                EXPECT_EQ(QColor(ground), QColor(192, 192, 192));
            } else {
                EXPECT_LT(qGray(ground), 128) << "a light header on a dark palette";
            }
        }
    }
}
