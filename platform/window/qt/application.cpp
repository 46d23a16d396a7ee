#include "application.h"

#include "platform/errors.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QIcon>
#include <QImage>
#include <QImageReader>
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

#include <algorithm>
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

// Adds one picture of the application icon, a PNG file. It is read as PNG
// outright: left to find the format itself (as QIcon::addFile and
// QImage::load leave it), Qt's image reader first loads every image format
// plugin installed to ask each whether it reads PNG, which costs more of
// the start-up than the pictures themselves.
void AddIconPicture(QIcon& icon, const QString& path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    const QImage picture = reader.read();
    if (!picture.isNull())
        icon.addPixmap(QPixmap::fromImage(picture));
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
        AddIconPicture(icon, pictures.filePath(name));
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

std::vector<std::string> WithoutFrameworkOptions(const std::vector<std::string>& words)
{
    // QGuiApplication's, QApplication's and the X11 platform's.
    // clang-format off
    constexpr std::string_view kWithValue[] = {
        "platform", "platformpluginpath", "platformtheme", "plugin", "qmljsdebugger",
        "qwindowgeometry", "qwindowicon", "qwindowtitle", "session", "display", "geometry",
        "name", "title", "icon", "visual", "style", "stylesheet",
    };
    // clang-format on
    constexpr std::string_view kFlags[] = {
        "reverse", "widgetcount", "testability", "nograb", "dograb", "sync", "cmap",
    };
    const auto among = [](std::string_view name, const auto& names) {
        return std::find(std::begin(names), std::end(names), name) != std::end(names);
    };
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string_view word = words[i];
        if (word == "--") {
            rest.insert(rest.end(), words.begin() + static_cast<std::ptrdiff_t>(i), words.end());
            break;
        }
        std::string_view name = word.substr(word.starts_with("--") ? 2 : 1);
        const std::size_t equals = name.find('=');
        const bool valueGiven = equals != std::string_view::npos;
        name = name.substr(0, equals);
        if (!word.starts_with('-') || word.size() < 2) {
            rest.push_back(words[i]);
        } else if (!valueGiven && among(name, kFlags)) {
            continue;
        } else if (among(name, kWithValue)) {
            if (!valueGiven && i + 1 < words.size())
                ++i;  // its value
        } else {
            rest.push_back(words[i]);
        }
    }
    return rest;
}

}  // namespace drumo
