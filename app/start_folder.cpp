// The window program's command line on Linux, read with Qt's parser: the
// answers that need no display (--help, --version, a wrong command line)
// before the application object, [--choose] [--tags]
// [--tag-charset=CHARSET] [FOLDER] after it, and the press options again at
// each press. Qt's own options are known to the parser, unlisted, so that
// they pass on to the application object.
#include "app/start_folder.h"

#include "app/messages.h"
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

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

namespace {

constexpr char kProgram[] = "drumo-itunesdb";

// Qt's own options (QGuiApplication's, QApplication's and the X11
// platform's), taken out of the command line by the application object.
// Either dash form, and "=VALUE" or the next word for those with a value.
constexpr const char* kQtOptionsWithValue[] = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qmljsdebugger",
    "qwindowgeometry", "qwindowicon", "qwindowtitle", "session", "display", "geometry",
    "name", "title", "icon", "visual", "style", "stylesheet",
};
constexpr const char* kQtFlags[] = {
    "reverse", "widgetcount", "testability", "nograb", "dograb", "sync", "cmap",
};

const QStringList kHelpNames = {QStringLiteral("h"), QStringLiteral("help")};
const QStringList kVersionNames = {QStringLiteral("V"), QStringLiteral("v"),
                                   QStringLiteral("version")};
const QString kChoose = QStringLiteral("choose");
const QString kTags = QStringLiteral("tags");
const QString kTagCharset = QStringLiteral("tag-charset");

QString Text(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

// The command line as --help lists it, Qt's own options among it unlisted.
// The parser reads "-name" as "--name", as Qt does for its own options.
void DescribeCommandLine(QCommandLineParser& parser)
{
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(Text(drumo::Translated(
        "Writes the music database of a Motorola E398 memory card for up to 25\n"
        ".mp3 and .m4a files in the card's root folder, at each press of the button.")));
    // Qt's own words for its own two options, in Qt's translation.
    parser.addOption(QCommandLineOption(
        kHelpNames,
        QCoreApplication::translate("QCommandLineParser", "Displays help on commandline options.")));
    parser.addOption(QCommandLineOption(
        kVersionNames,
        QCoreApplication::translate("QCommandLineParser", "Displays version information.")));
    parser.addOption(QCommandLineOption(
        kChoose, Text(drumo::Translated("Without FOLDER, ask for the card's folder before the "
                                        "window shows, as the desktop menu's entry does."))));
    parser.addOption(QCommandLineOption(
        kTags, Text(drumo::Translated("List each song under the title, artist, album and genre "
                                      "of its tags, not under its file name and the fixed texts "
                                      "(kept where a tag gives none)."))));
    parser.addOption(QCommandLineOption(
        kTagCharset,
        Text(drumo::Translated("How 8-bit tag text is read: auto (the default, which tells "
                               "Russian in code page 1251 from Latin-1), latin1 or cp1251.")),
        QStringLiteral("auto|latin1|cp1251"), QStringLiteral("auto")));
    parser.addPositionalArgument(
        QStringLiteral("FOLDER"),
        Text(drumo::Translated("The card's root folder (default: the current folder).")),
        QStringLiteral("[FOLDER]"));
    for (const char* name : kQtOptionsWithValue) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : kQtFlags) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

bool Among(const QString& name, const auto& names)
{
    return std::any_of(std::begin(names), std::end(names),
                       [&](const auto& each) { return name == QString(each); });
}

// What the command line asks for, decided by its first word of help, of
// the version or in error, in the order given, as the command-line program
// decides it.
struct Decision {
    enum class Action { Start, Help, Version, WrongUsage } action = Action::Start;
    std::string error;  // for WrongUsage
};

Decision WrongUsage(std::string error)
{
    return {Decision::Action::WrongUsage, std::move(error)};
}

Decision Decide(const QStringList& arguments)
{
    bool optionsEnded = false;
    bool folderGiven = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& word = arguments.at(i);
        if (optionsEnded || word.size() < 2 || !word.startsWith(QLatin1Char('-'))) {
            if (folderGiven)
                return WrongUsage(drumo::Substitute(drumo::Translated("unexpected argument '%1'"),
                                                    {word.toStdString()}));
            folderGiven = true;
            continue;
        }
        if (word == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        QString name = word.mid(word.startsWith(QLatin1String("--")) ? 2 : 1);
        const qsizetype equals = name.indexOf(QLatin1Char('='));
        const bool valueGiven = equals >= 0;
        const QString value = valueGiven ? name.mid(equals + 1) : QString();
        name.truncate(valueGiven ? equals : name.size());
        if (!valueGiven && kHelpNames.contains(name))
            return {Decision::Action::Help, {}};
        if (!valueGiven && kVersionNames.contains(name))
            return {Decision::Action::Version, {}};
        if (!valueGiven && (name == kChoose || name == kTags || Among(name, kQtFlags)))
            continue;
        if (name == kTagCharset) {
            QString charset = value;
            if (!valueGiven) {
                if (i + 1 == arguments.size())
                    return WrongUsage(drumo::Translated(
                        "option '--tag-charset' needs auto, latin1 or cp1251"));
                charset = arguments.at(++i);
            }
            if (!drumo::TagCharsetNamed(charset.toStdString()))
                return WrongUsage(drumo::Substitute(
                    drumo::Translated(
                        "invalid value '%1' for '--tag-charset': auto, latin1 or cp1251"),
                    {charset.toStdString()}));
            continue;
        }
        if (Among(name, kQtOptionsWithValue)) {
            if (!valueGiven)
                ++i;  // its value, when there is one
            continue;
        }
        return WrongUsage(drumo::Substitute(drumo::Translated("unknown option '%1'"),
                                            {word.toStdString()}));
    }
    return {};
}

QStringList ArgumentList(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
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

std::optional<int> AnswerWithoutDisplay(int argc, char* argv[])
{
    const Decision decision = Decide(ArgumentList(argc, argv));
    if (decision.action == Decision::Action::Start)
        return std::nullopt;
    // The answer needs no display: a core application, not the window's,
    // for Qt's own words in the user's language.
    QCoreApplication application(argc, argv);
    drumo::UseQtTranslations();
    switch (decision.action) {
    case Decision::Action::Help: {
        QCommandLineParser parser;
        DescribeCommandLine(parser);
        std::fputs(parser.helpText().toLocal8Bit().constData(), stdout);
        return 0;
    }
    case Decision::Action::Version:
        std::printf("%s %s\n", kProgram, DRUMO_VERSION);
        return 0;
    default:
        std::fprintf(stderr, "%s: %s\n%s\n", kProgram, decision.error.c_str(),
                     drumo::Substitute(drumo::Translated("Try '%1 --help'."), {kProgram}).c_str());
        return 2;
    }
}

std::optional<int> EnterStartFolder(int argc, char* argv[])
{
    const QStringList arguments = ArgumentList(argc, argv);
    if (Decide(arguments).action != Decision::Action::Start)
        return 2;  // answered before the application object (AnswerWithoutDisplay)
    QCommandLineParser parser;
    DescribeCommandLine(parser);
    parser.parse(arguments);

    const QStringList positional = parser.positionalArguments();
    std::string folder;
    if (positional.isEmpty()) {
        if (!parser.isSet(kChoose))
            return std::nullopt;
        const QString chosen = QFileDialog::getExistingDirectory(
            nullptr, Text(drumo::Translated("Choose the memory card's folder")),
            FirstFolderToChooseFrom());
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
    DescribeCommandLine(parser);
    parser.parse(QCoreApplication::arguments());
    drumo::PressOptions options;
    options.tags = parser.isSet(kTags);
    options.tagCharset = drumo::TagCharsetNamed(parser.value(kTagCharset).toStdString())
                             .value_or(drumo::TagCharset::Auto);
    return options;
}
