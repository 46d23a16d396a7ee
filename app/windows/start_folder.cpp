// The Windows program's command line: [--tags] [--tag-charset=CHARSET]
// [FOLDER]. A folder dropped on the
// program or on its shortcut, named in a shortcut's target or typed after
// its name becomes the current folder before the window shows, so that every
// press works there; without one the program works in the folder it was
// started in, the card's root. The command line is read as UTF-16, so a
// folder named in any letters is entered. The words are the C run-time's,
// split by the rules of CommandLineToArgvW (quotes group, a backslash
// escapes a quote), read without loading shell32, and the DLLs it brings,
// at every start.
#include "app/start_folder.h"

#include "platform/win32/wide.h"
#include "platform/window/window.h"
#include "tags/text.h"

#include <windows.h>

#include <string>
#include <string_view>

// msvcrt's own reading of the wide command line, which the run-time's start
// calls only for a wide main; it has no declaration in the headers.
extern "C" int __cdecl __wgetmainargs(int* argc, wchar_t*** argv, wchar_t*** environment,
                                      int expandWildcards, int* startupInfo);

namespace {

// The system's message for `code`, without the line end it comes with.
std::string SystemMessage(DWORD code)
{
    char* text = nullptr;
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string message = length != 0 ? std::string(text, length) : "Error " + std::to_string(code);
    LocalFree(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                                message.back() == ' '))
        message.pop_back();
    return message;
}

// The error box takes 8-bit text: letters outside the system's code page
// are shown as "?".
std::string AnsiFromWide(const std::wstring& text)
{
    const int size = WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1)
        return {};
    std::string ansi(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, ansi.data(), size, nullptr, nullptr);
    ansi.resize(static_cast<std::size_t>(size - 1));
    return ansi;
}

}  // namespace

// A program without a console: --help and --version are no words of its own.
std::optional<int> AnswerHelpOrVersion(int /*argc*/, char* /*argv*/[])
{
    return std::nullopt;
}

namespace {

// The command line's words after the program's name: --tags,
// --tag-charset=CHARSET (or --tag-charset CHARSET) and the FOLDER.
struct CommandLine {
    std::wstring folder;
    std::wstring extra;       // a second plain word, which is wrong
    drumo::PressOptions press;
    std::wstring badCharset;  // a value of --tag-charset that names none
    bool read = false;        // false when the run-time could not split it
};

std::string Utf8(const std::wstring& text)
{
    std::string utf8;
    drumo::Utf8(text, utf8);
    return utf8;
}

CommandLine ReadCommandLine()
{
    CommandLine line;
    int count = 0;
    wchar_t** words = nullptr;
    wchar_t** environment = nullptr;
    int startupInfo = 0;  // the new-handler mode: unchanged
    if (__wgetmainargs(&count, &words, &environment, 0, &startupInfo) < 0 || words == nullptr)
        return line;
    line.read = true;
    const std::wstring_view charsetOption = L"--tag-charset";
    for (int i = 1; i < count; ++i) {
        const std::wstring_view word = words[i];
        if (word == L"--tags") {
            line.press.tags = true;
        } else if (word == charsetOption || word.starts_with(std::wstring(charsetOption) + L"=")) {
            std::wstring value;
            if (word.size() > charsetOption.size())
                value = word.substr(charsetOption.size() + 1);
            else if (i + 1 < count)
                value = words[++i];
            const auto charset = drumo::TagCharsetNamed(Utf8(value));
            if (charset)
                line.press.tagCharset = *charset;
            else
                line.badCharset = value.empty() ? L"''" : value;
        } else if (line.folder.empty()) {
            line.folder = word;
        } else if (line.extra.empty()) {
            line.extra = word;
        }
    }
    return line;
}

}  // namespace

std::optional<int> EnterStartFolder(int /*argc*/, char* /*argv*/[])
{
    CommandLine line = ReadCommandLine();
    if (!line.read)
        return std::nullopt;
    if (!line.badCharset.empty()) {
        drumo::ShowException("invalid value '" + AnsiFromWide(line.badCharset) +
                             "' for '--tag-charset': auto, latin1 or cp1251");
        return 1;
    }
    if (!line.extra.empty()) {
        drumo::ShowException("unexpected argument '" + AnsiFromWide(line.extra) + "'");
        return 1;
    }
    std::wstring& folder = line.folder;
    if (folder.empty())
        return std::nullopt;
    // A quoted drive root, "E:\", reaches the program as E:" (the backslash
    // escapes the quote); no file name holds a quote, so it is dropped.
    if (folder.back() == L'"')
        folder.back() = L'\\';
    if (SetCurrentDirectoryW(folder.c_str()))
        return std::nullopt;
    const DWORD error = GetLastError();
    drumo::ShowException(AnsiFromWide(folder) + ": " + SystemMessage(error));
    return 1;
}

drumo::PressOptions CommandLinePressOptions()
{
    return ReadCommandLine().press;
}
