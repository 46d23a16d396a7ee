// The window in the user's language: the folder dialog of --choose (our
// caption from the catalogue, Qt's own buttons and labels from Qt's
// translations), --help and a wrong command line, each under ru_RU.UTF-8
// and en_US.UTF-8.
//
// A process takes its language once, at its start: each case runs in a
// process of its own, started with the locale's environment. The dialog is
// opened by this program itself, started again with --report-dialog, which
// prints what the dialog shows and cancels it; --help and the wrong command
// line are asked of the window program.
#include "app/messages.h"
#include "app/start_folder.h"
#include "platform/window/window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QByteArray>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <libintl.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr char kTextDomain[] = "drumo-itunesdb";

// The environment of a program started in `locale`, without a display: the
// locales compiled for the tests (LOCPATH), nothing that would override
// LANG.
QProcessEnvironment LocaleEnvironment(const QString& locale)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LC_CTYPE", "DISPLAY",
                             "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("LANG"), locale);
    environment.insert(QStringLiteral("LOCPATH"), QStringLiteral(DRUMO_TEST_LOCPATH));
    return environment;
}

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

Run Start(const QString& program, const QStringList& arguments,
          const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Run run;
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// A text of the catalogue as gettext gives it in `locale`, read here from
// the build tree's catalogue: what the program must show.
QString CatalogueText(const char* locale, const char* english)
{
    qputenv("LOCPATH", DRUMO_TEST_LOCPATH);
    const std::string previous = std::setlocale(LC_MESSAGES, nullptr);
    if (std::setlocale(LC_MESSAGES, locale) == nullptr)
        return QStringLiteral("(locale %1 missing)").arg(QLatin1String(locale));
    bindtextdomain(kTextDomain, DRUMO_BUILD_LOCALEDIR);
    bind_textdomain_codeset(kTextDomain, "UTF-8");
    const QString text = QString::fromUtf8(dgettext(kTextDomain, english));
    std::setlocale(LC_MESSAGES, previous.c_str());
    return text;
}

// --report-dialog: starts as the window program does, asks for the folder
// with --choose, prints the dialog's words ("key=value" lines, UTF-8) and
// cancels it.
int ReportDialog(int argc, char* argv[])
{
    drumo::UseUserLanguage();
    // The catalogue of the build tree, beside the programs, not beside
    // this test.
    bindtextdomain(kTextDomain, DRUMO_BUILD_LOCALEDIR);
    drumo::TApplication application(argc, argv);
    application.Initialize();
    application.Title("Borvek iTunes ver 1.1");

    bool reported = false;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || reported)
            return;
        reported = true;
        const auto print = [](const char* key, const QString& value) {
            std::printf("%s=%s\n", key, value.toUtf8().constData());
        };
        print("caption", dialog->windowTitle());
        if (auto* box = dialog->findChild<QDialogButtonBox*>()) {
            if (QAbstractButton* cancel = box->button(QDialogButtonBox::Cancel))
                print("cancel", cancel->text());
        }
        if (auto* lookIn = dialog->findChild<QLabel*>(QStringLiteral("lookInLabel")))
            print("lookIn", lookIn->text());
        dialog->reject();
    });
    watch.start();
    const std::optional<int> end =
        EnterStartFolder(drumo::ReadCommandLine(drumo::kWindowProgram, {"--choose"}));
    watch.stop();
    std::printf("end=%d\n", end.value_or(-1));
    return reported ? 0 : 1;
}

QString Fact(const QString& report, const QString& key)
{
    for (const QString& line : report.split(QLatin1Char('\n'))) {
        if (line.startsWith(key + QLatin1Char('=')))
            return line.mid(key.size() + 1);
    }
    return QStringLiteral("(no %1)").arg(key);
}

}  // namespace

class WindowLanguageTest : public QObject {
    Q_OBJECT

private slots:
    void folderDialog_data();
    void folderDialog();
    void help_data();
    void help();
    void wrongCommandLine_data();
    void wrongCommandLine();
};

// Our caption and Qt's own words in the dialog, as the menu's start shows it.
void WindowLanguageTest::folderDialog_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("cancel");
    QTest::addColumn<QString>("lookIn");

    QTest::newRow("ru_RU") << "ru_RU.UTF-8" << QString::fromUtf8("Выберите папку карты памяти")
                           << QString::fromUtf8("Отмена") << QString::fromUtf8("Перейти к:");
    QTest::newRow("en_US") << "en_US.UTF-8"
                           << "Choose the memory card's folder"
                           << "Cancel"
                           << "Look in:";
}

void WindowLanguageTest::folderDialog()
{
    QFETCH(QString, locale);
    QFETCH(QString, caption);
    QFETCH(QString, cancel);
    QFETCH(QString, lookIn);

    QProcessEnvironment environment = LocaleEnvironment(locale);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // No folder of cards to open in: the dialog opens in a home of its own.
    environment.insert(QStringLiteral("USER"), QStringLiteral("drumo-no-such-user"));
    const Run run =
        Start(QCoreApplication::applicationFilePath(), {"--report-dialog"}, environment);
    QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
    QCOMPARE(Fact(run.out, "caption"), caption);
    QCOMPARE(Fact(run.out, "cancel"), cancel);
    QCOMPARE(Fact(run.out, "lookIn"), lookIn);
    QCOMPARE(Fact(run.out, "end"), QStringLiteral("0"));  // cancelled: the program ends with 0
}

// --help without a display: the usage, the description and every option's
// help line from the catalogue.
void WindowLanguageTest::help_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("usage");   // the first line
    QTest::addColumn<QString>("choose");  // the start of --choose's description

    QTest::newRow("ru_RU") << "ru_RU.UTF-8"
                           << QString::fromUtf8("Использование: drumo-itunesdb [ПАРАМЕТРЫ] [ПАПКА]")
                           << QString::fromUtf8("без ПАПКИ спросить папку карты");
    QTest::newRow("en_US") << "en_US.UTF-8"
                           << "Usage: drumo-itunesdb [OPTIONS] [FOLDER]"
                           << "without FOLDER, ask for the card's folder";
}

void WindowLanguageTest::help()
{
    QFETCH(QString, locale);
    QFETCH(QString, usage);
    QFETCH(QString, choose);

    const Run run = Start(QStringLiteral(DRUMO_WINDOW_PATH), {"--help"}, LocaleEnvironment(locale));
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QString());
    const QStringList lines = run.out.split(QLatin1Char('\n'));
    QCOMPARE(lines.front(), usage);
    QVERIFY2(run.out.contains(QLatin1String("      --choose   ") + choose), qPrintable(run.out));
}

// A wrong command line: told on standard error in the catalogue's words for
// the locale, with exit code 2, before any display is opened.
void WindowLanguageTest::wrongCommandLine_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("translated");  // whether the words must differ from English

    QTest::newRow("ru_RU") << "ru_RU.UTF-8" << true;
    QTest::newRow("en_US") << "en_US.UTF-8" << false;
}

void WindowLanguageTest::wrongCommandLine()
{
    QFETCH(QString, locale);
    QFETCH(bool, translated);

    const QByteArray name = locale.toLatin1();
    const QString unknown = CatalogueText(name.constData(), "unknown option '%1'");
    const QString hint = CatalogueText(name.constData(), "Try '%1 --help'.");
    QCOMPARE(unknown != QLatin1String("unknown option '%1'"), translated);
    QCOMPARE(hint != QLatin1String("Try '%1 --help'."), translated);

    const Run run = Start(QStringLiteral(DRUMO_WINDOW_PATH), {"--frob"}, LocaleEnvironment(locale));
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QString());
    QCOMPARE(run.err, QLatin1String("drumo-itunesdb: ") + unknown.arg(QLatin1String("--frob")) +
                          QLatin1Char('\n') + hint.arg(QLatin1String("drumo-itunesdb")) +
                          QLatin1Char('\n'));
}

int main(int argc, char* argv[])
{
    if (argc > 1 && std::strcmp(argv[argc - 1], "--report-dialog") == 0)
        return ReportDialog(argc - 1, argv);
    QCoreApplication application(argc, argv);
    WindowLanguageTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "window_language_test.moc"
