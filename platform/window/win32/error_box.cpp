/*
 * Shows an error in a modal message box and keeps the thread's other windows from taking input
 * meanwhile. ShowException collects the windows it disables, puts up the box, then enables those
 * same windows and restores the active one.
 */
#include "platform/window/error_box.h"

#include "platform/errors.h"
#include "application.h"
#include "text.h"

#include <windows.h>

#include <vector>

namespace drumo {

namespace {

struct Disabling {
    HWND keep;
    std::vector<HWND> windows;
};

BOOL CALLBACK DisableWindow(HWND window, LPARAM data)
{
    auto& disabling = *reinterpret_cast<Disabling*>(data);
    // Windows that are already disabled are not recorded, so a box opened over another one leaves
    // them disabled when it closes.
    if (window != disabling.keep && IsWindowVisible(window) && IsWindowEnabled(window)) {
        EnableWindow(window, FALSE);
        disabling.windows.push_back(window);
    }
    return TRUE;
}

}  // namespace

void ShowException(const std::string& message)
{
    const TApplication* application = LiveApplication();
    // Without an application the box has no owner, and every visible, enabled top-level window of
    // the thread is disabled.
    HWND owner = application != nullptr ? application->Handle() : nullptr;
    const std::wstring text = WideFromAnsi(MessageForDisplay(message));
    const std::wstring caption = WideFromUtf8(application != nullptr ? application->Title() : "");

    HWND active = GetActiveWindow();
    // MessageBoxW disables its owner; the forms the owner owns are this
    // thread's other windows.
    Disabling disabling{owner, {}};
    EnumThreadWindows(GetCurrentThreadId(), DisableWindow, reinterpret_cast<LPARAM>(&disabling));
    MessageBoxW(owner, text.c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
    for (auto window = disabling.windows.rbegin(); window != disabling.windows.rend(); ++window)
        EnableWindow(*window, TRUE);
    // The window may have been destroyed while the box was up.
    if (active != nullptr && IsWindow(active))
        SetActiveWindow(active);
}

}  // namespace drumo
