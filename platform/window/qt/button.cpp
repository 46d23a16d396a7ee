#include "button.h"

#include <QEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QString>
#include <QStringList>

namespace drumo {

namespace {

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

}  // namespace

void UseInstalledFont(QWidget* widget)
{
    QFont font = widget->font();
    if (IsInstalled(font.family()))
        return;
    // The family the desktop's settings name, or without a desktop Qt's
    // generic "Sans Serif", which fontconfig draws with its first sans-serif.
    font.setFamilies({QFontDatabase::systemFont(QFontDatabase::GeneralFont).family()});
    font.setStyleHint(QFont::SansSerif);
    widget->setFont(font);
}

TButton::TButton(QWidget* parent) : QPushButton(parent)
{
    connect(this, &QAbstractButton::clicked, this, &TButton::Click);
}

void TButton::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
        !event->isAutoRepeat()) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void TButton::changeEvent(QEvent* event)
{
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        UseInstalledFont(this);
}

}  // namespace drumo
