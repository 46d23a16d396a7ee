// The application object over Qt Widgets: brings up Qt and runs the event
// loop over the forms it owns (core.h). Closing the main form ends Run. The
// error box (ShowException) is shown here too.
#pragma once

#include "form.h"
#include "platform/window/core.h"

#include <memory>

class QApplication;

namespace drumo {

class TApplication : public TCustomApplication {
public:
    // Brings up Qt: on X wherever a display is reachable, unless the user
    // chose a platform.
    TApplication(int& argc, char** argv);
    ~TApplication();

    // Takes the application icon from the resources: every picture
    // "WxH.rgba" (raw 8-bit RGBA pixels, one per size) in the folder
    // ":/MAINICON".
    void Initialize();

    // Shows the main form and dispatches events until it is closed.
    // Returns the exit code, 0 after the main form was closed.
    int Run();

private:
    std::unique_ptr<QApplication> qt_;
};

}  // namespace drumo
