// The application object over Qt Widgets: brings up Qt, owns the forms it
// creates and runs the event loop. The first form created is the main form;
// closing it ends Run.
#pragma once

#include "platform/window/error_box.h"
#include "platform/window/qt/form.h"

#include <memory>
#include <string>
#include <vector>

class QApplication;

namespace drumo {

class TApplication {
public:
    // Where an X display is reachable, Qt draws there (XWayland under
    // Wayland, which lets no client place its window) unless the user chose
    // a platform (QT_QPA_PLATFORM, -platform).
    TApplication(int& argc, char** argv);
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // Takes the application icon from the resources when the program
    // carries one: every picture in the folder ":/MAINICON" (one per size;
    // "WxH.rgba" raw 8-bit RGBA pixels, or any image file Qt reads), or the
    // single picture ":/MAINICON".
    void Initialize();

    // The application's title (UTF-8): the caption of every error box.
    void Title(const std::string& title) { title_ = title; }
    const std::string& Title() const { return title_; }

    // Creates a form (its constructor reads the stored description); the
    // application owns it from then on and the first one is the main form.
    // A form that cannot be created is shown as an error, and Run then ends
    // the program with exit code 1.
    template <class Form>
    void CreateForm(Form*& form)
    {
        form = nullptr;
        try {
            auto created = std::make_unique<Form>();
            form = created.get();
            AdoptForm(std::move(created));
        } catch (...) {
            ShowCurrentException();
            failed_ = true;
        }
    }

    TForm* MainForm() const { return mainForm_; }

    // Shows the main form and dispatches events until it is closed.
    // Returns the exit code, 0 after the main form was closed.
    int Run();

private:
    void AdoptForm(std::unique_ptr<TForm> form);

    std::unique_ptr<QApplication> qt_;
    std::string title_;
    std::vector<std::unique_ptr<TForm>> forms_;
    TForm* mainForm_ = nullptr;
    bool failed_ = false;
};

// The application object alive now, nullptr when there is none.
TApplication* LiveApplication();

}  // namespace drumo
