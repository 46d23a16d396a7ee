/*
 * Makes a form's push button as an owner-drawn child control and paints it from the font, text
 * colour and caption kept at construction. The constructor either leaves a live window handle or
 * throws. Painting then goes in layers, focus outline, face, caption and focus rectangle, so the
 * order of the calls matters.
 */
#include "button.h"

#include "platform/errors.h"

namespace drumo {

// The id travels in the menu parameter, as for every child window, and comes back in WM_COMMAND.
// The font is borrowed and must outlive the button.
TButton::TButton(HWND form, const TButtonDescription& description, HFONT font, int id)
    : font_(font), textColor_(description.Font.Color), caption_(Wide(description.Caption))
{
    handle_ = CreateWindowExW(0, L"BUTTON", caption_.c_str(),
                              WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, description.Left,
                              description.Top, description.Width, description.Height, form,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                              GetModuleHandleW(nullptr), nullptr);
    if (handle_ == nullptr)
        throw Exception("The control " + std::string(description.Name) + " cannot be created");
    SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
}

void TButton::DrawItem(const DRAWITEMSTRUCT& item) const
{
    HDC dc = item.hDC;
    RECT face = item.rcItem;
    const bool pushed = (item.itemState & ODS_SELECTED) != 0;
    const bool focused = (item.itemState & ODS_FOCUS) != 0;
    const bool disabled = (item.itemState & ODS_DISABLED) != 0;

    // The focused button is the one Enter presses: a dark outline marks it,
    // as the system marks the default button.
    if (focused) {
        FrameRect(dc, &face, GetSysColorBrush(COLOR_WINDOWFRAME));
        // Shrinks the face so that it does not cover the outline: 0,0,75,25 becomes 1,1,74,24.
        InflateRect(&face, -1, -1);
    }
    DrawFrameControl(dc, &face, DFC_BUTTON,
                     DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED | DFCS_FLAT : 0) |
                         (disabled ? DFCS_INACTIVE : 0));
    if (pushed)
        FrameRect(dc, &face, GetSysColorBrush(COLOR_BTNSHADOW));

    // A copy, so that the pushed caption shifts by a pixel while the focus rectangle stays put.
    RECT text = face;
    if (pushed)
        OffsetRect(&text, 1, 1);
    HGDIOBJ previousFont = SelectObject(dc, font_);
    const int previousMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF previousColor =
        SetTextColor(dc, disabled ? GetSysColor(COLOR_GRAYTEXT) : ColorOf(textColor_));
    DrawTextW(dc, caption_.c_str(), static_cast<int>(caption_.size()), &text,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // The device context goes back as it came; a font still selected into it could not be deleted.
    SetTextColor(dc, previousColor);
    SetBkMode(dc, previousMode);
    SelectObject(dc, previousFont);

    if (focused && (item.itemState & ODS_NOFOCUSRECT) == 0) {
        RECT mark = face;
        InflateRect(&mark, -3, -3);
        // Drawn by inverting pixels, so it has to follow the face and the caption.
        DrawFocusRect(dc, &mark);
    }
}

}  // namespace drumo
