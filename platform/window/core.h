// What every window layer shares above the system: the half of the
// application object that owns the forms, the display of errors, and the
// procedures that the layers' classes declare and this core defines
// (TForm::ReadForm, TButton::Click).
#pragma once

#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace drumo {

class TApplication;
class TForm;

// Shows `message` (UTF-8, MessageForDisplay's "." rule applied) in a
// modal box with the stop icon and one OK button, captioned with the
// application's title; the window active before is active again after OK.
// The layer's own.
void ShowException(const std::string& message);

// What a message box tells, which picks its icon.
enum class TMsgDlgType { mtError, mtInformation };

// Shows `text` (UTF-8) exactly as given, lines and all, in a modal box with
// the icon of `type` and one OK button, captioned with the application's
// title (or with none before the application object exists); the window
// active before is active again after OK. The layer's own. ShowException
// is this box with MessageForDisplay's rule and the stop icon.
void ShowMessageBox(const std::string& text, TMsgDlgType type);

// `words` (a program's command line after its name) without the options
// that the window framework takes for itself from the argc and argv that
// TApplication is given: on Qt its own (-platform NAME, -style NAME,
// -reverse, ...), recognised by their exact names with one dash or two,
// their value after "=" or in the next word, up to a "--"; on Win32 none.
// The layer's own.
std::vector<std::string> WithoutFrameworkOptions(const std::vector<std::string>& words);

// The text an error box shows for an exception, "." rule applied; the
// program may give one that adds to the message (SetErrorText).
using TErrorText = std::string (*)(const std::exception& error);

// Makes `text` give the box's text for every exception that
// ShowCurrentException shows from now on; nullptr: the message alone, as
// ShowException shows it.
void SetErrorText(TErrorText text);

// Shows the error being handled in a catch block: a drumo::Exception's
// message, another exception's what() (each through the text SetErrorText
// gave), else a fixed text. Never throws, so no error crosses a Qt frame or
// a window procedure.
void ShowCurrentException() noexcept;

// The application object's forms and title. The layer's TApplication
// derives from it, brings up its system and runs the loop.
class TCustomApplication {
public:
    TCustomApplication(const TCustomApplication&) = delete;
    TCustomApplication& operator=(const TCustomApplication&) = delete;

    // The application's title (UTF-8): the caption of every error box, and
    // wherever else the layer shows it (ShowTitle).
    void Title(const std::string& title);
    const std::string& Title() const { return title_; }

    // Creates a form, which reads its stored description; the application
    // owns it, the first being the main form. A form that cannot be created
    // is shown as an error, and Run then ends the program with exit code 1.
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
    // Shows a new title where the layer shows it beside the error boxes;
    // nowhere by default.
    virtual void ShowTitle() {}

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
