// The Windows program's command line: none. It is started from the card's
// root folder, which is its current folder; whatever follows its name is
// left alone.
#include "app/start_folder.h"

bool EnterStartFolder(int /*argc*/, char* /*argv*/[])
{
    return true;
}
