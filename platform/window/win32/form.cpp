#include "form.h"

#include "application.h"
#include "button.h"
#include "platform/errors.h"

#include <string>

namespace drumo {

namespace {

constexpr int kFirstControlId = 100;

// The one frame of every form: a title bar, a border the user can resize,
// the system menu, minimise and maximise (WS_OVERLAPPEDWINDOW); the
// controls are left out of the form's painting.
constexpr DWORD kFrame = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;

// A new font in the system's default character set; the face that the
// system maps the name to when no font of that name is installed.
// Precision, quality and pitch are the defaults (0).
HFONT CreateDescribedFont(const TFontDescription& font)
{
    LOGFONTW face = {};
    face.lfHeight = font.Height;
    face.lfWeight = FW_NORMAL;
    face.lfCharSet = DEFAULT_CHARSET;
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
    Create(windowClass.c_str(), Wide(description.Caption).c_str(), kFrame, description.Left,
           description.Top, description.Width, description.Height,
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

void TForm::FocusFirstControl()
{
    SetFocus(buttons_.empty() ? Handle() : buttons_.front()->Handle());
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
        if (LOWORD(wParam) != WA_INACTIVE && !IsIconic(window))
            FocusFirstControl();
        return 0;
    case WM_SETFOCUS: FocusFirstControl(); return 0;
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
    default: break;
    }
    return Default(message, wParam, lParam);
}

}  // namespace drumo
