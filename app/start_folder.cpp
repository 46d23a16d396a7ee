#include "app/start_folder.h"

#include "platform/window/window.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

bool EnterStartFolder(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));

    QCoreApplication::setApplicationVersion(QStringLiteral(DRUMO_VERSION));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Writes the music database of a Motorola E398 memory card for up to 25\n"
        ".mp3 and .m4a files in the card's root folder, at each press of the button."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("FOLDER"),
                                 QStringLiteral("The card's root folder (default: the current folder)."),
                                 QStringLiteral("[FOLDER]"));
    parser.process(arguments);

    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        return true;
    if (positional.size() > 1) {
        std::fprintf(stderr, "%s: unexpected argument '%s'\n",
                     qPrintable(QCoreApplication::applicationName()),
                     positional.at(1).toLocal8Bit().constData());
        return false;
    }
    // The folder's own bytes, which need not be valid in the locale's
    // encoding: the last word of the command line that reads as FOLDER.
    std::string folder = positional.front().toLocal8Bit().toStdString();
    for (int i = argc - 1; i > 0; --i) {
        if (arguments.at(i) == positional.front()) {
            folder = argv[i];
            break;
        }
    }
    if (chdir(folder.c_str()) == 0)
        return true;
    const int error = errno;
    drumo::ShowException(folder + ": " + std::strerror(error));
    return false;
}
