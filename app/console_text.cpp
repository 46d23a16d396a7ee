#include "app/console_text.h"

#include "app/messages.h"

#include <algorithm>

#ifdef _WIN32
#include "platform/win32/wide.h"

#include <io.h>
#include <windows.h>

// msvcrt's own reading of the wide command line, which the run-time's start
// calls only for a wide main; it has no declaration in the headers.
extern "C" int __cdecl __wgetmainargs(int* argc, wchar_t*** argv, wchar_t*** environment,
                                      int expandWildcards, int* startupInfo);
#else
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

namespace drumo {

bool IsUtf8(std::string_view text)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = p + text.size();
    while (p < end) {
        const unsigned char lead = *p++;
        if (lead < 0x80)
            continue;
        // The bytes that may follow each lead byte (Unicode's table of
        // well-formed sequences): the second one's range is narrower after
        // E0, ED, F0 and F4, which keeps out overlong forms, surrogates and
        // code points past U+10FFFF.
        int following = 0;
        unsigned char low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            following = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            following = 2;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            following = 3;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        for (; following > 0; --following, low = 0x80, high = 0xBF) {
            if (p == end || *p < low || *p > high)
                return false;
            ++p;
        }
    }
    return true;
}

std::string ListedName(std::string_view name)
{
    if (IsUtf8(name))
        return std::string(name);
    return Substitute(Translated("%1 (not UTF-8)"), {name});
}

void WriteText(std::FILE* out, std::string_view text)
{
#ifdef _WIN32
    const auto console = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(out)));
    DWORD mode = 0;
    if (console != INVALID_HANDLE_VALUE && GetConsoleMode(console, &mode) && !text.empty()) {
        const std::wstring wide = Wide(text);
        std::fflush(out);  // what was printed before comes first
        DWORD written = 0;
        WriteConsoleW(console, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
        return;
    }
#endif
    std::fwrite(text.data(), 1, text.size(), out);
}

#ifdef _WIN32
std::vector<std::string> CommandLineWords(int /*argc*/, char* /*argv*/[])
{
    int count = 0;
    wchar_t** words = nullptr;
    wchar_t** environment = nullptr;
    int startupInfo = 0;  // the new-handler mode: unchanged
    std::vector<std::string> utf8;
    if (__wgetmainargs(&count, &words, &environment, 0, &startupInfo) < 0 || words == nullptr)
        return utf8;
    for (int i = 1; i < count; ++i) {
        utf8.emplace_back();
        Utf8(words[i], utf8.back());
    }
    return utf8;
}

bool EnterFolder(const std::string& folder, std::string& message)
{
    if (SetCurrentDirectoryW(Wide(folder).c_str()))
        return true;
    const DWORD code = GetLastError();
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (length == 0 || !Utf8({text, length}, message))
        message = "error " + std::to_string(code);
    LocalFree(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                                message.back() == ' '))
        message.pop_back();
    return false;
}
#else
std::vector<std::string> CommandLineWords(int argc, char* argv[])
{
    return std::vector<std::string>(argv + std::min(argc, 1), argv + argc);
}

bool EnterFolder(const std::string& folder, std::string& message)
{
    if (chdir(folder.c_str()) == 0)
        return true;
    message = std::strerror(errno);
    return false;
}
#endif

}  // namespace drumo
