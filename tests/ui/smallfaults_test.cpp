// The month box and the wheel, and the grid's text on a dark palette: each
// with the events a clerk's mouse and screen give.

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QWheelEvent>

#include "windowfixture.h"

namespace {

// One notch of the wheel over widget's middle, as the platform sends it.
void TurnWheel(QWidget* widget, int notches) {
    const QPointF at = QRectF(widget->rect()).center();
    QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &wheel);
    QCoreApplication::processEvents();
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
