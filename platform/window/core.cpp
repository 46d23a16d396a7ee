#include "platform/window/core.h"

#include "platform/errors.h"
#include "platform/window/window.h"

#include <algorithm>
#include <utility>

namespace drumo {

namespace {

constexpr char kUnknownError[] = "An unknown error occurred";

TCustomApplication* liveApplication = nullptr;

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
    DestroyForms();
    liveApplication = nullptr;
}

void TCustomApplication::DestroyForms()
{
    mainForm_ = nullptr;
    forms_.clear();
}

void TCustomApplication::AdoptForm(std::unique_ptr<TForm> form)
{
    forms_.push_back(std::move(form));
    if (mainForm_ == nullptr)
        mainForm_ = forms_.back().get();
}

void TForm::ReadForm(const TFormDescription& description)
{
    CreateWindowFrom(description);
    // The controls are created in tab order, which both systems keep as
    // the order of the focus chain.
    std::vector<const TButtonDescription*> controls;
    for (const TButtonDescription& control : description.Buttons)
        controls.push_back(&control);
    std::stable_sort(controls.begin(), controls.end(), [](const auto* a, const auto* b) {
        return a->TabOrder < b->TabOrder;
    });
    for (const TButtonDescription* control : controls) {
        TButton* button = AddButton(*control);
        if (const THandlerOfForm handler = control->OnClick)
            button->OnClick = [this, handler](TObject* Sender) { handler(*this, Sender); };
        control->Field(*this) = button;
    }
}

void TButton::Click()
{
    Dispatch([this] {
        if (OnClick)
            OnClick(this);
    });
}

std::string ExceptionMessage(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const Exception& caught) {
        return caught.Message();
    } catch (const std::exception& caught) {
        return caught.what();
    } catch (...) {
        return kUnknownError;
    }
}

void ShowCurrentException() noexcept
{
    try {
        ShowException(ExceptionMessage(std::current_exception()));
    } catch (...) {
        // Not even the box could be shown (out of memory): the program goes on.
    }
}

void Dispatch(const std::function<void()>& handler) noexcept
{
    try {
        handler();
    } catch (...) {
        ShowCurrentException();
    }
}

}  // namespace drumo
