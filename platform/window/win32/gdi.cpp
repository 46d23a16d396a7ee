/*
 * Turns described colours and fonts into gdi32 values and handles, looking system colours up at
 * each call and keeping nothing between calls.
 */
#include "gdi.h"

#include "text.h"

#include <string>

namespace drumo {

COLORREF ColorOf(const TColor& color)
{
    if (color.IsSystem())
        return GetSysColor(color.SystemIndex);
    return RGB(color.Red, color.Green, color.Blue);
}

HBRUSH BrushOf(const TColor& color, bool& mustDelete)
{
    // Set on both paths, so the caller's variable needs no starting value.
    mustDelete = !color.IsSystem();
    if (color.IsSystem())
        return GetSysColorBrush(color.SystemIndex);
    return CreateSolidBrush(ColorOf(color));
}

HFONT CreateDescribedFont(const TFontDescription& font)
{
    LOGFONTW face = {};
    face.lfHeight = font.Height;
    face.lfWeight = font.Style.Bold ? FW_BOLD : FW_NORMAL;
    face.lfItalic = font.Style.Italic ? TRUE : FALSE;
    face.lfUnderline = font.Style.Underline ? TRUE : FALSE;
    face.lfStrikeOut = font.Style.StrikeOut ? TRUE : FALSE;
    face.lfCharSet = static_cast<BYTE>(font.Charset);
    face.lfOutPrecision = OUT_DEFAULT_PRECIS;
    face.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    face.lfQuality = DEFAULT_QUALITY;
    face.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    const std::wstring name = WideFromUtf8(font.Name);
    // Copies at most 31 characters and writes no terminator; the zeroed structure supplies it, so
    // a longer name is cut and still ends properly.
    name.copy(face.lfFaceName, LF_FACESIZE - 1);
    return CreateFontIndirectW(&face);
}

}  // namespace drumo
