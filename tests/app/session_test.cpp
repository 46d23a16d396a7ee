// The window in the desktop session it finds: run by session_test.sh with
// the displays it starts, this checks the platform the window layer chose
// (DRUMO_EXPECT_PLATFORM) and that presses and the error box work there.
#include "app/Unit1.h"
#include "platform/window/window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScopeGuard>
#include <QSize>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

// Every press as a command line without options asks for it.
drumo::PressOptions StartPressOptions;

namespace {

constexpr char kDatabase[] = "iTunes/iTunes_Control/iTunes/iTunesdb";

// The caption and text of the box that `action` brings up, closed with OK.
QStringList BoxDuring(const std::function<void()>& action)
{
    QStringList seen;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !seen.isEmpty())
            return;
        seen << box->windowTitle() << box->text();
        box->button(QMessageBox::Ok)->click();
    });
    watch.start();
    action();
    return seen;
}

}  // namespace

class SessionTest : public QObject {
    Q_OBJECT

private slots:
    void platformAsChosen();
    void pressesAndErrorBox();
};

void SessionTest::platformAsChosen()
{
    QCOMPARE(QGuiApplication::platformName(), qEnvironmentVariable("DRUMO_EXPECT_PLATFORM"));
}

void SessionTest::pressesAndErrorBox()
{
    QTemporaryDir card;
    QVERIFY(card.isValid());
    const QString start = QDir::currentPath();
    QDir::setCurrent(card.path());
    const auto back = qScopeGuard([&] { QDir::setCurrent(start); });

    auto form = std::make_unique<TForm1>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QCOMPARE(form->windowTitle(), QStringLiteral("Drumo iTunesdb ver 1.1"));
    // 289 by 96 with the frame the platform reports (on Wayland Qt's own
    // decorations), or the client area of that size where none is reported.
    QTRY_COMPARE(form->frameGeometry().size(), QSize(289, 96));

    // The database folders missing: the error box, captioned with the title.
    QFile(QStringLiteral("song.mp3")).open(QIODevice::WriteOnly);
    const QStringList box = BoxDuring([&] { form->Button1->click(); });
    QCOMPARE(box, (QStringList{QStringLiteral("Borvek iTunes ver 1.1"),
                               QStringLiteral("Invalid filename.")}));

    // With the folders the next press writes the database of song.mp3.
    QVERIFY(QDir().mkpath(QStringLiteral("iTunes/iTunes_Control/iTunes")));
    QVERIFY(BoxDuring([&] { form->Button1->click(); }).isEmpty());
    QCOMPARE(QFileInfo(QString::fromLatin1(kDatabase)).size(), 3862);
}

int main(int argc, char* argv[])
{
    drumo::TApplication application(argc, argv);
    application.Title("Borvek iTunes ver 1.1");
    SessionTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "session_test.moc"
