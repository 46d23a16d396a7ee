#include "platform/window/qt/style.h"

#include <QGuiApplication>
#include <QPalette>
#include <QString>

#include <cmath>
#include <cstdlib>

namespace drumo {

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
    case colorWindow: return palette.color(QPalette::Active, QPalette::Base);
    case colorWindowText: return palette.color(QPalette::Active, QPalette::WindowText);
    case colorBtnFace: return palette.color(QPalette::Active, QPalette::Button);
    case colorGrayText: return palette.color(QPalette::Disabled, QPalette::Text);
    case colorBtnText: return palette.color(QPalette::Active, QPalette::ButtonText);
    default: return palette.color(QPalette::Active, QPalette::Window);
    }
}

QFont FontOf(const TFontDescription& font)
{
    QFont face(QString::fromUtf8(font.Name));
    // A height of -11 pixels at 96 pixels per inch is 8 points.
    constexpr double kDesignPixelsPerInch = 96.0;
    face.setPointSize(static_cast<int>(std::lround(std::abs(font.Height) * 72.0 /
                                                   kDesignPixelsPerInch)));
    face.setBold(font.Bold);
    face.setItalic(font.Italic);
    face.setUnderline(font.Underline);
    face.setStrikeOut(font.StrikeOut);
    return face;
}

}  // namespace drumo
