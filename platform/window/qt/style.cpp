#include "style.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPalette>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <cmath>
#include <cstdlib>

namespace drumo {

namespace {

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

}  // namespace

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

QFont FontOf(const TFontDescription& font)
{
    QFont face(QString::fromUtf8(font.Name.data(), static_cast<qsizetype>(font.Name.size())));
    // A height of -11 pixels at 96 pixels per inch is 8 points.
    constexpr double kDesignPixelsPerInch = 96.0;
    face.setPointSize(static_cast<int>(std::lround(std::abs(font.Height) * 72.0 /
                                                   kDesignPixelsPerInch)));
    face.setBold(font.Style.Bold);
    face.setItalic(font.Style.Italic);
    face.setUnderline(font.Style.Underline);
    face.setStrikeOut(font.Style.StrikeOut);
    return face;
}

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

void UseInstalledFont(QWidget* widget)
{
    const QFont font = widget->font();
    if (IsInstalled(font.family()))
        return;
    widget->setFont(InstalledFont(font));
}

}  // namespace drumo
