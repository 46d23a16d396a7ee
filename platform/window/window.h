// The window layer: the application object, the form, the push button and
// the display of errors that escape an event handler. The build puts the
// folder of the target system's layer on the include path, win32/ (user32)
// or qt/ (Qt Widgets); its headers, named alike in both, are found by name.
#pragma once

#include "platform/window/core.h"
#include "platform/window/description.h"

#include "application.h"
#include "button.h"
#include "form.h"
