#include "platform/window/win32/application.h"

#include "platform/window/win32/text.h"

#include <utility>

namespace drumo {

namespace {

constexpr wchar_t kWindowClass[] = L"TApplication";

TApplication* liveApplication = nullptr;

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

TApplication* LiveApplication()
{
    return liveApplication;
}

TApplication::TApplication(int& /*argc*/, char** /*argv*/)
{
    liveApplication = this;
}

TApplication::~TApplication()
{
    // The forms go before the window that owns them.
    mainForm_ = nullptr;
    forms_.clear();
    if (handle_ != nullptr)
        DestroyWindow(handle_);
    liveApplication = nullptr;
}

void TApplication::Initialize()
{
    if (handle_ != nullptr)
        return;
    HINSTANCE instance = GetModuleHandleW(nullptr);
    bigIcon_ = LoadMainIcon(SM_CXICON, SM_CYICON);
    smallIcon_ = LoadMainIcon(SM_CXSMICON, SM_CYSMICON);

    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = bigIcon_;
    windowClass.hIconSm = smallIcon_;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kWindowClass;
    RegisterClassExW(&windowClass);

    // A window without an area in the middle of the screen: it is seen only
    // as the taskbar entry (and in Alt+Tab), and the forms it owns have none.
    const int x = GetSystemMetrics(SM_CXSCREEN) / 2;
    const int y = GetSystemMetrics(SM_CYSCREEN) / 2;
    handle_ = CreateWindowExW(0, kWindowClass, WideFromUtf8(title_).c_str(),
                              WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU |
                                  WS_MINIMIZEBOX,
                              x, y, 0, 0, nullptr, nullptr, instance, this);
}

void TApplication::Title(const std::string& title)
{
    title_ = title;
    if (handle_ != nullptr)
        SetWindowTextW(handle_, WideFromUtf8(title_).c_str());
}

void TApplication::AdoptForm(std::unique_ptr<TForm> form)
{
    forms_.push_back(std::move(form));
    if (mainForm_ == nullptr)
        mainForm_ = forms_.back().get();
}

int TApplication::Run()
{
    if (failed_ || mainForm_ == nullptr || handle_ == nullptr)
        return 1;
    HWND form = mainForm_->Handle();
    switch (StartupShowState()) {
    case SW_SHOWMINIMIZED:
        // Only the taskbar entry, minimised; the form shows when it is
        // restored.
        ShowWindow(handle_, SW_SHOWMINNOACTIVE);
        hiddenForms_.push_back(form);
        break;
    case SW_SHOWMAXIMIZED:
        ShowWindow(handle_, SW_SHOWNOACTIVATE);
        ShowWindow(form, SW_SHOWMAXIMIZED);
        SetForegroundWindow(form);
        break;
    default:
        ShowWindow(handle_, SW_SHOWNOACTIVATE);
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
    if (handle_ == nullptr || IsIconic(handle_))
        return;
    // The forms hide with the application and come back with it.
    for (const std::unique_ptr<TForm>& form : forms_) {
        if (form->Handle() != nullptr && IsWindowVisible(form->Handle())) {
            ShowWindow(form->Handle(), SW_HIDE);
            hiddenForms_.push_back(form->Handle());
        }
    }
    ShowWindow(handle_, SW_MINIMIZE);
}

void TApplication::RestoreForms()
{
    std::vector<HWND> forms;
    forms.swap(hiddenForms_);
    for (HWND form : forms)
        if (IsWindow(form))
            ShowWindow(form, SW_SHOW);
    if (mainForm_ != nullptr && mainForm_->Handle() != nullptr &&
        IsWindowEnabled(mainForm_->Handle()))
        SetForegroundWindow(mainForm_->Handle());
}

LRESULT CALLBACK TApplication::WindowProc(HWND window, UINT message, WPARAM wParam,
                                          LPARAM lParam) noexcept
{
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        auto* created = static_cast<TApplication*>(create->lpCreateParams);
        created->handle_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
    }
    auto* application = reinterpret_cast<TApplication*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (application == nullptr)
        return DefWindowProcW(window, message, wParam, lParam);
    try {
        return application->HandleMessage(window, message, wParam, lParam);
    } catch (...) {
        ShowCurrentException();
        return 0;
    }
}

LRESULT TApplication::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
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
        if (!IsIconic(window) && mainForm_ != nullptr && mainForm_->Handle() != nullptr &&
            IsWindowEnabled(mainForm_->Handle()))
            SetActiveWindow(mainForm_->Handle());
        return 0;
    case WM_CLOSE:
        // "Close window" on the taskbar entry closes the main form.
        if (mainForm_ != nullptr && mainForm_->Handle() != nullptr)
            PostMessageW(mainForm_->Handle(), WM_CLOSE, 0, 0);
        return 0;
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
