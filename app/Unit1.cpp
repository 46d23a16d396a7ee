#include "app/Unit1.h"

#include "output/press.h"

using namespace drumo;

TForm1* Form1 = nullptr;

namespace {

// Form1, the main window, and its one button: every setting of the window,
// as both window layers create it. A form's Left and Top place its outer
// top-left corner on the screen, a control's its place in the client area;
// a form's Width and Height are its outer size, frame and title bar
// included; Font.Height is in pixels, negative for the letters alone. Its
// frame is the one every form has (resizable, with the system menu, minimise
// and maximise).
constexpr TButtonDescription Form1Controls[] = {{
    .Name = "Button1",
    .Caption = "СОЗДАТЬ iTunesDB",
    .Left = 0,
    .Top = 8,
    .Width = 281,
    .Height = 49,
    .ParentFont = false,
    .Font = {.Name = "Comic Sans MS", .Height = -11, .Color = clRed},
    .TabOrder = 0,
    .Field = FieldOf<&TForm1::Button1>,
    .OnClick = HandlerOf<&TForm1::Button1Click>,
}};

constexpr TFormDescription Form1Description = {
    .Name = "Form1",
    .ClassName = "TForm1",
    .Caption = "Drumo iTunesdb ver 1.1",
    .Left = 469,
    .Top = 344,
    .Width = 289,
    .Height = 96,
    .Color = clActiveCaption,
    .Font = {.Name = "MS Sans Serif", .Height = -11, .Color = clWindowText},
    .Buttons = Form1Controls,
};

}  // namespace

TForm1::TForm1()
{
    ReadForm(Form1Description);
}

void TForm1::Button1Click(TObject* /*Sender*/)
{
    CreateDatabase(StartPressOptions);
}
