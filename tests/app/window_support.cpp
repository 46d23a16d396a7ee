/*
 * Shows the form, clicks its button and checks the message box that comes up. A modal box holds
 * its caller in a nested event loop, so a timer has to inspect and dismiss it from inside that
 * loop. What it saw goes into a BoxSeen, which the checks read once the action has returned.
 */
#include "tests/app/window_support.h"

#include "app/Unit1.h"

#include <QAbstractButton>
#include <QApplication>
#include <QObject>
#include <QTest>
#include <QTimer>

// What every press of the form asks for: the default, as a command line
// without options gives it.
drumo::PressOptions StartPressOptions;

namespace drumo::test {

BoxSeen WatchForBox(const std::function<void()>& action, const std::function<void()>& whileShown)
{
    BoxSeen seen;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Ticks go on while whileShown handles events; the flag, set before that call, keeps them
        // from recording and answering the box again.
        if (box == nullptr || seen.shown)
            return;
        seen.shown = true;
        seen.caption = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.buttons = static_cast<int>(box->buttons().size());
        seen.standardButtons = box->standardButtons();
        seen.modality = box->windowModality();
        seen.owner = box->parentWidget();
        if (whileShown)
            whileShown();
        // Without an OK button the box is rejected instead, so that its loop ends and action can
        // return.
        QAbstractButton* ok = box->button(QMessageBox::Ok);
        if (ok != nullptr)
            QTest::mouseClick(ok, Qt::LeftButton);
        else
            box->reject();
    });
    watch.start();
    action();
    watch.stop();
    return seen;
}

void ExpectErrorBox(const BoxSeen& box, const QString& text)
{
    QVERIFY(box.shown);
    QCOMPARE(box.caption, QStringLiteral("Borvek iTunes ver 1.1"));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, 1);
    QCOMPARE(box.standardButtons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(box.text, text);
}

void ExpectExplainedErrorBox(const BoxSeen& box, const QString& firstLine, const QString& explained)
{
    // For "Invalid filename.\n\nThe folder" this is 17, and the explanation starts at 19. Without
    // a blank line it is -1: left() then gives the whole text, and blank > 0 fails.
    const qsizetype blank = box.text.indexOf(QStringLiteral("\n\n"));
    ExpectErrorBox(box, box.text);  // the caption, the icon, the one button
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(box.text.left(blank), firstLine);
    QVERIFY2(blank > 0 && box.text.mid(blank + 2).contains(explained), qPrintable(box.text));
}

std::unique_ptr<TForm1> ShowForm()
{
    auto form = std::make_unique<TForm1>();
    form->show();
    form->activateWindow();
    if (!QTest::qWaitForWindowExposed(form.get()) || !QTest::qWaitForWindowActive(form.get()))
        return nullptr;
    return form;
}

void ClickButton1(TForm1& form)
{
    QTest::mouseClick(form.Button1, Qt::LeftButton);
}

}  // namespace drumo::test
