// A top-level window created from its stored description.
#pragma once

#include "object.h"
#include "platform/window/description.h"

#include <QPoint>
#include <QSize>
#include <QWidget>

class QEvent;

namespace drumo {

class TButton;

// Its fonts are drawn as UseInstalledFont gives them. Left and Top place
// the outer frame's top-left corner; Width and Height are the outer size:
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
    bool fixedSize_ = false;  // a frame that the user cannot resize
    bool frameFitted_ = false;
};

}  // namespace drumo
