// A top-level window created from its stored description.
#pragma once

#include "object.h"
#include "platform/window/description.h"

#include <QFont>
#include <QPoint>
#include <QSize>
#include <QWidget>

class QEvent;

namespace drumo {

class TButton;

// The font of a description as the layer draws it: its pixel height taken
// at the 96 pixels per inch the forms are designed for (-11 pixels is 8
// points), so that Qt scales it with the screen; its family where it is
// installed, else the same size in the desktop's general font, a plain
// sans-serif. Left to itself, fontconfig draws a missing family with
// whatever it lists for the name, which for "Comic Sans MS" may be a
// calligraphic italic.
QFont FontOf(const TFontDescription& font);

// Its fonts are drawn as FontOf gives them. Left and Top place the outer
// frame's top-left corner; Width and Height are the outer size:
// once the window system reports the frame, the client area is cut to fit,
// and where none is reported the client area has that size.
class TForm : public QWidget {
    Q_OBJECT

public:
    explicit TForm(QWidget* owner = nullptr);

protected:
    // Gives the form the settings and controls of its description, fills
    // the fields and connects the handlers (core.cpp).
    void ReadForm(const TFormDescription& description);

    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void CreateWindowFrom(const TFormDescription& description);
    TButton* AddButton(const TButtonDescription& control);
    void ApplyColor();
    void FitFrame();

    TColor color_;
    QPoint place_;
    QSize outerSize_;
    bool frameFitted_ = false;
};

}  // namespace drumo
