// The window program's command line: [FOLDER], --help and --version.
#pragma once

// Reads the command line of the window program (Qt's own options already
// taken out by the application object). --help and --version print and end
// the program, as do wrong options. With a FOLDER it becomes the current
// folder, so that every press works there; a folder that cannot be entered
// is reported in the error box. Returns false when the program is to end
// with exit code 1.
bool EnterStartFolder(int argc, char* argv[]);
