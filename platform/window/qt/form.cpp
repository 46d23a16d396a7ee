#include "form.h"

#include "button.h"

#include <QEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMargins>
#include <QPalette>
#include <QString>
#include <QStringList>
#include <QWindow>

#include <cmath>
#include <cstdlib>
#include <string_view>

namespace drumo {

namespace {

QString Text(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// The colour now; a system colour is taken from the application's palette.
QColor ColorOf(const TColor& color)
{
    if (!color.IsSystem())
        return QColor(color.Red, color.Green, color.Blue);
    const QPalette palette = QGuiApplication::palette();
    switch (color.SystemIndex) {
    case colorActiveCaption:
        // Qt's palette has no title bar role; the active highlight colour is
        // the accent that desktops paint active title bars and selections
        // with, so it stands for it.
        return palette.color(QPalette::Active, QPalette::Highlight);
    case colorWindowText: return palette.color(QPalette::Active, QPalette::WindowText);
    default: return palette.color(QPalette::Active, QPalette::Window);
    }
}

// Whether the family is installed, the foundry that the font database adds
// to tell families of one name apart left out: "Z003 [urw]" is "Z003".
bool IsInstalled(const QString& family)
{
    const auto withoutFoundry = [](const QString& name) {
        return name.left(name.indexOf(QLatin1String(" [")));
    };
    const QString name = withoutFoundry(family);
    const QStringList installed = QFontDatabase::families();
    for (const QString& each : installed) {
        if (withoutFoundry(each).compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The one frame of every form: a title bar, a border the user can resize,
// the system menu (with Close), minimise and maximise.
constexpr Qt::WindowFlags kFrame = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                                   Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint;

}  // namespace

QFont FontOf(const TFontDescription& font)
{
    QFont face(Text(font.Name));
    face.setPointSize(static_cast<int>(std::lround(std::abs(font.Height) * 72.0 / 96.0)));
    if (!IsInstalled(face.family())) {
        // The family the desktop's settings name, or without a desktop Qt's
        // generic "Sans Serif", which fontconfig draws with its first
        // sans-serif.
        face.setFamilies({QFontDatabase::systemFont(QFontDatabase::GeneralFont).family()});
        face.setStyleHint(QFont::SansSerif);
    }
    return face;
}

TForm::TForm(QWidget* owner) : QWidget(owner) {}

void TForm::CreateWindowFrom(const TFormDescription& description)
{
    setObjectName(Text(description.Name));
    setWindowTitle(Text(description.Caption));
    setWindowFlags(kFrame);
    place_ = QPoint(description.Left, description.Top);
    outerSize_ = QSize(description.Width, description.Height);
    // On a window, move() places the outer frame's top-left corner.
    move(place_);
    resize(outerSize_);
    setFont(FontOf(description.Font));
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, ColorOf(description.Font.Color));
    setPalette(palette);
    color_ = description.Color;
    ApplyColor();
}

TButton* TForm::AddButton(const TButtonDescription& control)
{
    // Qt's focus chain follows the order in which the controls are made.
    auto* button = new TButton(this);
    button->setObjectName(Text(control.Name));
    button->setText(Text(control.Caption));
    button->setGeometry(control.Left, control.Top, control.Width, control.Height);
    if (!control.ParentFont) {
        button->setFont(FontOf(control.Font));
        QPalette face = button->palette();
        const QColor text = ColorOf(control.Font.Color);
        face.setColor(QPalette::Active, QPalette::ButtonText, text);
        face.setColor(QPalette::Inactive, QPalette::ButtonText, text);
        button->setPalette(face);
    }
    return button;
}

bool TForm::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    // Shown, or after that the events that follow the report of the frame,
    // which a window manager sends some time after the window is mapped.
    const QEvent::Type type = event->type();
    if (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize ||
        type == QEvent::WindowActivate)
        FitFrame();
    return handled;
}

void TForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ApplicationPaletteChange)
        ApplyColor();
}

void TForm::ApplyColor()
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ColorOf(color_));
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
    const QSize client(outerSize_.width() - frame.left() - frame.right(),
                       outerSize_.height() - frame.top() - frame.bottom());
    resize(client);
    move(place_);
}

}  // namespace drumo
