// drumo-itunesdb: the window. Start-up in its order: the application
// object, its title, the main form from its stored description, the loop.
#include "app/Unit1.h"
#include "platform/window/window.h"

int main(int argc, char* argv[])
{
    drumo::TApplication Application(argc, argv);
    Application.Initialize();
    Application.Title("Borvek iTunes ver 1.1");
    Application.CreateForm(Form1);
    return Application.Run();
}
