// The window program's command line: the FOLDER it works in, entered before
// the form exists; the folder dialog of --choose; the program started in a
// folder; --help, --version and wrong command lines answered without a
// display; Qt's own options.
#include "app/Unit1.h"
#include "app/start_folder.h"
#include "platform/window/window.h"
#include "tests/app/window_support.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

using namespace drumo::test;

class StartFolderTest : public QObject {
    Q_OBJECT

private slots:
    void startFolder_data();
    void startFolder();
    void chooseFolder_data();
    void chooseFolder();
    void programStartsInFolder();
    void answersWithoutDisplay_data();
    void answersWithoutDisplay();
    void wrongCommandLineWithoutDisplay_data();
    void wrongCommandLineWithoutDisplay();
    void qtOptionsReachQt_data();
    void qtOptionsReachQt();
};

namespace {

// The current folder, put back when the object goes.
class CurrentFolderKept {
public:
    CurrentFolderKept() : previous_(QDir::currentPath()) {}
    ~CurrentFolderKept() { QDir::setCurrent(previous_); }

private:
    QString previous_;
};

// The window's command line of `words`, as the program reads it.
drumo::CommandLine WindowCommandLine(const QList<QByteArray>& words)
{
    std::vector<std::string> read;
    for (const QByteArray& word : words)
        read.push_back(word.toStdString());
    return drumo::ReadCommandLine(drumo::kWindowProgram, read);
}

}  // namespace

// The window program's FOLDER: entered before the form exists, so that
// every press works there; a folder that cannot be entered is reported in
// the error box with the system's message, and the program is to end.
void StartFolderTest::startFolder_data()
{
    QTest::addColumn<QByteArray>("folder");  // below a fresh parent folder; empty: none
    QTest::addColumn<int>("error");          // errno of entering it; 0: it is entered

    QTest::newRow("card folder") << QByteArray("card") << 0;
    QTest::newRow("card folder of Cyrillic name with spaces")
        << QByteArray("\xD0\x9A\xD0\xB0\xD1\x80\xD1\x82\xD0\xB0 SD card") << 0;
    QTest::newRow("card folder of a name not in UTF-8") << QByteArray("\xCA\xE0\xF0\xF2\xE0") << 0;
    QTest::newRow("no folder given") << QByteArray() << 0;
    QTest::newRow("no such folder") << QByteArray("missing") << ENOENT;
    QTest::newRow("a file") << QByteArray("song.mp3") << ENOTDIR;
    QTest::newRow("a link to itself") << QByteArray("loop") << ELOOP;
}

void StartFolderTest::startFolder()
{
    QFETCH(QByteArray, folder);
    QFETCH(int, error);

    // Paths as bytes: a name need not be valid in the locale's encoding.
    namespace fs = std::filesystem;
    const auto path = [](const QByteArray& bytes) { return fs::path(bytes.toStdString()); };
    const CurrentFolderKept kept;
    QTemporaryDir parent;
    QVERIFY(parent.isValid());
    const QByteArray parentPath = QFile::encodeName(parent.path());
    // The program starts in a card folder of its own, so that a press made
    // there instead of in FOLDER shows.
    const QByteArray start = parentPath + "/start";
    const QByteArray card = folder.isEmpty() ? start : parentPath + "/" + folder;
    fs::create_directories(path(start + "/" + kDatabaseFolder));
    if (error == 0) {
        fs::create_directories(path(card + "/" + kDatabaseFolder));
        std::ofstream(path(card + "/song.mp3")).put('x');
    }
    std::ofstream(path(parentPath + "/song.mp3")).put('x');
    fs::create_symlink("loop", path(parentPath + "/loop"));
    fs::current_path(path(start));

    const drumo::CommandLine line =
        WindowCommandLine(folder.isEmpty() ? QList<QByteArray>{} : QList<QByteArray>{card});
    std::optional<int> end;
    const BoxSeen box = WatchForBox([&] { end = EnterStartFolder(line); });

    if (error != 0) {
        QCOMPARE(end, std::optional<int>(1));
        ExpectErrorBox(box, QString::fromLocal8Bit(card + ": " + std::strerror(error) + "."));
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(fs::current_path(), path(start));
        return;
    }
    QVERIFY2(!box.shown, qPrintable(box.text));
    QVERIFY(!end);
    const auto form = ShowForm();
    QVERIFY(form);
    QCOMPARE(form->windowTitle(), QStringLiteral("Drumo iTunesdb ver 1.1"));
    const BoxSeen press = WatchForBox([&] { ClickButton1(*form); });
    QVERIFY2(!press.shown, qPrintable(press.text));
    const fs::path database = path(card + "/" + kDatabase);
    QVERIFY(fs::is_regular_file(database));
    QCOMPARE(fs::file_size(database), 3862u);
    if (card != start)
        QVERIFY(!fs::exists(path(start + "/" + kDatabase)));
}

// With --choose and no FOLDER, as the menu starts the program, the card's
// folder is asked for with the folder dialog before the window shows: the
// folder chosen is entered, Cancel ends the program with exit code 0. A
// FOLDER beside --choose (dropped on the launcher) is entered unasked. With
// no /media/$USER or /run/media/$USER the dialog opens in the home folder.
void StartFolderTest::chooseFolder_data()
{
    QTest::addColumn<bool>("folderGiven");
    QTest::addColumn<bool>("chosen");  // the dialog's answer: a folder, or Cancel

    QTest::newRow("a folder chosen") << false << true;
    QTest::newRow("cancelled") << false << false;
    QTest::newRow("folder given beside --choose") << true << true;
}

void StartFolderTest::chooseFolder()
{
    QFETCH(bool, folderGiven);
    QFETCH(bool, chosen);

    const CurrentFolderKept kept;
    const QByteArray user = qgetenv("USER");
    qputenv("USER", "drumo-no-such-user");
    QTemporaryDir start;
    QTemporaryDir card;
    QVERIFY(start.isValid() && card.isValid());
    QVERIFY(QDir::setCurrent(start.path()));
    QList<QByteArray> words{"--choose"};
    if (folderGiven)
        words.append(QFile::encodeName(card.path()));
    const drumo::CommandLine line = WindowCommandLine(words);

    bool asked = false;
    QString openedIn;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || asked)
            return;
        asked = true;
        openedIn = dialog->directory().absolutePath();
        if (chosen) {
            dialog->setDirectory(card.path());
            static_cast<QDialog*>(dialog)->accept();  // QFileDialog's own, as its button does
        } else {
            dialog->reject();
        }
    });
    watch.start();
    const std::optional<int> end = EnterStartFolder(line);
    watch.stop();
    qputenv("USER", user);

    QCOMPARE(asked, !folderGiven);
    if (asked)
        QCOMPARE(openedIn, QDir::homePath());
    const QString current = QFileInfo(QDir::currentPath()).canonicalFilePath();
    if (chosen) {
        QVERIFY(!end);
        QCOMPARE(current, QFileInfo(card.path()).canonicalFilePath());
    } else {
        QCOMPARE(end, std::optional<int>(0));
        QCOMPARE(current, QFileInfo(start.path()).canonicalFilePath());
    }
}

// The program itself, started by a file manager with the card's folder:
// it runs in that folder with its window up. And its --version.
void StartFolderTest::programStartsInFolder()
{
    QTemporaryDir card;
    QVERIFY(card.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    QProcess version;
    version.setProcessEnvironment(environment);
    version.start(QStringLiteral(DRUMO_WINDOW_PATH), {QStringLiteral("--version")});
    QVERIFY(version.waitForFinished(20000));
    QCOMPARE(version.exitCode(), 0);
    QCOMPARE(version.readAllStandardOutput(), QByteArray("drumo-itunesdb 1.1.0\n"));

    QProcess window;
    window.setProcessEnvironment(environment);
    window.setWorkingDirectory(QDir::tempPath());
    window.start(QStringLiteral(DRUMO_WINDOW_PATH), {card.path()});
    QVERIFY(window.waitForStarted());
    const QString cwd = QStringLiteral("/proc/%1/cwd").arg(window.processId());
    QTRY_COMPARE_WITH_TIMEOUT(QFileInfo(cwd).canonicalFilePath(),
                              QFileInfo(card.path()).canonicalFilePath(), 30000);
    QTest::qWait(200);
    QCOMPARE(window.state(), QProcess::Running);
    window.kill();
    QVERIFY(window.waitForFinished());
}

// --help and --version are answered before the window system is reached:
// with no display at all they print and exit 0.
void StartFolderTest::answersWithoutDisplay_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("output");  // a pattern of the whole output

    QTest::newRow("--version") << QStringLiteral("--version")
                               << QStringLiteral("drumo-itunesdb 1\\.1\\.0\n");
    QTest::newRow("-V") << QStringLiteral("-V") << QStringLiteral("drumo-itunesdb 1\\.1\\.0\n");
    QTest::newRow("--help") << QStringLiteral("--help")
                            << QStringLiteral("Usage: drumo-itunesdb \\[OPTIONS\\] \\[FOLDER\\]\n"
                                              "(.|\n)*--choose(.|\n)*");
    QTest::newRow("-h") << QStringLiteral("-h")
                        << QStringLiteral("Usage: drumo-itunesdb \\[OPTIONS\\] \\[FOLDER\\]\n"
                                          "(.|\n)*");
}

void StartFolderTest::answersWithoutDisplay()
{
    QFETCH(QString, option);
    QFETCH(QString, output);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(DRUMO_WINDOW_PATH), {option});
    QVERIFY(program.waitForFinished(20000));
    const QString printed = QString::fromLocal8Bit(program.readAllStandardOutput());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QVERIFY2(
        QRegularExpression(QRegularExpression::anchoredPattern(output)).match(printed).hasMatch(),
        qPrintable(printed));
}

namespace {

// The environment of the program without any display, in English.
QProcessEnvironment WithoutDisplay()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name :
         {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANGUAGE", "LC_ALL", "LC_MESSAGES"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    return environment;
}

}  // namespace

// A wrong command line is told on standard error, as the command-line
// program tells it, with exit code 2, before any display is needed; the
// first word of help, of the version or in error decides. Qt's own options
// are no error.
void StartFolderTest::wrongCommandLineWithoutDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output");  // standard output, a pattern
    QTest::addColumn<QString>("error");   // standard error, exactly

    const QString hint = QStringLiteral("Try 'drumo-itunesdb --help'.\n");
    const QString usage =
        QStringLiteral("Usage: drumo-itunesdb \\[OPTIONS\\] \\[FOLDER\\]\n(.|\n)*");
    QTest::newRow("unknown long option") << QStringList{"--frob"} << 2 << QString()
                                         << "drumo-itunesdb: unknown option '--frob'\n" + hint;
    QTest::newRow("unknown short option")
        << QStringList{"-x"} << 2 << QString() << "drumo-itunesdb: unknown option '-x'\n" + hint;
    // -v is the command line's --verbose, which the window does not take.
    QTest::newRow("-v, the command line's")
        << QStringList{"-v"} << 2 << QString() << "drumo-itunesdb: unknown option '-v'\n" + hint;
    QTest::newRow("-C, the command line's") << QStringList{"-C", "card"} << 2 << QString()
                                            << "drumo-itunesdb: unknown option '-C'\n" + hint;
    QTest::newRow("unknown option after a folder")
        << QStringList{"card", "--frob=1"} << 2 << QString()
        << "drumo-itunesdb: unknown option '--frob=1'\n" + hint;
    QTest::newRow("a value for an option without one")
        << QStringList{"--tags=yes"} << 2 << QString()
        << "drumo-itunesdb: unknown option '--tags=yes'\n" + hint;
    QTest::newRow("two folders") << QStringList{"one", "two"} << 2 << QString()
                                 << "drumo-itunesdb: unexpected argument 'two'\n" + hint;
    QTest::newRow("two folders, the second after --")
        << QStringList{"one", "--", "-two"} << 2 << QString()
        << "drumo-itunesdb: unexpected argument '-two'\n" + hint;
    QTest::newRow("wrong --tag-charset value")
        << QStringList{"--tag-charset=koi8-r", "card"} << 2 << QString()
        << "drumo-itunesdb: invalid value 'koi8-r' for '--tag-charset': auto, latin1 or cp1251\n" +
               hint;
    QTest::newRow("wrong --tag-charset value, the next word")
        << QStringList{"--tag-charset", "utf8"} << 2 << QString()
        << "drumo-itunesdb: invalid value 'utf8' for '--tag-charset': auto, latin1 or cp1251\n" +
               hint;
    QTest::newRow("--tag-charset without a value")
        << QStringList{"card", "--tag-charset"} << 2 << QString()
        << "drumo-itunesdb: option '--tag-charset' needs auto, latin1 or cp1251\n" + hint;
    QTest::newRow("the error before --help decides")
        << QStringList{"--frob", "--help"} << 2 << QString()
        << "drumo-itunesdb: unknown option '--frob'\n" + hint;
    QTest::newRow("--help before the error decides")
        << QStringList{"--help", "--frob"} << 0 << usage << QString();
    QTest::newRow("-V before two folders")
        << QStringList{"-V", "one", "two"} << 0 << QStringLiteral("drumo-itunesdb 1\\.1\\.0\n")
        << QString();
    QTest::newRow("Qt's options beside --version")
        << QStringList{"-platform", "offscreen", "-style", "fusion", "-reverse", "--version"} << 0
        << QStringLiteral("drumo-itunesdb 1\\.1\\.0\n") << QString();
    QTest::newRow("--help after --") << QStringList{"card", "--", "--help"} << 2 << QString()
                                     << "drumo-itunesdb: unexpected argument '--help'\n" + hint;
}

void StartFolderTest::wrongCommandLineWithoutDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    QFETCH(QString, error);

    QProcess program;
    program.setProcessEnvironment(WithoutDisplay());
    program.start(QStringLiteral(DRUMO_WINDOW_PATH), arguments);
    QVERIFY(program.waitForFinished(20000));
    const QString printed = QString::fromUtf8(program.readAllStandardOutput());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), exitCode);
    QCOMPARE(QString::fromUtf8(program.readAllStandardError()), error);
    QVERIFY2(
        QRegularExpression(QRegularExpression::anchoredPattern(output)).match(printed).hasMatch(),
        qPrintable(printed));
}

// Qt's own options reach Qt: with no display and no QT_QPA_PLATFORM, only
// -platform offscreen lets the program start, and it runs in the FOLDER
// given after them.
void StartFolderTest::qtOptionsReachQt_data()
{
    QTest::addColumn<QStringList>("options");

    QTest::newRow("-platform") << QStringList{"-platform", "offscreen"};
    QTest::newRow("--platform among others, with --tags")
        << QStringList{"--platform", "offscreen", "-style",
                       "fusion",     "-reverse",  "-qwindowtitle",
                       "x",          "--tags",    "--tag-charset=cp1251"};
}

void StartFolderTest::qtOptionsReachQt()
{
    QFETCH(QStringList, options);

    QTemporaryDir card;
    QVERIFY(card.isValid());
    QProcess window;
    window.setProcessEnvironment(WithoutDisplay());
    window.setWorkingDirectory(QDir::tempPath());
    window.start(QStringLiteral(DRUMO_WINDOW_PATH), options + QStringList{card.path()});
    QVERIFY(window.waitForStarted());
    const QString cwd = QStringLiteral("/proc/%1/cwd").arg(window.processId());
    QTRY_COMPARE_WITH_TIMEOUT(QFileInfo(cwd).canonicalFilePath(),
                              QFileInfo(card.path()).canonicalFilePath(), 30000);
    QTest::qWait(200);
    QVERIFY2(window.state() == QProcess::Running, window.readAllStandardError().constData());
    window.kill();
    QVERIFY(window.waitForFinished());
}

// The start-up of the program up to the form: the application object,
// initialised, with its title.
int main(int argc, char* argv[])
{
    drumo::TApplication application(argc, argv);
    application.Initialize();
    application.Title("Borvek iTunes ver 1.1");
    StartFolderTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "start_folder_test.moc"
