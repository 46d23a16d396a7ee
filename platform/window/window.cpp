#include "platform/window/window.h"

#include "platform/errors.h"

#include <QApplication>
#include <QDir>
#include <QDynamicPropertyChangeEvent>
#include <QEvent>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QIcon>
#include <QMargins>
#include <QMessageBox>
#include <QPalette>
#include <QPointer>
#include <QSizePolicy>
#include <QSpacerItem>
#include <QStringList>
#include <QVariant>
#include <QWindow>

#include <utility>

namespace drumo {

namespace {

// The application object alive now, whose title captions the error box.
TApplication* liveApplication = nullptr;

constexpr char kUnknownError[] = "An unknown error occurred";

QString ApplicationTitle()
{
    if (liveApplication != nullptr)
        return liveApplication->Title();
    return QCoreApplication::applicationName();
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

// The installed family that the desktop's general font is drawn with, when
// it has Cyrillic letters; else the one fontconfig gives for sans-serif.
QString DesktopSansFamily()
{
    const QString general = QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family();
    if (QFontDatabase::writingSystems(general).contains(QFontDatabase::Cyrillic))
        return general;
    QFont sans(QStringLiteral("sans-serif"));
    sans.setStyleHint(QFont::SansSerif);
    return QFontInfo(sans).family();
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
    : qt_(std::make_unique<QApplication>(argc, argv))
{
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
    // Window systems draw the icon at 16 to 64 pixels; the pictures of
    // those sizes cost less at start-up than one large picture scaled.
    const QString name = QStringLiteral(":/MAINICON");
    const QDir sizes(name);
    if (sizes.exists()) {
        QIcon icon;
        const QStringList pictures = sizes.entryList(QDir::Files);
        for (const QString& picture : pictures)
            icon.addFile(sizes.filePath(picture));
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
    QFont installed = font;
    installed.setFamilies({DesktopSansFamily()});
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
