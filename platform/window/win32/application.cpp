#include "application.h"

#include "platform/errors.h"

#include <vector>

namespace drumo {

namespace {

constexpr wchar_t kWindowClass[] = L"TApplication";

// The windows an error box disables beside its owner, to enable again.
struct Disabling {
    HWND keep;
    std::vector<HWND> windows;
};

BOOL CALLBACK DisableWindow(HWND window, LPARAM data)
{
    auto& disabling = *reinterpret_cast<Disabling*>(data);
    if (window != disabling.keep && IsWindowVisible(window) && IsWindowEnabled(window)) {
        EnableWindow(window, FALSE);
        disabling.windows.push_back(window);
    }
    return TRUE;
}

// A message box in the system's current look: Common Controls 6, which the
// program's manifest resource 2 asks for, active while the box is up. The
// start does without them (the form draws its own button), which spares
// loading them at start-up; a program without that resource shows the box
// in the classic look.
void CurrentLookMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption,
                           UINT icon)
{
    ACTCTXW look = {};
    look.cbSize = sizeof look;
    look.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID | ACTCTX_FLAG_HMODULE_VALID;
    look.hModule = GetModuleHandleW(nullptr);
    look.lpResourceName = ISOLATIONAWARE_MANIFEST_RESOURCE_ID;
    HANDLE context = CreateActCtxW(&look);
    ULONG_PTR cookie = 0;
    const bool active = context != INVALID_HANDLE_VALUE && ActivateActCtx(context, &cookie);
    MessageBoxW(owner, text.c_str(), caption.c_str(), MB_OK | icon);
    if (active)
        DeactivateActCtx(0, cookie);
    if (context != INVALID_HANDLE_VALUE)
        ReleaseActCtx(context);
}

// The keys a form's control takes as a dialog's would, before they are
// translated into characters: Return on a focused button presses it once per
// key press (an auto-repeat, bit 30 of lParam set, presses nothing), as the
// form's BN_CLICKED; Tab and Shift+Tab move the focus to the next and the
// previous control in tab order. True when the message was taken.
bool TakeControlKey(const MSG& message)
{
    if (message.message != WM_KEYDOWN || (message.wParam != VK_RETURN && message.wParam != VK_TAB))
        return false;
    HWND control = message.hwnd;
    HWND form = control != nullptr ? GetParent(control) : nullptr;
    if (form == nullptr || (GetWindowLongPtrW(control, GWL_STYLE) & WS_CHILD) == 0)
        return false;
    if (message.wParam == VK_TAB) {
        HWND next = GetNextDlgTabItem(form, control, GetKeyState(VK_SHIFT) < 0);
        if (next != nullptr)
            SetFocus(next);
        return true;
    }
    if ((SendMessageW(control, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON) == 0)
        return false;
    if ((message.lParam & (1L << 30)) == 0) {
        const auto id = static_cast<WORD>(GetWindowLongPtrW(control, GWLP_ID));
        SendMessageW(form, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                     reinterpret_cast<LPARAM>(control));
    }
    return true;
}

}  // namespace

TApplication::~TApplication()
{
    // The forms go before the window that owns them.
    DestroyForms();
    if (Handle() != nullptr)
        DestroyWindow(Handle());
}

void TApplication::Initialize()
{
    RegisterClassOnce(kWindowClass);

    // A window without an area in the middle of the screen: it is seen only
    // as the taskbar entry (and in Alt+Tab), and the forms it owns have none.
    const int x = GetSystemMetrics(SM_CXSCREEN) / 2;
    const int y = GetSystemMetrics(SM_CYSCREEN) / 2;
    Create(kWindowClass, Wide(title_).c_str(),
           WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX, x, y, 0, 0,
           nullptr);
}

void TApplication::ShowTitle()
{
    if (Handle() != nullptr)
        SetWindowTextW(Handle(), Wide(title_).c_str());
}

int TApplication::Run()
{
    if (!CanRun() || Handle() == nullptr)
        return 1;
    // The show state that whoever started the program asked for.
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    const WORD asked =
        (startup.dwFlags & STARTF_USESHOWWINDOW) != 0 ? startup.wShowWindow : SW_SHOWNORMAL;
    HWND form = MainWindow();
    if (asked == SW_SHOWMINIMIZED || asked == SW_MINIMIZE || asked == SW_SHOWMINNOACTIVE ||
        asked == SW_FORCEMINIMIZE) {
        // Only the taskbar entry, minimised; the form shows when it is
        // restored.
        ShowWindow(Handle(), SW_SHOWMINNOACTIVE);
        hiddenForms_.push_back(form);
    } else {
        // Maximised, or else normal: hidden is not an offer, a hidden window
        // could never be closed.
        ShowWindow(Handle(), SW_SHOWNOACTIVATE);
        ShowWindow(form, asked == SW_SHOWMAXIMIZED ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
        SetForegroundWindow(form);
    }

    MSG message;
    BOOL got;
    while ((got = GetMessageW(&message, nullptr, 0, 0)) != 0) {
        if (got == -1)
            return 1;
        if (TakeControlKey(message))
            continue;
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

HWND TApplication::MainWindow() const
{
    return MainForm() != nullptr ? MainForm()->Handle() : nullptr;
}

LRESULT TApplication::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE:
        // Restored (from the taskbar, or by whoever restores it): the forms
        // come back with it.
        if (wParam != SIZE_MINIMIZED && !hiddenForms_.empty()) {
            std::vector<HWND> forms;
            forms.swap(hiddenForms_);
            for (HWND form : forms)
                if (IsWindow(form))
                    ShowWindow(form, SW_SHOW);
            if (MainWindow() != nullptr && IsWindowEnabled(MainWindow()))
                SetForegroundWindow(MainWindow());
        }
        return 0;
    case WM_SETFOCUS:
        // The application's window has nothing to type into: its active
        // form takes the focus.
        if (!IsIconic(Handle()) && MainWindow() != nullptr && IsWindowEnabled(MainWindow()))
            SetActiveWindow(MainWindow());
        return 0;
    case WM_CLOSE:
        // "Close window" on the taskbar entry closes the main form.
        if (MainWindow() != nullptr)
            PostMessageW(MainWindow(), WM_CLOSE, 0, 0);
        return 0;
    default: break;
    }
    return Default(message, wParam, lParam);
}

void ShowMessageBox(const std::string& text, TMsgDlgType type)
{
    const TApplication* application = LiveApplication();
    HWND owner = application != nullptr ? application->Handle() : nullptr;
    const std::wstring wide = Wide(text);
    const std::wstring caption = Wide(application != nullptr ? application->Title() : "");

    HWND active = GetActiveWindow();
    // MessageBoxW disables its owner; the forms the owner owns are this
    // thread's other windows.
    Disabling disabling{owner, {}};
    EnumThreadWindows(GetCurrentThreadId(), DisableWindow, reinterpret_cast<LPARAM>(&disabling));
    CurrentLookMessageBox(owner, wide, caption,
                          type == TMsgDlgType::mtError ? MB_ICONERROR : MB_ICONINFORMATION);
    for (auto window = disabling.windows.rbegin(); window != disabling.windows.rend(); ++window)
        EnableWindow(*window, TRUE);
    if (active != nullptr && IsWindow(active))
        SetActiveWindow(active);
}

std::vector<std::string> WithoutFrameworkOptions(const std::vector<std::string>& words)
{
    return words;
}

}  // namespace drumo
