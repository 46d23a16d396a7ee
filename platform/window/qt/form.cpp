#include "platform/window/qt/form.h"

#include "platform/errors.h"
#include "platform/window/qt/button.h"
#include "platform/window/qt/style.h"

#include <QEvent>
#include <QFile>
#include <QMargins>
#include <QPalette>
#include <QString>
#include <QWindow>

#include <algorithm>
#include <string>
#include <vector>

namespace drumo {

namespace {

std::string StoredDescription(std::string_view className)
{
    QFile file(QStringLiteral(":/forms/") + QString::fromUtf8(className.data(),
                                                              static_cast<int>(className.size())));
    if (!file.open(QIODevice::ReadOnly))
        throw Exception("The program holds no description of the form " + std::string(className));
    return file.readAll().toStdString();
}

Qt::WindowFlags FlagsOf(const TFormDescription& form)
{
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint;
    if (form.BorderStyle == TBorderStyle::None)
        flags |= Qt::FramelessWindowHint;
    else
        flags |= Qt::WindowTitleHint;
    if (form.SystemMenu)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (form.Minimize)
        flags |= Qt::WindowMinimizeButtonHint;
    if (form.Maximize)
        flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

}  // namespace

TForm::TForm(QWidget* owner) : QWidget(owner) {}

void TForm::ReadForm(std::string_view className, std::initializer_list<TField> fields,
                     std::initializer_list<THandler> handlers)
{
    const TFormDescription description =
        ReadFormOfClass(StoredDescription(className), className, fields, handlers);

    setObjectName(QString::fromStdString(description.Name));
    setWindowTitle(QString::fromStdString(description.Caption));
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

    QWidget* previous = nullptr;
    for (const TButtonDescription& control : description.Buttons) {
        // CheckFormClass made sure that the field and the handler exist.
        const auto field = std::find_if(fields.begin(), fields.end(),
                                        [&](const TField& f) { return f.Name == control.Name; });
        auto* button = new TButton(this);
        button->setObjectName(QString::fromStdString(control.Name));
        button->setText(QString::fromStdString(control.Caption));
        button->setGeometry(control.Left, control.Top, control.Width, control.Height);
        if (!control.ParentFont) {
            button->setFont(FontOf(control.Font));
            QPalette face = button->palette();
            const QColor text = ColorOf(control.Font.Color);
            face.setColor(QPalette::Active, QPalette::ButtonText, text);
            face.setColor(QPalette::Inactive, QPalette::ButtonText, text);
            button->setPalette(face);
        }
        if (!control.OnClick.empty()) {
            const auto handler =
                std::find_if(handlers.begin(), handlers.end(),
                             [&](const THandler& h) { return h.Name == control.OnClick; });
            button->OnClick = handler->Event;
        }
        // The controls come in tab order.
        if (previous != nullptr)
            setTabOrder(previous, button);
        previous = button;
        *field->Button = button;
    }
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
