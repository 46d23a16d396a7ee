// The application object over user32: the application's own window, which
// carries the title and the taskbar entry and owns the forms (core.h), and
// the event loop. The message boxes (ShowMessageBox) are shown here too.
#pragma once

#include "base_window.h"
#include "form.h"
#include "platform/window/core.h"

#include <windows.h>

#include <string>
#include <vector>

namespace drumo {

class TApplication : public TCustomApplication, public TBaseWindow<TApplication> {
public:
    TApplication(int& /*argc*/, char** /*argv*/) {}
    ~TApplication();

    // Creates the application's window, which carries the taskbar entry and
    // the icon resource "MAINICON" when the program has one.
    void Initialize();

    // Shows the main form in the show state the program was started with
    // (normal, minimised or maximised) and dispatches events until it is
    // closed. Returns the exit code, 0 after the main form was closed.
    int Run();

    // Minimises the application: the taskbar entry and every form with it.
    void Minimize();

protected:
    // The title (core.h) is the text of the taskbar entry too.
    void ShowTitle() override;

private:
    friend class TBaseWindow<TApplication>;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    HWND MainWindow() const;  // the main form's window, nullptr when there is none

    std::vector<HWND> hiddenForms_;  // hidden by Minimize, shown again on restore
};

}  // namespace drumo
