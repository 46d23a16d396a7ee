#include "application.h"

#include "platform/errors.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QIcon>
#include <QImage>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QSizePolicy>
#include <QSpacerItem>
#include <QString>
#include <QStringList>
#include <QTranslator>

#include <string_view>

namespace drumo {

namespace {

// Wayland lets no client place its window: where an X display is reachable
// (XWayland), Qt draws there unless the user chose a platform.
void ChoosePlatform(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qEnvironmentVariableIsEmpty("DISPLAY"))
        return;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "-platform" || arg == "--platform" || arg.starts_with("-platform=") ||
            arg.starts_with("--platform="))
            return;
    }
    // Wayland stays the fallback should the X display refuse the connection.
    qputenv("QT_QPA_PLATFORM", "xcb;wayland");
}

// Adds one square picture of the application icon: raw 8-bit RGBA pixels,
// which need no image decoder, in a file named after its size ("16x16.rgba").
void AddIconPicture(QIcon& icon, const QDir& folder, const QString& name)
{
    const int side = name.section(QLatin1Char('x'), 0, 0).toInt();
    QFile file(folder.filePath(name));
    const QByteArray pixels = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    if (side <= 0 || pixels.size() != qsizetype(side) * side * 4)
        return;
    const QImage image(reinterpret_cast<const uchar*>(pixels.constData()), side, side, side * 4,
                       QImage::Format_RGBA8888);
    icon.addPixmap(QPixmap::fromImage(image));  // copies the pixels
}

}  // namespace

TApplication::TApplication(int& argc, char** argv)
{
    ChoosePlatform(argc, argv);
    qt_ = std::make_unique<QApplication>(argc, argv);
    UseQtTranslations();
}

TApplication::~TApplication()
{
    // The forms go before Qt does.
    DestroyForms();
}

void TApplication::Initialize()
{
    const QDir pictures(QStringLiteral(":/MAINICON"));
    QIcon icon;
    const QStringList names = pictures.entryList(QDir::Files);
    for (const QString& name : names)
        AddIconPicture(icon, pictures, name);
    QApplication::setWindowIcon(icon);
}

int TApplication::Run()
{
    if (!CanRun())
        return 1;
    MainForm()->show();
    // Qt leaves the loop, with 0, when its last window (the main form) closes.
    return QApplication::exec();
}

void ShowMessageBox(const std::string& text, TMsgDlgType type)
{
    const QPointer<QWidget> owner = QApplication::activeWindow();
    const TApplication* application = LiveApplication();
    QMessageBox box(type == TMsgDlgType::mtError ? QMessageBox::Critical : QMessageBox::Information,
                    application != nullptr ? QString::fromStdString(application->Title())
                                           : QCoreApplication::applicationName(),
                    QString::fromUtf8(text), QMessageBox::Ok, owner);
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

void UseQtTranslations()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr)
        return;
    // Owned by the application object, so that it lives as long as Qt asks it.
    auto* translator = new QTranslator(application);
    if (translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

}  // namespace drumo
