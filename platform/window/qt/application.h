// The application object over Qt Widgets: brings up Qt and runs the event
// loop over the forms it owns (core.h), with Qt's own words in the user's
// language. Closing the main form ends Run. The message boxes
// (ShowMessageBox) are shown here too.
#pragma once

#include "form.h"
#include "platform/window/core.h"

#include <memory>

class QApplication;

namespace drumo {

class TApplication : public TCustomApplication {
public:
    // Brings up Qt: on X wherever a display is reachable, unless the user
    // chose a platform; Qt's own words in the user's language
    // (UseQtTranslations).
    TApplication(int& argc, char** argv);
    ~TApplication();

    // Takes the application icon from the resources: every picture in the
    // folder ":/MAINICON", a PNG file of each size.
    void Initialize();

    // Shows the main form and dispatches events until it is closed.
    // Returns the exit code, 0 after the main form was closed.
    int Run();

private:
    std::unique_ptr<QApplication> qt_;
};

// Qt's own words (the buttons and labels of its dialogs) in the user's
// language: loads Qt's translations for the locale (qtbase_ru.qm and the
// like, from Qt's translations folder) into the Qt application object alive
// now, for as long as it lives. Where the locale's are not installed, Qt's words stay
// English; without an application object it does nothing.
void UseQtTranslations();

}  // namespace drumo
