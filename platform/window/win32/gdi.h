// Fonts and colours of a form description in gdi32's terms.
#pragma once

#include "platform/window/description.h"

#include <windows.h>

namespace drumo {

// The colour now: a system colour as the desktop's scheme has it.
COLORREF ColorOf(const TColor& color);

// A brush of the colour: the system's own brush for a system colour (not to
// be deleted), a new one otherwise (to be deleted with DeleteObject).
HBRUSH BrushOf(const TColor& color, bool& mustDelete);

// A new font (to be deleted with DeleteObject); the face that the system
// maps the name to when no font of that name is installed.
HFONT CreateDescribedFont(const TFontDescription& font);

}  // namespace drumo
