// The window layer: the application object, the form and the push button,
// and the display of an error that escapes an event handler. The build
// chooses the layer of the target system by putting its folder on the
// include path: win32/ (user32) on Windows, qt/ (Qt Widgets) elsewhere. Its
// headers carry the same names in both folders and are included here by
// those names alone; the shared core's by their full path.
#pragma once

#include "platform/window/core.h"
#include "platform/window/description.h"
#include "platform/window/error_box.h"

#include "application.h"
#include "button.h"
#include "form.h"
