/*
 * Turns mouse, Space, Return and Enter presses into one clicked signal, which runs Click.
 */
#include "button.h"

#include <QKeyEvent>

namespace drumo {

TButton::TButton(QWidget* parent) : QPushButton(parent)
{
    connect(this, &QAbstractButton::clicked, this, &TButton::Click);
}

void TButton::keyPressEvent(QKeyEvent* event)
{
    // Keypad Enter carries KeypadModifier, so that bit is masked out; auto-repeats don't click
    // again.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && !event->isAutoRepeat()) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

}  // namespace drumo
