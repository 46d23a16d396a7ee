#include "form.h"

#include "button.h"
#include "style.h"

#include <QEvent>
#include <QMargins>
#include <QPalette>
#include <QString>
#include <QWindow>

#include <string_view>

namespace drumo {

namespace {

QString Text(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

Qt::WindowFlags FlagsOf(const TFormDescription& form)
{
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint;
    if (form.BorderStyle == TBorderStyle::None)
        flags |= Qt::FramelessWindowHint;
    else
        flags |= Qt::WindowTitleHint;
    if (form.BorderIcons.SystemMenu)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (form.BorderIcons.Minimize)
        flags |= Qt::WindowMinimizeButtonHint;
    if (form.BorderIcons.Maximize)
        flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

}  // namespace

TForm::TForm(QWidget* owner) : QWidget(owner) {}

void TForm::CreateWindowFrom(const TFormDescription& description)
{
    setObjectName(Text(description.Name));
    setWindowTitle(Text(description.Caption));
    setWindowFlags(FlagsOf(description));
    place_ = QPoint(description.Left, description.Top);
    outerSize_ = QSize(description.Width, description.Height);
    // On a window, move() places the outer frame's top-left corner.
    move(place_);
    resize(outerSize_);
    fixedSize_ = description.BorderStyle != TBorderStyle::Sizeable;
    if (fixedSize_)
        setFixedSize(outerSize_);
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
    switch (event->type()) {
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
    if (fixedSize_)
        setFixedSize(client);
    else
        resize(client);
    move(place_);
}

}  // namespace drumo
