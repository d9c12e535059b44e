#pragma once
// An edit box that carries its label, 13 pixels high, just above it.

#include <QLineEdit>
#include <cstdint>
#include <optional>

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

    // A figure of the sums (seconds or öre; none for an empty box), shown as
    // `text` makes it. The box remembers the figure it shows, so one that
    // did not change is neither formatted nor written again: the sums follow
    // every keystroke, and most of their figures stay as they were. Any
    // other change of the box's text makes it forget.
    using FigureText = QString (*)(std::optional<std::int64_t>);
    void showFigure(std::optional<std::int64_t> figure, FigureText text);

protected:
    void changeEvent(QEvent* event) override;

private:
    void placeLabel();
    QLabel* label_;
    // The figure the box shows, when it was written by showFigure and not
    // changed since; the inner empty one stands for an empty box.
    std::optional<std::optional<std::int64_t>> figure_;
    FigureText figureText_ = nullptr;
};
