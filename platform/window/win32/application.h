// The application object over user32: the application's own window, which
// carries the title and the taskbar entry and owns the forms, the forms it
// creates and the event loop.
#pragma once

#include "platform/window/error_box.h"
#include "platform/window/win32/form.h"

#include <windows.h>

#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace drumo {

class TApplication {
public:
    TApplication(int& argc, char** argv);
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // Creates the application's window, which carries the taskbar entry and
    // the icon resource "MAINICON" when the program has one.
    void Initialize();

    // The application's title (UTF-8): the text of the taskbar entry and
    // the caption of every error box.
    void Title(const std::string& title);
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

    // Shows the main form in the show state the program was started with
    // (normal, minimised or maximised) and dispatches events until it is
    // closed. Returns the exit code, 0 after the main form was closed.
    int Run();

    // The application's own window; every form is owned by it.
    HWND Handle() const { return handle_; }

    // The application icon in the sizes of title bars and of Alt+Tab.
    HICON SmallIcon() const { return smallIcon_; }
    HICON BigIcon() const { return bigIcon_; }

    // Minimises the application: the taskbar entry and every form with it.
    void Minimize();

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam,
                                       LPARAM lParam) noexcept;
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void AdoptForm(std::unique_ptr<TForm> form);
    void RestoreForms();

    HWND handle_ = nullptr;
    HICON bigIcon_ = nullptr;
    HICON smallIcon_ = nullptr;
    std::string title_;
    std::vector<std::unique_ptr<TForm>> forms_;
    std::vector<HWND> hiddenForms_;  // hidden by Minimize, shown again on restore
    TForm* mainForm_ = nullptr;
    bool failed_ = false;
};

// The application object alive now, nullptr when there is none.
TApplication* LiveApplication();

}  // namespace drumo
