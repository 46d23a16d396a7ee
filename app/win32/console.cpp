// Text on a Windows console as wide characters (WriteConsoleW), so that
// every letter shows whatever the console's code page; to a file or a pipe
// as its bytes.
#include "app/console_text.h"

#include "platform/win32/wide.h"

#include <io.h>
#include <windows.h>

namespace drumo {

void WriteText(std::FILE* out, std::string_view text)
{
    const auto console = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(out)));
    DWORD mode = 0;
    if (console != INVALID_HANDLE_VALUE && GetConsoleMode(console, &mode) && !text.empty()) {
        const std::wstring wide = Wide(text);
        std::fflush(out);  // what was printed before comes first
        DWORD written = 0;
        WriteConsoleW(console, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
        return;
    }
    std::fwrite(text.data(), 1, text.size(), out);
}

}  // namespace drumo
