// The application object over Qt Widgets: brings up Qt and runs the event
// loop over the forms it owns (core.h). Closing the main form ends Run.
#pragma once

#include "form.h"
#include "platform/window/core.h"

#include <memory>

class QApplication;

namespace drumo {

class TApplication : public TCustomApplication {
public:
    // Where an X display is reachable, Qt draws there (XWayland under
    // Wayland, which lets no client place its window) unless the user chose
    // a platform (QT_QPA_PLATFORM, -platform).
    TApplication(int& argc, char** argv);
    ~TApplication();

    // Takes the application icon from the resources when the program
    // carries one: every picture in the folder ":/MAINICON" (one per size;
    // "WxH.rgba" raw 8-bit RGBA pixels, or any image file Qt reads), or the
    // single picture ":/MAINICON".
    void Initialize();

    // Shows the main form and dispatches events until it is closed.
    // Returns the exit code, 0 after the main form was closed.
    int Run();

private:
    std::unique_ptr<QApplication> qt_;
};

}  // namespace drumo
