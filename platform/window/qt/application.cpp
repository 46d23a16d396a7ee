#include "application.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <string_view>

namespace drumo {

namespace {

// Wayland lets no client place its window: where an X display is reachable (XWayland), use X unless the user chose.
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

// Adds one picture of the application icon: raw 8-bit RGBA pixels in a
// file named after its size ("16x16.rgba"), which start-up takes as they
// are, or an image file of any format Qt reads, which costs a decoder (and
// on its first use a search for the image format plugins).
void AddIconPicture(QIcon& icon, const QString& path)
{
    const QFileInfo info(path);
    if (info.suffix() != QLatin1String("rgba")) {
        icon.addFile(path);
        return;
    }
    const QStringList size = info.completeBaseName().split(QLatin1Char('x'));
    bool widthRead = false;
    bool heightRead = false;
    const int width = size.value(0).toInt(&widthRead);
    const int height = size.value(1).toInt(&heightRead);
    QFile file(path);
    if (size.size() != 2 || !widthRead || !heightRead || !file.open(QIODevice::ReadOnly))
        return;
    const QByteArray pixels = file.readAll();
    if (width <= 0 || height <= 0 || pixels.size() != qsizetype(width) * height * 4)
        return;
    const QImage image(reinterpret_cast<const uchar*>(pixels.constData()), width, height,
                       width * 4, QImage::Format_RGBA8888);
    icon.addPixmap(QPixmap::fromImage(image));  // copies the pixels
}

}  // namespace

TApplication::TApplication(int& argc, char** argv)
{
    ChoosePlatform(argc, argv);
    qt_ = std::make_unique<QApplication>(argc, argv);
}

TApplication::~TApplication()
{
    // The forms go before Qt does.
    DestroyForms();
}

void TApplication::Initialize()
{
    const QString name = QStringLiteral(":/MAINICON");
    const QDir pictures(name);
    if (pictures.exists()) {
        QIcon icon;
        const QStringList files = pictures.entryList(QDir::Files);
        for (const QString& file : files)
            AddIconPicture(icon, pictures.filePath(file));
        QApplication::setWindowIcon(icon);
    } else if (QFile::exists(name)) {
        QApplication::setWindowIcon(QIcon(name));
    }
}

int TApplication::Run()
{
    if (!CanRun())
        return 1;
    MainForm()->show();
    // Qt leaves the loop, with 0, when its last window (the main form) closes.
    return QApplication::exec();
}

}  // namespace drumo
