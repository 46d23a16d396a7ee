// Reports, as Windows sees them, the windows of a running drumo-itunesdb.exe:
// the application's window, Form1 and its button, and an error box when one
// is up; restores or closes them on request. The window test drives the
// program through X (xdotool) and reads the result here.
//
//   window_probe [--wait form|box|nobox|minimized|menu [--within SECONDS]]
//                [--restore] [--close] [--ok]
//
// form: Form1 shown, active, a control focused, no box, no menu open; box:
// the error box up; nobox: Form1 enabled and active again, no box;
// minimized: the taskbar entry minimised and Form1 made; menu: the program
// in a menu (Form1's system menu). --ok presses the box's OK button.
//
// Prints one "key=value" line per fact, UTF-8. --wait polls, after what was
// asked (--restore, --close, --ok), for the state
// for up to SECONDS (20 unless given) and exits 1 when it does not come;
// the facts printed then are the last ones seen.
#include <windows.h>

#include <psapi.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string Utf8(const std::wstring& text)
{
    if (text.empty())
        return {};
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
                        length, nullptr, nullptr);
    return bytes;
}

// The text of a window of another process, asked of the window itself.
std::wstring TextOf(HWND window)
{
    wchar_t text[512] = {};
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text), SMTO_BLOCK, 2000,
                        &copied);
    return text;
}

std::wstring ClassOf(HWND window)
{
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

void Print(const char* key, const std::string& value)
{
    std::printf("%s=%s\n", key, value.c_str());
}

void Print(const char* key, long value)
{
    std::printf("%s=%ld\n", key, value);
}

std::string Rect(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," +
           std::to_string(r.right - r.left) + "," + std::to_string(r.bottom - r.top);
}

std::string Hex(COLORREF color)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02x%02x%02x", GetRValue(color), GetGValue(color),
                  GetBValue(color));
    return text;
}

// Whether the program behind `window` has Common Controls (comctl32.dll)
// loaded: "loaded", "absent", or "unknown" when its modules cannot be read.
std::string CommonControls(HWND window)
{
    DWORD id = 0;
    GetWindowThreadProcessId(window, &id);
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, id);
    if (process == nullptr)
        return "unknown";
    std::vector<HMODULE> modules(1024);
    DWORD bytes = 0;
    std::string state = "unknown";
    const auto size = static_cast<DWORD>(modules.size() * sizeof(HMODULE));
    if (EnumProcessModules(process, modules.data(), size, &bytes)) {
        state = "absent";
        modules.resize(std::min<std::size_t>(modules.size(), bytes / sizeof(HMODULE)));
        for (HMODULE module : modules) {
            wchar_t name[MAX_PATH] = {};
            if (GetModuleBaseNameW(process, module, name, MAX_PATH) != 0 &&
                _wcsicmp(name, L"comctl32.dll") == 0)
                state = "loaded";
        }
    }
    CloseHandle(process);
    return state;
}

struct Windows {
    HWND application = nullptr;
    HWND form = nullptr;
    HWND button = nullptr;
    HWND box = nullptr;
};

BOOL CALLBACK FindBox(HWND window, LPARAM data)
{
    auto& found = *reinterpret_cast<Windows*>(data);
    if (ClassOf(window) == L"#32770" && IsWindowVisible(window) &&
        GetWindow(window, GW_OWNER) == found.application)
        found.box = window;
    return TRUE;
}

Windows Find()
{
    Windows found;
    found.application = FindWindowW(L"TApplication", nullptr);
    found.form = FindWindowW(L"TForm1", nullptr);
    if (found.form != nullptr)
        found.button = GetWindow(found.form, GW_CHILD);  // its one control
    if (found.application != nullptr)
        EnumWindows(FindBox, reinterpret_cast<LPARAM>(&found));
    return found;
}

// Form1 active with a focus inside: the program has handled its activation.
// The window shows before that, and a slow run (under an emulator) can be
// seen in between.
bool FormActive(const Windows& w)
{
    GUITHREADINFO thread = {};
    thread.cbSize = sizeof thread;
    return GetGUIThreadInfo(GetWindowThreadProcessId(w.form, nullptr), &thread) &&
           thread.hwndActive == w.form && thread.hwndFocus != nullptr;
}

// The program's window thread in a menu's loop.
bool InMenu(const Windows& w)
{
    GUITHREADINFO thread = {};
    thread.cbSize = sizeof thread;
    return w.form != nullptr &&
           GetGUIThreadInfo(GetWindowThreadProcessId(w.form, nullptr), &thread) &&
           (thread.flags & GUI_INMENUMODE) != 0;
}

bool Reached(const Windows& w, const std::string& state)
{
    if (state == "form")
        return w.form != nullptr && w.button != nullptr && IsWindowVisible(w.form) &&
               w.box == nullptr && FormActive(w) && !InMenu(w);
    if (state == "menu")
        return InMenu(w);
    if (state == "box")
        return w.box != nullptr;
    if (state == "nobox")
        return w.form != nullptr && w.box == nullptr && IsWindowEnabled(w.form) && FormActive(w);
    if (state == "minimized")  // the taskbar entry minimised, Form1 made
        return w.application != nullptr && IsIconic(w.application) && w.form != nullptr;
    return false;
}

BOOL CALLBACK ReportBoxChild(HWND child, LPARAM data)
{
    auto& buttons = *reinterpret_cast<std::vector<std::string>*>(data);
    const std::wstring kind = ClassOf(child);
    if (kind == L"Button" && IsWindowVisible(child)) {
        buttons.push_back(Utf8(TextOf(child)));
    } else if (kind == L"Static" && IsWindowVisible(child)) {
        const LONG style = GetWindowLongW(child, GWL_STYLE);
        if ((style & SS_TYPEMASK) == SS_ICON) {
            // Which icon it is shows in the picture (the window test looks
            // for the stop sign's red); its handle means nothing here.
            DWORD_PTR icon = 0;
            SendMessageTimeoutW(child, STM_GETICON, 0, 0, SMTO_BLOCK, 2000, &icon);
            Print("box.icon", icon != 0 ? "shown" : "none");
        } else if (!TextOf(child).empty()) {
            Print("box.text", Utf8(TextOf(child)));
        }
    }
    return TRUE;
}

void Report(const Windows& w)
{
    GUITHREADINFO thread = {};
    thread.cbSize = sizeof thread;
    if (w.form != nullptr)
        GetGUIThreadInfo(GetWindowThreadProcessId(w.form, nullptr), &thread);
    auto name = [&](HWND window) -> std::string {
        if (window == nullptr)
            return "none";
        if (window == w.application)
            return "application";
        if (window == w.form)
            return "form";
        if (window == w.button)
            return "button";
        if (window == w.box)
            return "box";
        return "other";
    };

    Print("application.found", w.application != nullptr);
    if (w.application != nullptr) {
        Print("application.caption", Utf8(TextOf(w.application)));
        Print("application.visible", IsWindowVisible(w.application) != 0);
        Print("application.iconic", IsIconic(w.application) != 0);
        Print("application.owner", name(GetWindow(w.application, GW_OWNER)));
    }
    Print("form.found", w.form != nullptr);
    if (w.form != nullptr) {
        RECT r;
        GetWindowRect(w.form, &r);
        Print("form.caption", Utf8(TextOf(w.form)));
        Print("form.rect", Rect(r));
        Print("form.owner", name(GetWindow(w.form, GW_OWNER)));
        Print("form.visible", IsWindowVisible(w.form) != 0);
        Print("form.enabled", IsWindowEnabled(w.form) != 0);
        Print("form.zoomed", IsZoomed(w.form) != 0);
        const LONG style = GetWindowLongW(w.form, GWL_STYLE);
        std::string frame;
        for (const auto& [bit, word] : {std::pair{WS_CAPTION, "caption"},
                                        {WS_THICKFRAME, "sizeable"},
                                        {WS_SYSMENU, "sysmenu"},
                                        {WS_MINIMIZEBOX, "minimize"},
                                        {WS_MAXIMIZEBOX, "maximize"}})
            if ((style & bit) == bit)
                frame += std::string(frame.empty() ? "" : ",") + word;
        Print("form.frame", frame);
        RECT client;
        GetClientRect(w.form, &client);
        MapWindowPoints(w.form, nullptr, reinterpret_cast<POINT*>(&client), 2);
        Print("form.client", Rect(client));
    }
    if (w.button != nullptr) {
        RECT r;
        GetWindowRect(w.button, &r);
        Print("button.screen", Rect(r));
        MapWindowPoints(nullptr, w.form, reinterpret_cast<POINT*>(&r), 2);
        Print("button.rect", Rect(r));
        Print("button.caption", Utf8(TextOf(w.button)));
        Print("button.ownerdrawn",
              (GetWindowLongW(w.button, GWL_STYLE) & BS_TYPEMASK) == BS_OWNERDRAW);
    }
    if (w.application != nullptr)
        Print("program.comctl32", CommonControls(w.application));
    Print("active", name(thread.hwndActive));
    Print("menu", (thread.flags & GUI_INMENUMODE) != 0);
    Print("focus", name(thread.hwndFocus));
    Print("color.activecaption", Hex(GetSysColor(COLOR_ACTIVECAPTION)));
    Print("box.found", w.box != nullptr);
    if (w.box != nullptr) {
        RECT r;
        GetWindowRect(w.box, &r);
        Print("box.rect", Rect(r));
        Print("box.caption", Utf8(TextOf(w.box)));
        Print("box.owner", name(GetWindow(w.box, GW_OWNER)));
        std::vector<std::string> buttons;
        EnumChildWindows(w.box, ReportBoxChild, reinterpret_cast<LPARAM>(&buttons));
        std::string list;
        for (const std::string& b : buttons)
            list += (list.empty() ? "" : ",") + b;
        Print("box.buttons", list);
    }
}

}  // namespace

int main(int argc, char* argv[])
{
    _setmode(_fileno(stdout), _O_BINARY);
    std::string wait;
    int within = 20;
    bool restore = false;
    bool close = false;
    bool ok = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--wait") == 0 && i + 1 < argc)
            wait = argv[++i];
        else if (std::strcmp(argv[i], "--within") == 0 && i + 1 < argc)
            within = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--restore") == 0)
            restore = true;
        else if (std::strcmp(argv[i], "--close") == 0)
            close = true;
        else if (std::strcmp(argv[i], "--ok") == 0)
            ok = true;
        else {
            std::fprintf(stderr, "usage: window_probe [--wait form|box|nobox|minimized|menu "
                                 "[--within SECONDS]] [--restore] [--close] [--ok]\n");
            return 2;
        }
    }
    // What is asked first, then the state waited for: the state that the
    // request brings.
    Windows found = Find();
    if (restore && found.application != nullptr)
        ShowWindow(found.application, SW_RESTORE);
    if (close && found.application != nullptr)
        PostMessageW(found.application, WM_CLOSE, 0, 0);
    if (ok && found.box != nullptr) {
        if (HWND button = GetDlgItem(found.box, IDOK))
            PostMessageW(button, BM_CLICK, 0, 0);
    }
    if (!wait.empty()) {
        // On the clock: a probe slowed down (under an emulator, on a busy
        // machine) waits no longer for it.
        const DWORD start = GetTickCount();
        found = Find();
        while (!Reached(found, wait) &&
               GetTickCount() - start < static_cast<DWORD>(within) * 1000) {
            Sleep(100);
            found = Find();
        }
    } else if (restore || close || ok) {
        Sleep(500);
        found = Find();
    }
    Report(found);
    return wait.empty() || Reached(found, wait) ? 0 : 1;
}
