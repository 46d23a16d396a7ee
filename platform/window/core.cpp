/*
 * Keeps the live application and its forms, builds a form's controls from a description, and turns
 * exceptions from button handlers into message boxes. Click passes whatever a handler throws to
 * ShowCurrentException. That words standard and program exceptions through the function given to
 * SetErrorText, or by their own message while none is set.
 */
#include "platform/window/core.h"

#include "platform/errors.h"
#include "platform/window/window.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <utility>

namespace drumo {

namespace {

TCustomApplication* liveApplication = nullptr;
TErrorText errorText = nullptr;

}  // namespace

TApplication* LiveApplication()
{
    return static_cast<TApplication*>(liveApplication);
}

TCustomApplication::TCustomApplication()
{
    liveApplication = this;
}

TCustomApplication::~TCustomApplication()
{
    // The forms go first, so LiveApplication is not yet null while they are destroyed.
    DestroyForms();
    liveApplication = nullptr;
}

void TCustomApplication::Title(const std::string& title)
{
    title_ = title;
    ShowTitle();
}

void TCustomApplication::DestroyForms()
{
    // Points into forms_, so it is reset before its target is destroyed.
    mainForm_ = nullptr;
    forms_.clear();
}

void TCustomApplication::AdoptForm(std::unique_ptr<TForm> form)
{
    forms_.push_back(std::move(form));
    // The first form adopted becomes the main one, and again after DestroyForms.
    if (mainForm_ == nullptr)
        mainForm_ = forms_.back().get();
}

void TForm::ReadForm(const TFormDescription& description)
{
    CreateWindowFrom(description);
    // The controls are created in tab order, which both systems keep as
    // the order of the focus chain.
    std::vector<std::reference_wrapper<const TButtonDescription>> controls(
        description.Buttons.begin(), description.Buttons.end());
    // Stable, so equal TabOrder values keep the description's order: A=1, B=0, C=0 gives B, C, A.
    std::ranges::stable_sort(controls, {}, &TButtonDescription::TabOrder);
    for (const TButtonDescription& control : controls) {
        TButton* button = AddButton(control);
        // The handler is captured by value, but the form by pointer, so the form must outlive any
        // click.
        if (const THandlerOfForm handler = control.OnClick)
            button->OnClick = [this, handler](TObject* Sender) { handler(*this, Sender); };
        control.Field(*this) = button;
    }
}

void TButton::Click()
{
    try {
        if (OnClick)
            OnClick(this);
    } catch (...) {
        ShowCurrentException();
    }
}

void ShowException(const std::string& message)
{
    ShowMessageBox(MessageForDisplay(message), TMsgDlgType::mtError);
}

void SetErrorText(TErrorText text)
{
    errorText = text;
}

void ShowCurrentException() noexcept
{
    try {
        try {
            // Rethrows the exception being handled to sort it by type; called outside a catch
            // block, this would end the program.
            throw;
        } catch (const Exception& caught) {
            if (errorText != nullptr)
                ShowMessageBox(errorText(caught), TMsgDlgType::mtError);
            else
                ShowException(caught.Message());
        } catch (const std::exception& caught) {
            if (errorText != nullptr)
                ShowMessageBox(errorText(caught), TMsgDlgType::mtError);
            else
                ShowException(caught.what());
        } catch (...) {
            ShowException("An unknown error occurred");
        }
    } catch (...) {
        // Not even the box could be shown (out of memory): the program goes on.
    }
}

}  // namespace drumo
