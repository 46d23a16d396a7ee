// What every window layer shares, above the system: the half of the
// application object that owns the forms, the display of an error that an
// event handler lets escape, and the procedures that the layers' classes
// declare and this core defines (TForm::ReadForm, TButton::Click).
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace drumo {

class TApplication;
class TForm;

// Shows `message` (8-bit text; the "." rule of MessageForDisplay applied) in
// a modal box captioned with the application's title, with the stop icon and
// one OK button. Returns when OK is pressed, the window that was active
// before active again. With Qt the box is owned by the active window; on
// Windows by the application's window, the program's other windows disabled
// while it is up. The layer's own.
void ShowException(const std::string& message);

// Shows the error being handled in a catch block: the message of a
// drumo::Exception, what() of any other standard exception, a fixed text for
// anything else. Never throws, so no error crosses a Qt frame or a window
// procedure.
void ShowCurrentException() noexcept;

// The application object's forms and title. The layer's TApplication
// derives from it, brings up its system and runs the loop.
class TCustomApplication {
public:
    TCustomApplication(const TCustomApplication&) = delete;
    TCustomApplication& operator=(const TCustomApplication&) = delete;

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

protected:
    TCustomApplication();
    ~TCustomApplication();

    // Whether Run may show the main form: one was created, and none failed.
    bool CanRun() const { return !failed_ && mainForm_ != nullptr; }
    // Destroys the forms; the layer does it before its system goes.
    void DestroyForms();

    std::vector<std::unique_ptr<TForm>> forms_;
    std::string title_;

private:
    void AdoptForm(std::unique_ptr<TForm> form);

    TForm* mainForm_ = nullptr;
    bool failed_ = false;
};

// The application object alive now, nullptr when there is none.
TApplication* LiveApplication();

}  // namespace drumo
