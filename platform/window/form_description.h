// The stored description of a form: its settings and those of its controls,
// written as text (app/Unit1.form) and read by every window layer when it
// creates the form. Plain data and the procedure that reads it; nothing here
// depends on a window system.
//
// The text is one form block holding settings and control blocks:
//
//   Form1: TForm1 {             name and class of the form
//       Caption = "Some text"   a text in double quotes (UTF-8; \" and \\)
//       Left = 469              a whole number
//       Color = clActiveCaption a name
//       BorderIcons = [SystemMenu, Minimize]   a set of names
//       Button1: TButton { ... }               a control
//   }
//
// "#" starts a comment that runs to the end of the line.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace drumo {

// Indexes of the system colours, as Windows numbers them.
inline constexpr int colorActiveCaption = 2;
inline constexpr int colorWindow = 5;
inline constexpr int colorWindowText = 8;
inline constexpr int colorBtnFace = 15;
inline constexpr int colorGrayText = 17;
inline constexpr int colorBtnText = 18;

// A colour: a system colour, which follows the desktop's scheme, or a plain
// red-green-blue one.
struct TColor {
    int SystemIndex = -1;  // one of the color* indexes above, -1 for a plain colour
    std::uint8_t Red = 0;
    std::uint8_t Green = 0;
    std::uint8_t Blue = 0;

    bool IsSystem() const { return SystemIndex >= 0; }
};

// Character sets of a font, as Windows numbers them.
inline constexpr int charsetAnsi = 0;
inline constexpr int charsetDefault = 1;
inline constexpr int charsetRussian = 204;

struct TFontDescription {
    std::string Name;
    int Height = 0;  // pixels; negative: the letters alone, positive: the whole cell
    TColor Color;
    int Charset = charsetDefault;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
};

struct TButtonDescription {
    std::string Name;
    std::string ClassName;
    std::string Caption;  // UTF-8
    int Left = 0;         // in the form's client area
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool ParentFont = true;  // false: Font below is the button's own
    TFontDescription Font;   // the form's font when ParentFont is true
    int TabOrder = 0;
    std::string OnClick;  // name of the handler, empty for none
};

enum class TBorderStyle { None, Single, Sizeable };

struct TFormDescription {
    std::string Name;
    std::string ClassName;
    std::string Caption;  // UTF-8
    int Left = 0;         // outer top-left corner on the screen
    int Top = 0;
    int Width = 0;  // outer size, frame and title bar included
    int Height = 0;
    TBorderStyle BorderStyle = TBorderStyle::Sizeable;
    bool SystemMenu = false;
    bool Minimize = false;
    bool Maximize = false;
    TColor Color;
    TFontDescription Font;
    std::vector<TButtonDescription> Buttons;  // in tab order
};

// Reads a form description. Raises drumo::Exception, naming the line, for
// text it cannot read, a setting or value it does not know, a setting given
// twice or a required one left out: a form is created exactly as described
// or not at all.
TFormDescription ReadFormDescription(std::string_view text);

// Checks that a description fits the form class that reads it: the class
// named `className`, a field for every control and a control for every
// field, a handler for every OnClick. Raises drumo::Exception naming the
// first mismatch.
void CheckFormClass(const TFormDescription& form, std::string_view className,
                    const std::vector<std::string_view>& fields,
                    const std::vector<std::string_view>& handlers);

// Reads the description `text` of the form class `className` and checks the
// class's fields and handlers (anything with a Name) against it: how every
// window layer reads a form before it creates anything.
template <class Field, class Handler>
TFormDescription ReadFormOfClass(std::string_view text, std::string_view className,
                                 std::initializer_list<Field> fields,
                                 std::initializer_list<Handler> handlers)
{
    TFormDescription description = ReadFormDescription(text);
    std::vector<std::string_view> fieldNames;
    for (const Field& field : fields)
        fieldNames.push_back(field.Name);
    std::vector<std::string_view> handlerNames;
    for (const Handler& handler : handlers)
        handlerNames.push_back(handler.Name);
    CheckFormClass(description, className, fieldNames, handlerNames);
    return description;
}

}  // namespace drumo
