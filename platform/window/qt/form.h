// A top-level window created from its stored description.
#pragma once

#include "platform/window/form_description.h"
#include "platform/window/qt/object.h"

#include <QPoint>
#include <QSize>
#include <QWidget>

#include <initializer_list>
#include <string_view>

class QEvent;

namespace drumo {

class TButton;

// Its font, and that of its controls, is drawn as InstalledFont gives it.
// Left and Top of the description place the outer frame's top-left corner;
// Width and Height are the outer size: once the window system reports the
// frame around the shown window, the client area is cut so that the frame
// measures that size. Where no frame is reported, the client area has that
// size.
class TForm : public QWidget {
    Q_OBJECT

public:
    explicit TForm(QWidget* owner = nullptr);

protected:
    // A member of the form class that receives the control of that name.
    struct TField {
        std::string_view Name;
        TButton** Button;
    };
    // An event handler of the form class that the description names.
    struct THandler {
        std::string_view Name;
        TNotifyEvent Event;
    };

    // Creates the form's settings and controls from the description stored
    // under the form's class name (the Qt resource ":/forms/<class>"), fills
    // the fields and connects the handlers. Raises drumo::Exception when the
    // description is missing, unreadable or does not match the fields and
    // handlers.
    void ReadForm(std::string_view className, std::initializer_list<TField> fields,
                  std::initializer_list<THandler> handlers);

    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ApplyColor();
    void FitFrame();

    TColor color_;
    QPoint place_;
    QSize outerSize_;
    bool fixedSize_ = false;  // a frame that the user cannot resize
    bool frameFitted_ = false;
};

}  // namespace drumo
