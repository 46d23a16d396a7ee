// The window layer: the application object, the form and the push button,
// and the display of an error that escapes an event handler. The target
// system chooses the layer: user32 on Windows, Qt Widgets elsewhere.
#pragma once

#include "platform/window/error_box.h"

#if defined(_WIN32)
#include "platform/window/win32/application.h"
#include "platform/window/win32/button.h"
#include "platform/window/win32/form.h"
#include "platform/window/win32/object.h"
#else
#include "platform/window/qt/application.h"
#include "platform/window/qt/button.h"
#include "platform/window/qt/form.h"
#endif
