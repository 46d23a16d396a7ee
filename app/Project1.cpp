// drumo-itunesdb: the window. Start-up in its order: our texts in the user's
// language, the answers that need no display (--help, --version, a wrong
// command line), the application object, its title, the folder to work in,
// the main form from its stored description, the loop.
#include "app/Unit1.h"
#include "app/messages.h"
#include "app/start_folder.h"
#include "platform/window/window.h"

int main(int argc, char* argv[])
{
    drumo::UseUserLanguage();
    if (const auto exitCode = AnswerWithoutDisplay(argc, argv))
        return *exitCode;
    drumo::TApplication Application(argc, argv);
    Application.Initialize();
    Application.Title("Borvek iTunes ver 1.1");
    if (const auto exitCode = EnterStartFolder(argc, argv))
        return *exitCode;
    Application.CreateForm(Form1);
    return Application.Run();
}
