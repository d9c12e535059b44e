#include "labelededit.h"

#include <QEvent>
#include <QLabel>
#include <algorithm>

namespace {
constexpr int LabelHeight = 13;
constexpr int LabelSpacing = 3;  // between the label's bottom and the box's top
}  // namespace

LabeledEdit::LabeledEdit(const QString& caption, QWidget* parent)
    : QLineEdit(parent), label_(new QLabel(caption, parent)) {
    label_->setBuddy(this);
    connect(this, &QLineEdit::textChanged, this, [this] { figure_.reset(); });
}

void LabeledEdit::showFigure(std::optional<std::int64_t> figure, FigureText text) {
    if (figure_ && *figure_ == figure && figureText_ == text) return;
    const QString shown = text(figure);
    if (this->text() != shown) setText(shown);
    // After setText, whose textChanged forgot the figure before.
    figure_ = figure;
    figureText_ = text;
}

void LabeledEdit::place(int left, int top, int width, int height) {
    setGeometry(left, top, width, height);
    placeLabel();
}

void LabeledEdit::setName(const QString& name) {
    setObjectName(name);
    label_->setObjectName(name + QStringLiteral("Label"));
}

void LabeledEdit::setCaption(const QString& caption) {
    label_->setText(caption);
    placeLabel();
}

void LabeledEdit::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange) placeLabel();
}

void LabeledEdit::placeLabel() {
    const int textWidth = label_->fontMetrics().horizontalAdvance(label_->text()) + 2;
    label_->setGeometry(x(), y() - LabelHeight - LabelSpacing, std::max(width(), textWidth),
                        LabelHeight);
}
