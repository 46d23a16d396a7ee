/* The yardstick for the window's start-up on Windows: a minimal Win32
 * program that shows one push button in a 289 by 96 window, and nothing
 * else. The button carries our caption, so that both programs draw the same
 * letters. */
#include <windows.h>

static LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show)
{
    (void)previous;
    (void)command_line;
    WNDCLASSW window_class = {0};
    window_class.lpfnWndProc = window_proc;
    window_class.hInstance = instance;
    window_class.hCursor = LoadCursorW(NULL, (LPCWSTR)IDC_ARROW);
    window_class.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    window_class.lpszClassName = L"MinimalWindow";
    if (!RegisterClassW(&window_class))
        return 1;
    HWND window =
        CreateWindowExW(0, L"MinimalWindow", L"Minimal", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                        CW_USEDEFAULT, 289, 96, NULL, NULL, instance, NULL);
    if (!window)
        return 1;
    CreateWindowExW(0, L"BUTTON", L"\x0421\x041E\x0417\x0414\x0410\x0422\x042C iTunesDB",
                    WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, 8, 281, 49, window, NULL, instance,
                    NULL);
    ShowWindow(window, show);
    UpdateWindow(window);
    MSG message;
    while (GetMessageW(&message, NULL, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return (int)message.wParam;
}
