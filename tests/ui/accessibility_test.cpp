// What a screen reader is told about each control of the main window.

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QCheckBox>
#include <QRegularExpression>
#include <QSet>

#include "windowfixture.h"

namespace {

QString Said(QWidget* w, QAccessible::Text what) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
    return face ? face->text(what) : QString();
}

// Every control the user can reach, the grid as one control; the number box
// inside a spin belongs to its spin.
QList<QWidget*> Controls(TSaldekLonDlg& window) {
    QList<QWidget*> controls;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (w != window.StringGrid1 && window.StringGrid1->isAncestorOf(w)) continue;
        if (qobject_cast<QAbstractSpinBox*>(w->parentWidget())) continue;
        if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
            qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
            w == window.StringGrid1) {
            controls << w;
        }
    }
    return controls;
}

}  // namespace

TEST_F(WindowTest, EveryControlHasASwedishNameAndDescription) {
    TSaldekLonDlg& w = open();
    const QRegularExpression objectNames(
        QStringLiteral("LabeledEdit|BitBtn|MaskEdit|UpDown|ComboBox|CheckBox|StringGrid"));
    const QList<QWidget*> controls = Controls(w);
    // spins, month, buttons, edits, box, grid, the menu arrows of pdf and utskrift, avtal
    ASSERT_EQ(controls.size(), 3 + 1 + 5 + 19 + 1 + 1 + 2 + 1);
    QSet<QString> names;
    for (QWidget* c : controls) {
        const QString name = Said(c, QAccessible::Name);
        SCOPED_TRACE(c->objectName().toStdString());
        EXPECT_FALSE(name.isEmpty());
        EXPECT_FALSE(name.contains(objectNames)) << name.toStdString();
        EXPECT_FALSE(Said(c, QAccessible::Description).isEmpty());
        names << name;
    }
    EXPECT_EQ(names.size(), controls.size()) << "two controls share a name";
}

TEST_F(WindowTest, NamesComeFromTheCaptions) {
    TSaldekLonDlg& w = open();
    struct Case {
        QWidget* control;
        const char* name;
    };
    const Case cases[] = {
        {w.LabeledEdit1, "Timlön"},
        {w.LabeledEdit2, "Ob vardag, tillägg"},
        {w.LabeledEdit6, "Ob vardag, timmar"},
        {w.LabeledEdit10, "Ob vardag, belopp"},
        {w.LabeledEdit15, "Namn"},
        {w.LabeledEdit13, "Månadslön efter skatt"},
        {w.BitBtn1, "Spara"},
        {w.BitBtn3, "Summera"},
        {w.UpDown2, "Person"},
        {w.MaskEdit2, "Person"},
        {w.UpDown1, "År"},
        {w.ComboBox1, "Månad"},
        {w.UpDown3, "Skatt i procent"},
        {w.CheckBox1, "Inklusive semesterlön 12 %"},
    };
    for (const Case& c : cases) {
        // On Linux Qt tells a drop-down box's chosen month as its name; the
        // box's own name and description stay on the widget.
        const QString said = qobject_cast<QComboBox*>(c.control)
                                 ? c.control->accessibleName()
                                 : Said(c.control, QAccessible::Name);
        EXPECT_EQ(said, QString::fromUtf8(c.name)) << c.control->objectName().toStdString();
    }
    // Each labelled box is named after its label, whatever tells it apart.
    for (LabeledEdit* e : w.findChildren<LabeledEdit*>()) {
        if (e == w.LabeledEdit13) continue;  // its label carries the changing tax percent
        EXPECT_TRUE(
            Said(e, QAccessible::Name).startsWith(e->EditLabel()->text(), Qt::CaseInsensitive))
            << e->objectName().toStdString();
    }
}

TEST_F(WindowTest, TabKeyReachesNamedControls) {
    TSaldekLonDlg& w = open();
    // From the save button on, each Tab lands on a control a screen reader
    // can name.
    w.BitBtn1->setFocus();
    for (int i = 0; i < 10; ++i) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_FALSE(Said(focus, QAccessible::Name).isEmpty()) << focus->objectName().toStdString();
        QTest::keyClick(focus, Qt::Key_Tab);
    }
}
