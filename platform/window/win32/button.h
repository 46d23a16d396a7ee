// A push button with a caption in any colour: the system's BUTTON control,
// drawn by the layer (owner-drawn), since the control itself draws its text
// in the system's button text colour only.
#pragma once

#include "base_window.h"
#include "object.h"
#include "platform/window/description.h"

#include <windows.h>

#include <string>

namespace drumo {

class TButton : public TObject, public TBaseWindow<TButton> {
public:
    // Creates the control in `form`; `formFont` is used when the description
    // takes the form's font.
    TButton(HWND form, const TButtonDescription& description, HFONT formFont, int id);
    ~TButton() override;

    TNotifyEvent OnClick;

    // What a press of the button does: runs OnClick through Dispatch, so
    // whatever the handler throws ends in an error box (core.cpp).
    void Click();

    // Paints the button for the WM_DRAWITEM its form receives.
    void DrawItem(const DRAWITEMSTRUCT& item) const;

private:
    friend class TBaseWindow<TButton>;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    HFONT font_ = nullptr;
    HFONT ownFont_ = nullptr;  // the button's own font, deleted with it
    TColor textColor_;
    std::wstring caption_;
};

}  // namespace drumo
