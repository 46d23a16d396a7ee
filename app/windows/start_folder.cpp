// The Windows program's command line: [--tags] [--tag-charset=CHARSET]
// [FOLDER]. A folder dropped on the program or on its shortcut, named in a
// shortcut's target or typed after its name becomes the current folder
// before the window shows, so that every press works there; without one the
// program works in the folder it was started in, the card's root. The words
// come from the UTF-16 command line as UTF-8 (CommandLineWords), so a
// folder named in any letters is entered and shown.
#include "app/start_folder.h"

#include "app/console_text.h"
#include "platform/window/window.h"
#include "tags/text.h"

#include <string>
#include <string_view>
#include <vector>

// A program without a console: --help and --version are no words of its own.
std::optional<int> AnswerHelpOrVersion(int /*argc*/, char* /*argv*/[])
{
    return std::nullopt;
}

namespace {

// The command line's words after the program's name: --tags,
// --tag-charset=CHARSET (or --tag-charset CHARSET) and the FOLDER.
struct CommandLine {
    std::string folder;
    std::string extra;       // a second plain word, which is wrong
    drumo::PressOptions press;
    std::string badCharset;  // a value of --tag-charset that names none
};

CommandLine ReadCommandLine()
{
    CommandLine line;
    const std::vector<std::string> words = drumo::CommandLineWords(0, nullptr);
    const std::string_view charsetOption = "--tag-charset";
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string_view word = words[i];
        if (word == "--tags") {
            line.press.tags = true;
        } else if (word == charsetOption || word.starts_with(std::string(charsetOption) + "=")) {
            std::string value;
            if (word.size() > charsetOption.size())
                value = word.substr(charsetOption.size() + 1);
            else if (i + 1 < words.size())
                value = words[++i];
            const auto charset = drumo::TagCharsetNamed(value);
            if (charset)
                line.press.tagCharset = *charset;
            else
                line.badCharset = value.empty() ? "''" : value;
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
    if (!line.badCharset.empty()) {
        drumo::ShowException("invalid value '" + line.badCharset +
                             "' for '--tag-charset': auto, latin1 or cp1251");
        return 1;
    }
    if (!line.extra.empty()) {
        drumo::ShowException("unexpected argument '" + line.extra + "'");
        return 1;
    }
    std::string& folder = line.folder;
    if (folder.empty())
        return std::nullopt;
    // A quoted drive root, "E:\", reaches the program as E:" (the backslash
    // escapes the quote); no file name holds a quote, so it is dropped.
    if (folder.back() == '"')
        folder.back() = '\\';
    std::string reason;
    if (drumo::EnterFolder(folder, reason))
        return std::nullopt;
    drumo::ShowException(folder + ": " + reason);
    return 1;
}

drumo::PressOptions CommandLinePressOptions()
{
    return ReadCommandLine().press;
}
