#include "platform/window/window.h"

#include "platform/errors.h"

#include <QApplication>
#include <QDir>
#include <QDynamicPropertyChangeEvent>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QIcon>
#include <QImage>
#include <QMargins>
#include <QMessageBox>
#include <QPalette>
#include <QPixmap>
#include <QPointer>
#include <QSizePolicy>
#include <QSpacerItem>
#include <QStringList>
#include <QVariant>
#include <QWindow>

#include <string_view>
#include <utility>

namespace drumo {

namespace {

// The application object alive now, whose title captions the error box.
TApplication* liveApplication = nullptr;

constexpr char kUnknownError[] = "An unknown error occurred";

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

QString ApplicationTitle()
{
    if (liveApplication != nullptr)
        return liveApplication->Title();
    return QCoreApplication::applicationName();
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

// A family name without the foundry that the font database adds to tell
// families of the same name apart: "Z003 [urw]" is "Z003".
QString WithoutFoundry(const QString& family)
{
    const qsizetype bracket = family.indexOf(QLatin1String(" ["));
    return bracket < 0 ? family : family.left(bracket);
}

bool IsInstalled(const QString& family)
{
    const QString name = WithoutFoundry(family);
    const QStringList installed = QFontDatabase::families();
    for (const QString& each : installed) {
        if (WithoutFoundry(each).compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Gives `widget` the font InstalledFont makes of its own, once: the family
// it sets is installed, so the change it sends back leaves it as it is.
void UseInstalledFont(QWidget* widget)
{
    const QFont font = widget->font();
    if (IsInstalled(font.family()))
        return;
    widget->setFont(InstalledFont(font));
}

}  // namespace

// --- TApplication ---------------------------------------------------------

TApplication::TApplication(int& argc, char** argv)
{
    ChoosePlatform(argc, argv);
    qt_ = std::make_unique<QApplication>(argc, argv);
    liveApplication = this;
}

TApplication::~TApplication()
{
    // The forms go before Qt does.
    mainForm_ = nullptr;
    forms_.clear();
    liveApplication = nullptr;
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

void TApplication::Title(const QString& title)
{
    title_ = title;
}

void TApplication::AdoptForm(TForm* form)
{
    forms_.emplace_back(form);
    if (mainForm_ == nullptr)
        mainForm_ = form;
}

int TApplication::Run()
{
    if (mainForm_ != nullptr)
        mainForm_->show();
    // Qt leaves the loop, with 0, when its last window (the main form) closes.
    return QApplication::exec();
}

// --- TForm ----------------------------------------------------------------

TForm::TForm(QWidget* owner) : QWidget(owner) {}

bool TForm::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    switch (event->type()) {
    case QEvent::DynamicPropertyChange: {
        const QByteArray name = static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName();
        if (name == "Left" || name == "Top")
            ApplyPosition();
        else if (name == "Color")
            ApplyColor();
        break;
    }
    case QEvent::Show:
        if (!outerSize_.isValid())
            outerSize_ = size();
        FitFrame();
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowActivate:
        // A window manager reports the frame some time after the window
        // is mapped; these are the events that follow that report.
        FitFrame();
        break;
    default:
        break;
    }
    return handled;
}

void TForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ApplicationPaletteChange)
        ApplyColor();
    else if (event->type() == QEvent::FontChange)
        UseInstalledFont(this);
}

void TForm::ApplyPosition()
{
    const QVariant left = property("Left");
    const QVariant top = property("Top");
    // On a window, move() places the outer frame's top-left corner.
    move(left.isValid() ? left.toInt() : x(), top.isValid() ? top.toInt() : y());
}

void TForm::ApplyColor()
{
    // clActiveCaption, the colour of an active window's title bar. Qt's
    // palette has no title bar role; the active highlight colour is the
    // accent that desktops paint active title bars and selections with, so
    // it stands for it (QPalette::Active, QPalette::Highlight).
    if (property("Color").toString() != QLatin1String("clActiveCaption"))
        return;
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window,
                     QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight));
    setPalette(palette);
    setAutoFillBackground(true);
}

void TForm::FitFrame()
{
    if (frameFitted_ || !outerSize_.isValid() || !isVisible() ||
        windowState() != Qt::WindowNoState || windowHandle() == nullptr)
        return;
    const QMargins frame = windowHandle()->frameMargins();
    if (frame.isNull())
        return;  // no frame reported (yet): the client area keeps the size
    frameFitted_ = true;
    resize(outerSize_.width() - frame.left() - frame.right(),
           outerSize_.height() - frame.top() - frame.bottom());
    ApplyPosition();
}

// --- TButton --------------------------------------------------------------

TButton::TButton(QWidget* parent) : QPushButton(parent)
{
    connect(this, &QAbstractButton::clicked, this, [this] {
        Dispatch([this] {
            if (OnClick)
                OnClick(this);
        });
    });
}

void TButton::changeEvent(QEvent* event)
{
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        UseInstalledFont(this);
}

// --- fonts ----------------------------------------------------------------

QFont InstalledFont(const QFont& font)
{
    if (IsInstalled(font.family()))
        return font;
    // The desktop's general font: the family its settings name, or without
    // a desktop Qt's generic "Sans Serif", which fontconfig draws with its
    // first sans-serif. Letters it lacks, Cyrillic ones included, come from
    // the sans-serif fonts that have them.
    QFont installed = font;
    installed.setFamilies({QFontDatabase::systemFont(QFontDatabase::GeneralFont).family()});
    installed.setStyleHint(QFont::SansSerif);
    return installed;
}

// --- error display --------------------------------------------------------

std::string ExceptionMessage(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const Exception& caught) {
        return caught.Message();
    } catch (const std::exception& caught) {
        return caught.what();
    } catch (...) {
        return kUnknownError;
    }
}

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

void Dispatch(const std::function<void()>& handler) noexcept
{
    std::string message;
    try {
        handler();
        return;
    } catch (...) {
        message = ExceptionMessage(std::current_exception());
    }
    ShowException(message);
}

}  // namespace drumo
