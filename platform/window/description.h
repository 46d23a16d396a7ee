// The stored description of a form and its controls: constant data that the
// form class's own file writes and every window layer reads to create the
// form. Fields and handlers are bound through member pointers, so a
// misspelt name does not compile.
#pragma once

#include "object.h"  // the layer's TObject, found on the layer's include folder

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace drumo {

class TButton;
class TForm;

// Event handler of a control: receives the control that raised the event.
using TNotifyEvent = std::function<void(TObject* Sender)>;

// Indexes of the system colours, as Windows numbers them.
inline constexpr int colorActiveCaption = 2;
inline constexpr int colorWindowText = 8;

// A colour: a system colour, which follows the desktop's scheme, or a plain
// red-green-blue one.
struct TColor {
    int SystemIndex = -1;  // a color* index above, -1 for a plain colour
    std::uint8_t Red = 0;
    std::uint8_t Green = 0;
    std::uint8_t Blue = 0;

    constexpr bool IsSystem() const { return SystemIndex >= 0; }
};

inline constexpr TColor clActiveCaption{colorActiveCaption, 0, 0, 0};
inline constexpr TColor clWindowText{colorWindowText, 0, 0, 0};
inline constexpr TColor clRed{-1, 255, 0, 0};

// A font of regular weight and no style in the system's default character
// set, the only kind the forms use.
struct TFontDescription {
    std::string_view Name;
    int Height = 0;  // pixels; negative: the letters alone, positive: the whole cell
    TColor Color;
};

// A control's field in its form, and an event handler of the form, reached
// from the form itself.
using TFieldOfForm = TButton*& (*)(TForm& form);
using THandlerOfForm = void (*)(TForm& form, TObject* Sender);

struct TButtonDescription {
    std::string_view Name;
    std::string_view Caption;  // UTF-8
    int Left = 0;              // in the form's client area
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool ParentFont = true;  // false: Font below is the button's own
    TFontDescription Font;   // unused when ParentFont is true
    int TabOrder = 0;
    TFieldOfForm Field = nullptr;      // receives the button
    THandlerOfForm OnClick = nullptr;  // nullptr for none
};

// Every form has the one frame the layers make: a title bar, a border the
// user can resize, the system menu, and the minimise and maximise buttons.
struct TFormDescription {
    std::string_view Name;
    std::string_view ClassName;
    std::string_view Caption;  // UTF-8
    int Left = 0;              // outer top-left corner on the screen
    int Top = 0;
    int Width = 0;  // outer size, frame and title bar included
    int Height = 0;
    TColor Color;
    TFontDescription Font;
    std::span<const TButtonDescription> Buttons;
};

// `form` seen as the form class that declares `Member`.
template <class Form, class Type>
Form& FormOf(TForm& form, Type Form::*)
{
    return static_cast<Form&>(form);
}

// A form class's TButton* member as a TFieldOfForm, and its handler (a
// member function that receives the sender) as a THandlerOfForm.
template <auto Member>
TButton*& FieldOf(TForm& form)
{
    return FormOf(form, Member).*Member;
}

template <auto Member>
void HandlerOf(TForm& form, TObject* Sender)
{
    (FormOf(form, Member).*Member)(Sender);
}

}  // namespace drumo
