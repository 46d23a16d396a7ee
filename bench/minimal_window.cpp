// The yardstick for the window's start-up: a minimal Qt Widgets program
// that shows one push button in a 289 by 96 window, and nothing else. The
// button carries our caption, so that both programs shape and draw the
// same letters (Cyrillic ones take fontconfig a search of their own).
#include <QApplication>
#include <QPushButton>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.resize(289, 96);
    QPushButton button(QString::fromUtf16(u"\u0421\u041E\u0417\u0414\u0410\u0422\u042C iTunesDB"),
                       &window);
    button.setGeometry(0, 8, 281, 49);
    window.show();
    return QApplication::exec();
}
