// The window program's command line, read with Qt's parser: --help and
// --version before the application object, [--choose] [--tags]
// [--tag-charset=CHARSET] [FOLDER] after it, and the press options again at
// each press.
#include "app/start_folder.h"

#include "platform/window/window.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace {

QCommandLineOption ChooseOption()
{
    return QCommandLineOption(
        QStringLiteral("choose"),
        QStringLiteral("Without FOLDER, ask for the card's folder before the window shows, "
                       "as the desktop menu's entry does."));
}

QCommandLineOption TagsOption()
{
    return QCommandLineOption(
        QStringLiteral("tags"),
        QStringLiteral("List each song under the title, artist, album and genre of its tags, "
                       "not under its file name and the fixed texts (kept where a tag gives none)."));
}

QCommandLineOption TagCharsetOption()
{
    return QCommandLineOption(
        QStringLiteral("tag-charset"),
        QStringLiteral("How 8-bit tag text is read: auto (the default, which tells Russian in "
                       "code page 1251 from Latin-1), latin1 or cp1251."),
        QStringLiteral("charset"), QStringLiteral("auto"));
}

// The command line as --help lists it.
void DescribeCommandLine(QCommandLineParser& parser, const QCommandLineOption& choose)
{
    QCoreApplication::setApplicationVersion(QStringLiteral(DRUMO_VERSION));
    parser.setApplicationDescription(QStringLiteral(
        "Writes the music database of a Motorola E398 memory card for up to 25\n"
        ".mp3 and .m4a files in the card's root folder, at each press of the button."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(choose);
    parser.addOption(TagsOption());
    parser.addOption(TagCharsetOption());
    parser.addPositionalArgument(QStringLiteral("FOLDER"),
                                 QStringLiteral("The card's root folder (default: the current folder)."),
                                 QStringLiteral("[FOLDER]"));
}

// Where the folder dialog opens: the folder in which the desktop mounts
// this user's cards, when there is one, or else the home folder.
QString FirstFolderToChooseFrom()
{
    const QString user = qEnvironmentVariable("USER");
    if (!user.isEmpty()) {
        for (const QString& mounts : {QStringLiteral("/media/"), QStringLiteral("/run/media/")}) {
            if (QFileInfo(mounts + user).isDir())
                return mounts + user;
        }
    }
    return QDir::homePath();
}

}  // namespace

std::optional<int> AnswerHelpOrVersion(int argc, char* argv[])
{
    bool asked = false;
    for (int i = 1; i < argc && !asked; ++i) {
        const std::string_view word = argv[i];
        if (word == "--")
            break;
        asked = word == "-h" || word == "-?" || word == "--help" || word == "--help-all" ||
                word == "-v" || word == "--version";
    }
    if (!asked)
        return std::nullopt;
    // The answer needs no display: a core application, not the window's.
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    DescribeCommandLine(parser, ChooseOption());
    parser.process(application);  // prints the answer and ends the program
    return 0;
}

std::optional<int> EnterStartFolder(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));

    QCommandLineParser parser;
    const QCommandLineOption choose = ChooseOption();
    DescribeCommandLine(parser, choose);
    parser.process(arguments);

    const QString charset = parser.value(TagCharsetOption());
    if (!drumo::TagCharsetNamed(charset.toStdString())) {
        std::fprintf(stderr, "%s: invalid value '%s' for '--tag-charset': auto, latin1 or cp1251\n",
                     qPrintable(QCoreApplication::applicationName()), charset.toLocal8Bit().constData());
        return 1;
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.size() > 1) {
        std::fprintf(stderr, "%s: unexpected argument '%s'\n",
                     qPrintable(QCoreApplication::applicationName()),
                     positional.at(1).toLocal8Bit().constData());
        return 1;
    }
    std::string folder;
    if (positional.isEmpty()) {
        if (!parser.isSet(choose))
            return std::nullopt;
        const QString chosen = QFileDialog::getExistingDirectory(
            nullptr, QStringLiteral("Choose the memory card's folder"), FirstFolderToChooseFrom());
        if (chosen.isEmpty())
            return 0;  // cancelled: nothing to do
        folder = QFile::encodeName(chosen).toStdString();
    } else {
        // The folder's own bytes, which need not be valid in the locale's
        // encoding: the last word of the command line that reads as FOLDER.
        folder = positional.front().toLocal8Bit().toStdString();
        for (int i = argc - 1; i > 0; --i) {
            if (arguments.at(i) == positional.front()) {
                folder = argv[i];
                break;
            }
        }
    }
    if (chdir(folder.c_str()) == 0)
        return std::nullopt;
    const int error = errno;
    drumo::ShowException(folder + ": " + std::strerror(error));
    return 1;
}

drumo::PressOptions CommandLinePressOptions()
{
    QCommandLineParser parser;
    DescribeCommandLine(parser, ChooseOption());
    parser.parse(QCoreApplication::arguments());
    drumo::PressOptions options;
    options.tags = parser.isSet(TagsOption());
    options.tagCharset = drumo::TagCharsetNamed(parser.value(TagCharsetOption()).toStdString())
                             .value_or(drumo::TagCharset::Auto);
    return options;
}
