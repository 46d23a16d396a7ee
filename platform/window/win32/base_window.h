// The one window procedure of the layer's windows: the object behind a
// window is stored with it (at WM_NCCREATE for a window of a class the
// layer registers, on subclassing for a system control), every message is
// forwarded to the object's HandleMessage, and whatever that throws is
// shown in an error box and never crosses into the system.
#pragma once

#include "platform/window/error_box.h"

#include <windows.h>

namespace drumo {

// Registers the window class `name` with `procedure` unless the program has
// registered it already; false when the system refuses.
bool RegisterWindowClass(const wchar_t* name, WNDPROC procedure, HICON bigIcon, HICON smallIcon);

// `Window` derives from TBaseWindow<Window> and declares
// `LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)`,
// which ends in Default() for what it leaves to the system.
template <class Window>
class TBaseWindow {
public:
    HWND Handle() const { return handle_; }

protected:
    TBaseWindow() = default;
    TBaseWindow(const TBaseWindow&) = delete;
    TBaseWindow& operator=(const TBaseWindow&) = delete;

    // Registers the window class `name` once per program, with the
    // layer's procedure. Returns false when the system refuses.
    static bool RegisterClassOnce(const wchar_t* name, HICON bigIcon, HICON smallIcon)
    {
        return RegisterWindowClass(name, Procedure, bigIcon, smallIcon);
    }

    // Creates a window of a registered class for this object; its handle
    // is the object's from WM_NCCREATE on.
    HWND Create(const wchar_t* className, const wchar_t* caption, DWORD style, int x, int y,
                int width, int height, HWND owner)
    {
        return CreateWindowExW(0, className, caption, style, x, y, width, height, owner,
                               nullptr, GetModuleHandleW(nullptr), static_cast<Window*>(this));
    }

    // Takes over a control of a system class: its messages come to this
    // object, and what it leaves goes on to the class's own procedure.
    void Subclass(HWND control)
    {
        handle_ = control;
        SetWindowLongPtrW(control, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(static_cast<Window*>(this)));
        previous_ = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Procedure)));
    }

    // What the system does with a message by default.
    LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam) const
    {
        return previous_ != nullptr ? CallWindowProcW(previous_, handle_, message, wParam, lParam)
                                    : DefWindowProcW(handle_, message, wParam, lParam);
    }

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam,
                                      LPARAM lParam) noexcept
    {
        if (message == WM_NCCREATE) {
            const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
            auto* created = static_cast<Window*>(create->lpCreateParams);
            static_cast<TBaseWindow*>(created)->handle_ = window;
            SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
        }
        auto* self = reinterpret_cast<Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (self == nullptr)
            return DefWindowProcW(window, message, wParam, lParam);
        if (message == WM_NCDESTROY) {
            // The window goes: the object lets it go, and a control gets
            // its class's procedure back.
            TBaseWindow* base = self;
            const WNDPROC previous = base->previous_;
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            if (previous != nullptr)
                SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
            base->handle_ = nullptr;
            return previous != nullptr ? CallWindowProcW(previous, window, message, wParam, lParam)
                                       : DefWindowProcW(window, message, wParam, lParam);
        }
        try {
            return self->HandleMessage(message, wParam, lParam);
        } catch (...) {
            ShowCurrentException();
            return 0;
        }
    }

    HWND handle_ = nullptr;
    WNDPROC previous_ = nullptr;  // a subclassed control's own procedure
};

}  // namespace drumo
