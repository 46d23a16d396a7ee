// Fonts and colours of a form description in Qt's terms.
#pragma once

#include "platform/window/form_description.h"

#include <QColor>
#include <QFont>

namespace drumo {

// The colour now; a system colour is taken from the application's palette.
QColor ColorOf(const TColor& color);

// The font of a description, its pixel height taken at the 96 pixels per
// inch the forms are designed for, so that Qt scales it with the screen.
QFont FontOf(const TFontDescription& font);

}  // namespace drumo
