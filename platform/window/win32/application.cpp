#include "application.h"

#include "text.h"

namespace drumo {

namespace {

constexpr wchar_t kWindowClass[] = L"TApplication";

// The show state that whoever started the program asked for.
int StartupShowState()
{
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    if ((startup.dwFlags & STARTF_USESHOWWINDOW) == 0)
        return SW_SHOWNORMAL;
    switch (startup.wShowWindow) {
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
    case SW_FORCEMINIMIZE:
        return SW_SHOWMINIMIZED;
    case SW_SHOWMAXIMIZED:
        return SW_SHOWMAXIMIZED;
    default:
        // Hidden is not an offer: a hidden window could never be closed.
        return SW_SHOWNORMAL;
    }
}

HICON LoadMainIcon(int sizeMetricX, int sizeMetricY)
{
    auto* icon = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON,
                                               GetSystemMetrics(sizeMetricX),
                                               GetSystemMetrics(sizeMetricY), LR_DEFAULTCOLOR));
    return icon != nullptr ? icon : LoadIconW(nullptr, IDI_APPLICATION);
}

}  // namespace

TApplication::TApplication(int& /*argc*/, char** /*argv*/) {}

TApplication::~TApplication()
{
    // The forms go before the window that owns them.
    DestroyForms();
    if (Handle() != nullptr)
        DestroyWindow(Handle());
}

void TApplication::Initialize()
{
    if (Handle() != nullptr)
        return;
    bigIcon_ = LoadMainIcon(SM_CXICON, SM_CYICON);
    smallIcon_ = LoadMainIcon(SM_CXSMICON, SM_CYSMICON);
    RegisterClassOnce(kWindowClass, bigIcon_, smallIcon_);

    // A window without an area in the middle of the screen: it is seen only
    // as the taskbar entry (and in Alt+Tab), and the forms it owns have none.
    const int x = GetSystemMetrics(SM_CXSCREEN) / 2;
    const int y = GetSystemMetrics(SM_CYSCREEN) / 2;
    Create(kWindowClass, WideFromUtf8(title_).c_str(),
           WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX, x, y, 0, 0,
           nullptr);
}

void TApplication::Title(const std::string& title)
{
    title_ = title;
    if (Handle() != nullptr)
        SetWindowTextW(Handle(), WideFromUtf8(title_).c_str());
}

int TApplication::Run()
{
    if (!CanRun() || Handle() == nullptr)
        return 1;
    HWND form = MainForm()->Handle();
    switch (StartupShowState()) {
    case SW_SHOWMINIMIZED:
        // Only the taskbar entry, minimised; the form shows when it is
        // restored.
        ShowWindow(Handle(), SW_SHOWMINNOACTIVE);
        hiddenForms_.push_back(form);
        break;
    case SW_SHOWMAXIMIZED:
        ShowWindow(Handle(), SW_SHOWNOACTIVATE);
        ShowWindow(form, SW_SHOWMAXIMIZED);
        SetForegroundWindow(form);
        break;
    default:
        ShowWindow(Handle(), SW_SHOWNOACTIVATE);
        ShowWindow(form, SW_SHOWNORMAL);
        SetForegroundWindow(form);
        break;
    }

    MSG message;
    BOOL got;
    while ((got = GetMessageW(&message, nullptr, 0, 0)) != 0) {
        if (got == -1)
            return 1;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

void TApplication::Minimize()
{
    if (Handle() == nullptr || IsIconic(Handle()))
        return;
    // The forms hide with the application and come back with it.
    for (const std::unique_ptr<TForm>& form : forms_) {
        if (form->Handle() != nullptr && IsWindowVisible(form->Handle())) {
            ShowWindow(form->Handle(), SW_HIDE);
            hiddenForms_.push_back(form->Handle());
        }
    }
    ShowWindow(Handle(), SW_MINIMIZE);
}

void TApplication::RestoreForms()
{
    std::vector<HWND> forms;
    forms.swap(hiddenForms_);
    for (HWND form : forms)
        if (IsWindow(form))
            ShowWindow(form, SW_SHOW);
    if (MainForm() != nullptr && MainForm()->Handle() != nullptr &&
        IsWindowEnabled(MainForm()->Handle()))
        SetForegroundWindow(MainForm()->Handle());
}

LRESULT TApplication::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE:
        // Restored (from the taskbar, or by whoever restores it): the forms
        // come back with it.
        if (wParam != SIZE_MINIMIZED && !hiddenForms_.empty())
            RestoreForms();
        return 0;
    case WM_SETFOCUS:
        // The application's window has nothing to type into: its active
        // form takes the focus.
        if (!IsIconic(Handle()) && MainForm() != nullptr && MainForm()->Handle() != nullptr &&
            IsWindowEnabled(MainForm()->Handle()))
            SetActiveWindow(MainForm()->Handle());
        return 0;
    case WM_CLOSE:
        // "Close window" on the taskbar entry closes the main form.
        if (MainForm() != nullptr && MainForm()->Handle() != nullptr)
            PostMessageW(MainForm()->Handle(), WM_CLOSE, 0, 0);
        return 0;
    default:
        break;
    }
    return Default(message, wParam, lParam);
}

}  // namespace drumo
