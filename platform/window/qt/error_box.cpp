#include "platform/window/error_box.h"

#include "platform/errors.h"
#include "application.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>
#include <QSizePolicy>
#include <QSpacerItem>
#include <QString>
#include <QWidget>

namespace drumo {

namespace {

QString ApplicationTitle()
{
    if (const TApplication* application = LiveApplication())
        return QString::fromStdString(application->Title());
    return QCoreApplication::applicationName();
}

}  // namespace

void ShowException(const std::string& message)
{
    const QPointer<QWidget> owner = QApplication::activeWindow();
    QMessageBox box(QMessageBox::Critical, ApplicationTitle(),
                    QString::fromLocal8Bit(MessageForDisplay(message)), QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    // Qt sizes a box to its text, which leaves a short message with a
    // caption that title bars cut; widen it to the caption in bold, plus
    // room for the title bar's icon and buttons.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        QFont bold = box.font();
        bold.setBold(true);
        const int width = QFontMetrics(bold).horizontalAdvance(box.windowTitle()) + 120;
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    box.exec();
    // The window that was active before is active again, whether or not a
    // window manager hands the focus back.
    if (owner != nullptr)
        owner->activateWindow();
}

}  // namespace drumo
