// A push button whose click runs OnClick; whatever the handler throws ends
// in an error box and never reaches Qt.
#pragma once

#include "platform/window/description.h"

#include <QPushButton>

class QEvent;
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
    void changeEvent(QEvent* event) override;
};

// Called on every font change of the layer's widgets: keeps `widget`'s font
// when its family is installed, else draws the same size in the desktop's
// general font, a plain sans-serif. Left to itself, fontconfig draws a
// missing family with whatever it lists for the name, which for "Comic Sans
// MS" may be a calligraphic italic. The family set is installed, so the
// change this sends back leaves the font as it is.
void UseInstalledFont(QWidget* widget);

}  // namespace drumo
