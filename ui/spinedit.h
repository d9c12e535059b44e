#pragma once
// A number box with spin buttons whose moves can be refused: before the
// buttons, the arrow keys, the wheel or a typed number change the position,
// `changing` is asked with the position the spin would take. A typed number
// counts once it is confirmed (Return, Enter or leaving the box); until then
// the position stays, and a refused number gives way to the position again.
// The wheel turns the spin only while the box has the focus (WheelGuard).

#include <QSpinBox>
#include <functional>

class SpinEdit : public QSpinBox {
    Q_OBJECT
public:
    explicit SpinEdit(QWidget* parent = nullptr);

    // Asked before a move with the proposed position (the position plus or
    // minus the step, not held to the bounds); false keeps the position.
    std::function<bool(int newValue)> changing;

    // Sets the position from code. Like a click, a change of position asks
    // `changing` first and does not happen if refused.
    void setPosition(int value);

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;

    // Ends a held button's or key's repetition, as its release would. Called
    // before a dialog opens in a handler, which takes that release itself.
    void stopAutoRepeat();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // Both buttons stay enabled at the bounds: `changing` refuses the move.
    StepEnabled stepEnabled() const override;

private:
    // Moves to the typed number, if there is one that differs, as a step
    // would; else shows the position again.
    void confirmTyped();
};
