// A push button whose click runs OnClick; whatever the handler throws ends
// in an error box and never reaches Qt.
#pragma once

#include "platform/window/description.h"

#include <QPushButton>

class QKeyEvent;

namespace drumo {

class TButton : public QPushButton {
    Q_OBJECT

public:
    explicit TButton(QWidget* parent = nullptr);

    TNotifyEvent OnClick;

    // What a press of the button does: runs OnClick, an error it throws
    // shown in the error box (core.cpp).
    void Click();

protected:
    // Return and Enter press the focused button, as Space does.
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace drumo
