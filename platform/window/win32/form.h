// A top-level window created from its stored description, owned by the
// application's window.
#pragma once

#include "platform/window/form_description.h"
#include "platform/window/win32/object.h"

#include <windows.h>

#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

namespace drumo {

class TButton;

class TForm : public TObject {
public:
    ~TForm() override;

    HWND Handle() const { return handle_; }

protected:
    TForm();

    // A member of the form class that receives the control of that name.
    struct TField {
        std::string_view Name;
        TButton** Button;
    };
    // An event handler of the form class that the description names.
    struct THandler {
        std::string_view Name;
        TNotifyEvent Event;
    };

    // Creates the window and its controls from the description stored under
    // the form's class name (an RCDATA resource of the program), fills the
    // fields and connects the handlers. Raises drumo::Exception when the
    // description is missing, unreadable or does not match the fields and
    // handlers.
    void ReadForm(std::string_view className, std::initializer_list<TField> fields,
                  std::initializer_list<THandler> handlers);

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam,
                                       LPARAM lParam) noexcept;
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void CreateWindowFrom(const TFormDescription& description);
    TButton* ButtonOf(HWND control) const;
    void FocusControl();

    HWND handle_ = nullptr;
    HFONT font_ = nullptr;
    TColor color_;
    std::vector<std::unique_ptr<TButton>> buttons_;  // in tab order
    HWND focused_ = nullptr;  // the control that had the focus when the form was left
};

}  // namespace drumo
