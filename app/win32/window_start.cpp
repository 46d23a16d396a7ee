// The window program's start on Windows. The program has no console: help,
// its version and a wrong command line are answered in boxes captioned with
// the application's title. A folder dropped on the program or on its
// shortcut, named in a shortcut's target or typed after its name is
// entered before the window shows; without one the program works in the
// folder it was started in, the card's root.
#include "app/window_start.h"

#include "platform/window/window.h"

namespace drumo {

std::optional<int> AnswerWithoutDisplay(const CommandLine& /*line*/)
{
    return std::nullopt;
}

std::optional<int> AnswerInBox(const CommandLine& line)
{
    switch (line.action) {
    case CommandLine::Action::Start: return std::nullopt;
    case CommandLine::Action::Help:
        ShowMessageBox(HelpBoxText(kWindowProgram), TMsgDlgType::mtInformation);
        return 0;
    case CommandLine::Action::Version:
        ShowMessageBox(VersionText(kWindowProgram), TMsgDlgType::mtInformation);
        return 0;
    case CommandLine::Action::WrongUsage: break;
    }
    ShowMessageBox(line.error + "\n\n" + HelpBoxText(kWindowProgram), TMsgDlgType::mtError);
    return 2;
}

std::optional<std::string> CardFolderNamed(const std::string& word)
{
    if (word.empty())
        return std::nullopt;
    // A quoted drive root, "E:\", reaches the program as E:" (the backslash
    // escapes the quote); no file name holds a quote, so it is dropped.
    std::string folder = word;
    if (folder.back() == '"')
        folder.back() = '\\';
    return folder;
}

// The Windows window takes no --choose: its command line refuses it.
std::optional<std::string> AskedCardFolder()
{
    return std::nullopt;
}

}  // namespace drumo
