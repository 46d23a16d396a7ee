// A top-level window created from its stored description, owned by the
// application's window.
#pragma once

#include "base_window.h"
#include "object.h"
#include "platform/window/description.h"

#include <windows.h>

#include <memory>
#include <vector>

namespace drumo {

class TButton;

class TForm : public TObject, public TBaseWindow<TForm> {
public:
    ~TForm() override;

protected:
    TForm() = default;

    // Creates the window and its controls from the description, fills the
    // fields and connects the handlers (core.cpp). Raises drumo::Exception
    // when the system refuses the window or a control.
    void ReadForm(const TFormDescription& description);

private:
    friend class TBaseWindow<TForm>;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void CreateWindowFrom(const TFormDescription& description);
    TButton* AddButton(const TButtonDescription& control);
    TButton* ButtonOf(HWND control) const;
    // Gives the focus to the first control in tab order, or to the form
    // when it has none.
    void FocusFirstControl();

    std::vector<HFONT> fonts_;  // the form's own, then its controls' own
    TColor color_;
    std::vector<std::unique_ptr<TButton>> buttons_;  // in tab order
};

}  // namespace drumo
