// The one window procedure of the layer's windows: the object behind a
// window is stored with it at WM_NCCREATE, every message goes to the
// object's HandleMessage, and whatever that throws is shown in an error box,
// never crossing into the system. (The controls are the system's own,
// unchanged; the keys they take from the loop are application.cpp's.)
// Beside it, what the layer's windows share: colours (texts: wide.h).
#pragma once

#include "platform/win32/wide.h"
#include "platform/window/core.h"
#include "platform/window/description.h"

#include <windows.h>

namespace drumo {

// The colour now: a system colour as the desktop's scheme has it.
inline COLORREF ColorOf(const TColor& color)
{
    return color.IsSystem() ? GetSysColor(color.SystemIndex)
                            : RGB(color.Red, color.Green, color.Blue);
}

// Registers the window class `name` with `procedure` and the application
// icon, once per program; false when the system refuses. (Out of line: the
// layer alone is built with the system's wide names, IDC_ARROW among them.)
bool RegisterWindowClass(const wchar_t* name, WNDPROC procedure);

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

    // Registers the window class `name` with the layer's procedure.
    static bool RegisterClassOnce(const wchar_t* name)
    {
        return RegisterWindowClass(name, Procedure);
    }

    // Creates a window of a registered class for this object; its handle
    // is the object's from WM_NCCREATE on.
    HWND Create(const wchar_t* className, const wchar_t* caption, DWORD style, int x, int y,
                int width, int height, HWND owner)
    {
        return CreateWindowExW(0, className, caption, style, x, y, width, height, owner, nullptr,
                               GetModuleHandleW(nullptr), static_cast<Window*>(this));
    }

    // What the system does with a message by default.
    LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam) const
    {
        return DefWindowProcW(handle_, message, wParam, lParam);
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
            // The window goes: the object lets it go.
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            static_cast<TBaseWindow*>(self)->handle_ = nullptr;
            return DefWindowProcW(window, message, wParam, lParam);
        }
        try {
            return self->HandleMessage(message, wParam, lParam);
        } catch (...) {
            ShowCurrentException();
            return 0;
        }
    }

    HWND handle_ = nullptr;
};

}  // namespace drumo
