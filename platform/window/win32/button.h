// A push button with a caption in any colour: the system's BUTTON control,
// drawn by the layer (owner-drawn), since the control itself draws its text
// in the system's button text colour only. A plain child window of its form:
// the form gets its clicks (WM_COMMAND) and paints it (WM_DRAWITEM), and the
// system destroys it with the form. Return and Tab reach it through the
// application's message loop (application.cpp).
#pragma once

#include "base_window.h"
#include "object.h"
#include "platform/window/description.h"

#include <windows.h>

#include <string>

namespace drumo {

class TButton : public TObject {
public:
    // Creates the control in `form`, drawn with `font`, which the form owns.
    TButton(HWND form, const TButtonDescription& description, HFONT font, int id);
    TButton(const TButton&) = delete;
    TButton& operator=(const TButton&) = delete;

    HWND Handle() const { return handle_; }

    TNotifyEvent OnClick;

    // What a press of the button does: runs OnClick, an error it throws
    // shown in the error box (core.cpp).
    void Click();

    // Paints the button for the WM_DRAWITEM its form receives.
    void DrawItem(const DRAWITEMSTRUCT& item) const;

private:
    HWND handle_ = nullptr;
    HFONT font_ = nullptr;
    TColor textColor_;
    std::wstring caption_;
};

}  // namespace drumo
