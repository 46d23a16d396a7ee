#include "base_window.h"

namespace drumo {

namespace {

// The program's icon resource "MAINICON" in one size, the system's
// application icon when the program has none; loaded once however many
// window classes show it.
HICON LoadMainIcon(int sizeMetricX, int sizeMetricY)
{
    auto* icon = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON,
                                               GetSystemMetrics(sizeMetricX),
                                               GetSystemMetrics(sizeMetricY), LR_SHARED));
    return icon != nullptr ? icon : LoadIconW(nullptr, IDI_APPLICATION);
}

}  // namespace

bool RegisterWindowClass(const wchar_t* name, WNDPROC procedure)
{
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    if (GetClassInfoExW(instance, name, &windowClass))
        return true;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    // The icon in the sizes of title bars and of Alt+Tab.
    windowClass.hIcon = LoadMainIcon(SM_CXICON, SM_CYICON);
    windowClass.hIconSm = LoadMainIcon(SM_CXSMICON, SM_CYSMICON);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = name;
    return RegisterClassExW(&windowClass) != 0;
}

}  // namespace drumo
