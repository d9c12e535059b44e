#pragma once
// An edit box that carries its label, 13 pixels high, just above it.

#include <QLineEdit>

class QLabel;

class LabeledEdit : public QLineEdit {
    Q_OBJECT
public:
    LabeledEdit(const QString& caption, QWidget* parent);

    // The label above the box; it is named after the box with "Label" added.
    QLabel* EditLabel() const { return label_; }

    // Places the box at (left, top) with its size, and the label above it.
    void place(int left, int top, int width, int height);

    // Names the box and its label.
    void setName(const QString& name);

    // Changes the label's text, widening it if the text needs more room.
    void setCaption(const QString& caption);

protected:
    void changeEvent(QEvent* event) override;

private:
    void placeLabel();
    QLabel* label_;
};
