#include "form.h"

#include "application.h"
#include "button.h"
#include "platform/errors.h"

#include <string>

namespace drumo {

namespace {

constexpr int kFirstControlId = 100;

DWORD StyleOf(const TFormDescription& form)
{
    DWORD style = WS_CLIPCHILDREN;
    switch (form.BorderStyle) {
    case TBorderStyle::None: style |= WS_POPUP; break;
    case TBorderStyle::Single: style |= WS_CAPTION; break;
    case TBorderStyle::Sizeable: style |= WS_CAPTION | WS_THICKFRAME; break;
    }
    if (form.BorderIcons.SystemMenu)
        style |= WS_SYSMENU;
    if (form.BorderIcons.Minimize)
        style |= WS_MINIMIZEBOX;
    if (form.BorderIcons.Maximize)
        style |= WS_MAXIMIZEBOX;
    return style;
}

// A new font; the face that the system maps the name to when no font of that
// name is installed. Precision, quality and pitch are the defaults (0).
HFONT CreateDescribedFont(const TFontDescription& font)
{
    LOGFONTW face = {};
    face.lfHeight = font.Height;
    face.lfWeight = FW_NORMAL;
    face.lfCharSet = static_cast<BYTE>(font.Charset);
    Wide(font.Name).copy(face.lfFaceName, LF_FACESIZE - 1);
    return CreateFontIndirectW(&face);
}

}  // namespace

TForm::~TForm()
{
    if (Handle() != nullptr)
        DestroyWindow(Handle());
    buttons_.clear();
    for (HFONT font : fonts_)
        DeleteObject(font);
}

void TForm::CreateWindowFrom(const TFormDescription& description)
{
    const std::wstring windowClass = Wide(description.ClassName);
    const TApplication* application = LiveApplication();
    if (!RegisterClassOnce(windowClass.c_str()))
        throw Exception("The window class " + std::string(description.ClassName) +
                        " cannot be registered");
    color_ = description.Color;
    fonts_.push_back(CreateDescribedFont(description.Font));
    // Width and Height are the outer size, as CreateWindowExW takes it.
    Create(windowClass.c_str(), Wide(description.Caption).c_str(), StyleOf(description),
           description.Left, description.Top, description.Width, description.Height,
           application != nullptr ? application->Handle() : nullptr);
    if (Handle() == nullptr)
        throw Exception("The window " + std::string(description.Name) + " cannot be created");
    SendMessageW(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.front()), FALSE);
}

TButton* TForm::AddButton(const TButtonDescription& control)
{
    // The system's tab order is the order in which the controls are made.
    const int id = kFirstControlId + static_cast<int>(buttons_.size());
    HFONT font = control.ParentFont ? fonts_.front()
                                    : fonts_.emplace_back(CreateDescribedFont(control.Font));
    buttons_.push_back(std::make_unique<TButton>(Handle(), control, font, id));
    return buttons_.back().get();
}

TButton* TForm::ButtonOf(HWND control) const
{
    for (const std::unique_ptr<TButton>& button : buttons_)
        if (button->Handle() == control)
            return button.get();
    return nullptr;
}

void TForm::FocusControl()
{
    if (focused_ == nullptr || !IsWindow(focused_) || !IsChild(Handle(), focused_) ||
        !IsWindowEnabled(focused_)) {
        // The first control in tab order.
        focused_ = buttons_.empty() ? nullptr : buttons_.front()->Handle();
    }
    SetFocus(focused_ != nullptr ? focused_ : Handle());
}

LRESULT TForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND window = Handle();
    switch (message) {
    case WM_ERASEBKGND: {
        RECT client;
        GetClientRect(window, &client);
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetDCBrushColor(dc, ColorOf(color_));
        FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
        return 1;
    }
    case WM_COMMAND:
        // An owner-drawn button reports the second click of a double click
        // as BN_DOUBLECLICKED alone; it is a press all the same.
        if (HIWORD(wParam) == BN_CLICKED || HIWORD(wParam) == BN_DOUBLECLICKED) {
            if (TButton* button = ButtonOf(reinterpret_cast<HWND>(lParam))) {
                button->Click();
                return 0;
            }
        }
        break;
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (TButton* button = ButtonOf(item->hwndItem)) {
            button->DrawItem(*item);
            return TRUE;
        }
        break;
    }
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus != nullptr && IsChild(window, focus))
                focused_ = focus;
        } else if (!IsIconic(window)) {
            FocusControl();
        }
        return 0;
    case WM_SETFOCUS:
        FocusControl();
        return 0;
    case WM_SYSCOMMAND:
        // Minimising the main form minimises the application, whose window
        // carries the taskbar entry.
        if ((wParam & 0xFFF0) == SC_MINIMIZE) {
            TApplication* application = LiveApplication();
            if (application != nullptr && application->MainForm() == this) {
                application->Minimize();
                return 0;
            }
        }
        break;
    case WM_DESTROY: {
        const TApplication* application = LiveApplication();
        if (application != nullptr && application->MainForm() == this)
            PostQuitMessage(0);
        break;
    }
    default:
        break;
    }
    return Default(message, wParam, lParam);
}

}  // namespace drumo
