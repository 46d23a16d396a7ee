// Fonts and colours of a form description in Qt's terms.
#pragma once

#include "platform/window/description.h"

#include <QColor>
#include <QFont>

class QWidget;

namespace drumo {

// The colour now; a system colour is taken from the application's palette.
QColor ColorOf(const TColor& color);

// The font of a description, its pixel height taken at the 96 pixels per
// inch the forms are designed for, so that Qt scales it with the screen.
QFont FontOf(const TFontDescription& font);

// The font to draw with in place of `font`: `font` itself when its family
// is installed; otherwise the same size and style in the desktop's general
// font, a plain sans-serif (Cyrillic letters it lacks come from the
// sans-serif fonts that have them). Left to itself, fontconfig draws a
// missing family with whatever it lists for that name, which for
// "Comic Sans MS" may be a calligraphic italic.
QFont InstalledFont(const QFont& font);

// Gives `widget` the font InstalledFont makes of its own, once: the family
// it sets is installed, so the change it sends back leaves it as it is.
// Called on every font change of the layer's widgets.
void UseInstalledFont(QWidget* widget);

}  // namespace drumo
