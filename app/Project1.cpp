// drumo-itunesdb: the window. Start-up in its order: our texts in the user's
// language, the command line read once (its words without the window
// framework's own options), the answers that need no display (--help,
// --version, a wrong command line), the application object, its title and
// its error boxes' explanations, the answers in boxes, the folder to work in, the main form from
// its stored description, the loop.
#include "app/Unit1.h"
#include "app/command_line.h"
#include "app/explain.h"
#include "app/messages.h"
#include "app/start_folder.h"
#include "app/window_start.h"
#include "platform/window/window.h"

drumo::PressOptions StartPressOptions;

int main(int argc, char* argv[])
{
    drumo::UseUserLanguage();
    const drumo::CommandLine Line = drumo::ReadCommandLine(
        drumo::kWindowProgram, drumo::WithoutFrameworkOptions(drumo::CommandLineWords(argc, argv)));
    if (const auto exitCode = drumo::AnswerWithoutDisplay(Line))
        return *exitCode;
    drumo::TApplication Application(argc, argv);
    Application.Initialize();
    Application.Title("Borvek iTunes ver 1.1");
    drumo::SetErrorText(drumo::FailureText);
    if (const auto exitCode = drumo::AnswerInBox(Line))
        return *exitCode;
    if (const auto exitCode = drumo::EnterStartFolder(Line))
        return *exitCode;
    StartPressOptions = Line.press;
    Application.CreateForm(Form1);
    return Application.Run();
}
