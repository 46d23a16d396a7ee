#include "platform/window/win32/form.h"

#include "platform/errors.h"
#include "platform/window/win32/application.h"
#include "platform/window/win32/button.h"
#include "platform/window/error_box.h"
#include "platform/window/win32/gdi.h"
#include "platform/window/win32/text.h"

#include <algorithm>
#include <string>
#include <vector>

namespace drumo {

namespace {

constexpr int kFirstControlId = 100;

// The description stored in the program under the form's class name.
std::string_view StoredDescription(std::string_view className)
{
    HMODULE module = GetModuleHandleW(nullptr);
    const std::wstring name = WideFromUtf8(className);
    HRSRC resource = FindResourceW(module, name.c_str(), RT_RCDATA);
    HGLOBAL loaded = resource != nullptr ? LoadResource(module, resource) : nullptr;
    const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (bytes == nullptr)
        throw Exception("The program holds no description of the form " + std::string(className));
    return {static_cast<const char*>(bytes), SizeofResource(module, resource)};
}

DWORD StyleOf(const TFormDescription& form)
{
    DWORD style = WS_CLIPCHILDREN;
    switch (form.BorderStyle) {
    case TBorderStyle::None: style |= WS_POPUP; break;
    case TBorderStyle::Single: style |= WS_CAPTION; break;
    case TBorderStyle::Sizeable: style |= WS_CAPTION | WS_THICKFRAME; break;
    }
    if (form.SystemMenu)
        style |= WS_SYSMENU;
    if (form.Minimize)
        style |= WS_MINIMIZEBOX;
    if (form.Maximize)
        style |= WS_MAXIMIZEBOX;
    return style;
}

}  // namespace

TForm::TForm() = default;

TForm::~TForm()
{
    if (handle_ != nullptr)
        DestroyWindow(handle_);
    buttons_.clear();
    if (font_ != nullptr)
        DeleteObject(font_);
}

void TForm::ReadForm(std::string_view className, std::initializer_list<TField> fields,
                     std::initializer_list<THandler> handlers)
{
    const TFormDescription description =
        ReadFormOfClass(StoredDescription(className), className, fields, handlers);

    CreateWindowFrom(description);
    int id = kFirstControlId;
    for (const TButtonDescription& control : description.Buttons) {
        // CheckFormClass made sure that the field and the handler exist.
        const auto field = std::find_if(fields.begin(), fields.end(),
                                        [&](const TField& f) { return f.Name == control.Name; });
        TNotifyEvent onClick;
        if (!control.OnClick.empty()) {
            const auto handler =
                std::find_if(handlers.begin(), handlers.end(),
                             [&](const THandler& h) { return h.Name == control.OnClick; });
            onClick = handler->Event;
        }
        buttons_.push_back(std::make_unique<TButton>(handle_, control, font_, id++));
        buttons_.back()->OnClick = std::move(onClick);
        *field->Button = buttons_.back().get();
    }
}

void TForm::CreateWindowFrom(const TFormDescription& description)
{
    HINSTANCE instance = GetModuleHandleW(nullptr);
    const std::wstring windowClass = WideFromUtf8(description.ClassName);
    const TApplication* application = LiveApplication();
    WNDCLASSEXW registered = {};
    registered.cbSize = sizeof registered;
    if (!GetClassInfoExW(instance, windowClass.c_str(), &registered)) {
        registered.lpfnWndProc = WindowProc;
        registered.hInstance = instance;
        registered.hIcon = application != nullptr ? application->BigIcon() : nullptr;
        registered.hIconSm = application != nullptr ? application->SmallIcon() : nullptr;
        registered.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        registered.lpszClassName = windowClass.c_str();
        if (RegisterClassExW(&registered) == 0)
            throw Exception("The window class " + description.ClassName +
                            " cannot be registered");
    }
    color_ = description.Color;
    font_ = CreateDescribedFont(description.Font);
    // Width and Height are the outer size, as CreateWindowExW takes it.
    handle_ = CreateWindowExW(0, windowClass.c_str(), WideFromUtf8(description.Caption).c_str(),
                              StyleOf(description), description.Left, description.Top,
                              description.Width, description.Height,
                              application != nullptr ? application->Handle() : nullptr, nullptr,
                              instance, this);
    if (handle_ == nullptr)
        throw Exception("The window " + description.Name + " cannot be created");
    SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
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
    if (focused_ == nullptr || !IsWindow(focused_) || !IsChild(handle_, focused_) ||
        !IsWindowEnabled(focused_)) {
        // The first control in tab order.
        focused_ = buttons_.empty() ? nullptr : buttons_.front()->Handle();
    }
    SetFocus(focused_ != nullptr ? focused_ : handle_);
}

LRESULT CALLBACK TForm::WindowProc(HWND window, UINT message, WPARAM wParam,
                                   LPARAM lParam) noexcept
{
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        auto* created = static_cast<TForm*>(create->lpCreateParams);
        created->handle_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
    }
    auto* form = reinterpret_cast<TForm*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (form == nullptr)
        return DefWindowProcW(window, message, wParam, lParam);
    try {
        return form->HandleMessage(window, message, wParam, lParam);
    } catch (...) {
        ShowCurrentException();
        return 0;
    }
}

LRESULT TForm::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND: {
        RECT client;
        GetClientRect(window, &client);
        bool mustDelete = false;
        HBRUSH brush = BrushOf(color_, mustDelete);
        FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
        if (mustDelete)
            DeleteObject(brush);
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
    case WM_NCDESTROY:
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        handle_ = nullptr;
        break;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace drumo
