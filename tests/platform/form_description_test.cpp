// The stored form description: the main window's description as the window
// layers receive it, what the reader makes of each kind of value, and the
// descriptions it refuses, with the line it names.
#include "platform/errors.h"
#include "platform/window/form_description.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace drumo {
namespace {

// Returns the bytes unchanged, as binary mode translates no line endings. A file that can't be
// opened gives an empty string rather than an error, so callers have to notice that themselves.
std::string ReadFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The settings of the main window and its button.
TEST(MainFormDescription, GivesEverySettingOfTheWindowAndItsButton)
{
    const std::string text = ReadFile(DRUMO_MAIN_FORM_DESCRIPTION);
    // Stops on an unreadable path, which would otherwise show up as a parse error.
    ASSERT_FALSE(text.empty());
    const TFormDescription form = ReadFormDescription(text);

    EXPECT_EQ(form.Name, "Form1");
    EXPECT_EQ(form.ClassName, "TForm1");
    EXPECT_EQ(form.Caption, "Drumo iTunesdb ver 1.1");
    EXPECT_EQ(form.Left, 469);
    EXPECT_EQ(form.Top, 344);
    EXPECT_EQ(form.Width, 289);
    EXPECT_EQ(form.Height, 96);
    EXPECT_EQ(form.BorderStyle, TBorderStyle::Sizeable);
    EXPECT_TRUE(form.SystemMenu);
    EXPECT_TRUE(form.Minimize);
    EXPECT_TRUE(form.Maximize);
    EXPECT_EQ(form.Color.SystemIndex, 2);  // COLOR_ACTIVECAPTION
    EXPECT_EQ(form.Font.Name, "MS Sans Serif");
    EXPECT_EQ(form.Font.Height, -11);
    EXPECT_EQ(form.Font.Color.SystemIndex, 8);  // COLOR_WINDOWTEXT
    EXPECT_EQ(form.Font.Charset, 1);            // DEFAULT_CHARSET
    // One expectation covers four flags: a single style set by mistake fails it.
    EXPECT_FALSE(form.Font.Bold || form.Font.Italic || form.Font.Underline ||
                 form.Font.StrikeOut);

    // Has to be an ASSERT, since the next line indexes the first button.
    ASSERT_EQ(form.Buttons.size(), 1u);
    const TButtonDescription& button = form.Buttons[0];
    EXPECT_EQ(button.Name, "Button1");
    EXPECT_EQ(button.ClassName, "TButton");
    // Spelled byte by byte, so that a Latin look-alike of a Cyrillic capital
    // shows up: С О З Д А Т Ь in UTF-8.
    EXPECT_EQ(button.Caption,
              "\xD0\xA1\xD0\x9E\xD0\x97\xD0\x94\xD0\x90\xD0\xA2\xD0\xAC iTunesDB");
    EXPECT_EQ(button.Left, 0);
    EXPECT_EQ(button.Top, 8);
    EXPECT_EQ(button.Width, 281);
    EXPECT_EQ(button.Height, 49);
    EXPECT_FALSE(button.ParentFont);
    EXPECT_EQ(button.Font.Name, "Comic Sans MS");
    EXPECT_EQ(button.Font.Height, -11);
    // The colour components below are checked for a colour given by value; the form's own colours
    // above are checked by system index instead.
    EXPECT_FALSE(button.Font.Color.IsSystem());
    EXPECT_EQ(button.Font.Color.Red, 255);
    EXPECT_EQ(button.Font.Color.Green, 0);
    EXPECT_EQ(button.Font.Color.Blue, 0);
    EXPECT_EQ(button.Font.Charset, 1);
    EXPECT_FALSE(button.Font.Bold || button.Font.Italic || button.Font.Underline ||
                 button.Font.StrikeOut);
    EXPECT_EQ(button.TabOrder, 0);
    EXPECT_EQ(button.OnClick, "Button1Click");
}

constexpr char kSmallForm[] = R"(# a comment line
F: TF {   # a comment after a brace
    Caption = "say \"hi\" \\ bye"
    Left = -5
    Top = 0
    Width = 10
    Height = 20
    BorderStyle = Single
    BorderIcons = []
    Color = clBtnFace
    Font.Name = "Tahoma"
    Font.Height = 13
    Font.Color = clNavy
    Font.Style = [Italic, Bold]
    Second: TButton {
        Caption = ""
        Left = 1
        Top = 2
        Width = 3
        Height = 4
        TabOrder = 1
    }
    First: TButton {
        Caption = "go"
        Left = 5
        Top = 6
        Width = 7
        Height = 8
        ParentFont = True
        TabOrder = 0
        OnClick = FirstClick
    }
})";

TEST(FormDescription, ReadsEachKindOfValue)
{
    const TFormDescription form = ReadFormDescription(kSmallForm);
    EXPECT_EQ(form.Caption, "say \"hi\" \\ bye");
    EXPECT_EQ(form.Left, -5);
    EXPECT_EQ(form.BorderStyle, TBorderStyle::Single);
    // An empty set turns all three icons off, which differs from leaving a default in place.
    EXPECT_FALSE(form.SystemMenu || form.Minimize || form.Maximize);
    EXPECT_EQ(form.Color.SystemIndex, 15);  // COLOR_BTNFACE
    EXPECT_EQ(form.Font.Height, 13);
    // clNavy is a fixed colour, red 0, green 0, blue 128, so it is checked by component and not by
    // system index.
    EXPECT_EQ(form.Font.Color.Blue, 128);
    // The text lists Italic before Bold; the order within a set doesn't matter.
    EXPECT_TRUE(form.Font.Bold);
    EXPECT_TRUE(form.Font.Italic);
    EXPECT_FALSE(form.Font.Underline);
    EXPECT_EQ(form.Font.Charset, 1);  // DEFAULT_CHARSET when none is given
}

// The text describes Second (TabOrder 1) before First (TabOrder 0), so finding First at index 0
// shows that the buttons are sorted and not kept in text order.
TEST(FormDescription, ButtonsComeInTabOrderAndTakeTheFormsFontByDefault)
{
    const TFormDescription form = ReadFormDescription(kSmallForm);
    ASSERT_EQ(form.Buttons.size(), 2u);
    EXPECT_EQ(form.Buttons[0].Name, "First");
    EXPECT_EQ(form.Buttons[0].OnClick, "FirstClick");
    EXPECT_EQ(form.Buttons[1].Name, "Second");
    EXPECT_EQ(form.Buttons[1].Caption, "");
    EXPECT_EQ(form.Buttons[1].OnClick, "");
    // First asks for the parent's font and Second says nothing about it. Both must end up with
    // ParentFont set and with the form's font values in their own Font.
    for (const TButtonDescription& button : form.Buttons) {
        EXPECT_TRUE(button.ParentFont);
        EXPECT_EQ(button.Font.Name, "Tahoma");
        EXPECT_EQ(button.Font.Height, 13);
        EXPECT_TRUE(button.Font.Bold);
    }
}

// A description the reader refuses, and what its message must name.
struct Refused {
    // Names the test, so it is unique and made of letters.
    const char* label;
    // Only its first occurrence is replaced: "Top = 0" hits the form's own setting.
    std::string replace;  // a line of kSmallForm ...
    // Empty means the setting is removed, which is how the rows for lacking settings work.
    std::string with;     // ... and what stands there instead
    std::string message;  // a part of the message
};

void PrintTo(const Refused& r, std::ostream* out)
{
    *out << r.label;
}

class RefusedDescriptions : public testing::TestWithParam<Refused> {};

// Each row makes one edit to a description that reads without error, so the error raised can be
// put down to that edit.
TEST_P(RefusedDescriptions, RaiseAnErrorNamingTheFault)
{
    const Refused& r = GetParam();
    std::string text = kSmallForm;
    const std::size_t at = text.find(r.replace);
    // Catches a row whose text no longer occurs in kSmallForm. Without this stop, replace would
    // throw std::out_of_range for the position npos.
    ASSERT_NE(at, std::string::npos) << r.replace;
    text.replace(at, r.replace.size(), r.with);
    try {
        ReadFormDescription(text);
        // Reached when the reader accepts the text. This records a failure and throws nothing, so
        // the handler below isn't entered.
        ADD_FAILURE() << "read without an error";
    } catch (const Exception& error) {
        // Compares a part of the message, so a row may leave out the line number or the wording
        // around the fault.
        EXPECT_NE(error.Message().find(r.message), std::string::npos) << error.Message();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, RefusedDescriptions,
    testing::Values(
        Refused{"UnknownSetting", "Top = 0", "Top = 0 Topp = 1", "line 5: F has no setting Topp"},
        Refused{"SettingTwice", "Top = 0", "Top = 0 Top = 1", "line 5: Top is given twice"},
        Refused{"RequiredMissing", "Width = 10", "", "F lacks Width"},
        Refused{"ButtonLacksCaption", "Caption = \"go\"", "", "First lacks Caption"},
        Refused{"NumberAsText", "Left = -5", "Left = \"-5\"", "line 4: Left takes a number"},
        Refused{"TextAsName", "Caption = \"go\"", "Caption = go", "Caption takes a text"},
        Refused{"NegativeSize", "Width = 10", "Width = -10", "line 6: Width is below 1"},
        Refused{"HugeNumber", "Left = -5", "Left = 99999999999", "line 4: number out of range"},
        Refused{"UnknownColour", "clBtnFace", "clBtnFice", "Color cannot be clBtnFice"},
        Refused{"UnknownBorder", "Single", "Thick", "BorderStyle cannot be Thick"},
        Refused{"UnknownIcon", "BorderIcons = []", "BorderIcons = [Help]",
                "BorderIcons cannot hold Help"},
        Refused{"IconTwice", "BorderIcons = []", "BorderIcons = [Minimize, Minimize]",
                "holds Minimize twice"},
        Refused{"UnknownStyle", "[Italic, Bold]", "[Wide]", "Font.Style cannot hold Wide"},
        Refused{"ZeroFontHeight", "Font.Height = 13", "Font.Height = 0", "a size in pixels"},
        Refused{"OwnFontWithParentFont", "ParentFont = True",
                "ParentFont = True Font.Name = \"X\"", "gives a font of its own"},
        Refused{"OwnFontIncomplete", "ParentFont = True",
                "ParentFont = False Font.Name = \"X\" Font.Height = 9", "First lacks Font.Color"},
        Refused{"ParentFontNotBoolean", "ParentFont = True", "ParentFont = Yes",
                "ParentFont cannot be Yes"},
        Refused{"OtherControlClass", "First: TButton", "First: TEdit", "TButton controls only"},
        Refused{"ControlInButton", "TabOrder = 1", "TabOrder = 1 X: TButton { }",
                "a button holds no controls"},
        Refused{"SameName", "First: TButton", "Second: TButton", "Second is described twice"},
        Refused{"SameTabOrder", "TabOrder = 1", "TabOrder = 0", "share TabOrder 0"},
        Refused{"OpenText", "\"Tahoma\"", "\"Tahoma", "line 11: text without its closing quote"},
        Refused{"UnknownEscape", "\\\\ bye", "\\n bye", "only \\\" and \\\\ are escapes"},
        Refused{"StrayCharacter", "Top = 0", "Top = 0;", "line 5: unexpected character ';'"},
        Refused{"MissingEquals", "Top = 0", "Top 0", "line 5: '=' expected"},
        Refused{"UnclosedSet", "[Italic, Bold]", "[Italic Bold]", "',' expected"},
        Refused{"NoValue", "Top = 0", "Top = }", "line 5: a value expected"},
        Refused{"SecondForm", "# a comment line", "G: TG { }",
                "text after the form's closing brace"}),
    [](const testing::TestParamInfo<Refused>& info) { return info.param.label; });

// A form class's fields and handlers against the main form's description.
struct FormClass {
    const char* label;
    const char* className;
    // Views of string literals in the table, which outlive the rows; a temporary string here would
    // leave them dangling.
    std::vector<std::string_view> fields;
    std::vector<std::string_view> handlers;
    const char* message;  // a part of the message; nullptr: the class fits
};

void PrintTo(const FormClass& c, std::ostream* out)
{
    *out << c.label;
}

class FormClasses : public testing::TestWithParam<FormClass> {};

// A row without a message must pass the check; any other must raise an Exception whose message
// contains the row's text.
TEST_P(FormClasses, FitTheDescriptionOrAreNamed)
{
    const FormClass& c = GetParam();
    // Stands outside the try block, so a description that can't be read fails the test instead of
    // being taken for the expected error. An empty text is refused by the reader, so an unreadable
    // path ends here too.
    const TFormDescription form = ReadFormDescription(ReadFile(DRUMO_MAIN_FORM_DESCRIPTION));
    if (c.message == nullptr) {
        EXPECT_NO_THROW(CheckFormClass(form, c.className, c.fields, c.handlers));
        return;
    }
    try {
        CheckFormClass(form, c.className, c.fields, c.handlers);
        ADD_FAILURE() << "no error";
    } catch (const Exception& error) {
        EXPECT_NE(error.Message().find(c.message), std::string::npos) << error.Message();
    }
}

// Fields must match in both directions: a button without a field is refused, and so is the field
// Button2 without a button. Handlers are checked one way: Button1Click has to be there, but the
// spare handler Other is accepted.
INSTANTIATE_TEST_SUITE_P(
    Table, FormClasses,
    testing::Values(
        FormClass{"Fits", "TForm1", {"Button1"}, {"Button1Click"}, nullptr},
        FormClass{"SpareHandler", "TForm1", {"Button1"}, {"Button1Click", "Other"}, nullptr},
        FormClass{"OtherClass", "TForm2", {"Button1"}, {"Button1Click"},
                  "The description of TForm2 is of class TForm1"},
        FormClass{"NoField", "TForm1", {}, {"Button1Click"}, "TForm1 has no field Button1"},
        FormClass{"NoHandler", "TForm1", {"Button1"}, {}, "TForm1 has no handler Button1Click"},
        FormClass{"FieldNotDescribed", "TForm1", {"Button1", "Button2"}, {"Button1Click"},
                  "TForm1.Button2 is not in its description"}),
    [](const testing::TestParamInfo<FormClass>& info) { return info.param.label; });

// A comment counts as nothing, so both texts hold no form and must raise an error rather than give
// a form of default values.
TEST(FormDescription, RefusesAnEmptyText)
{
    EXPECT_THROW(ReadFormDescription(""), Exception);
    EXPECT_THROW(ReadFormDescription("# only a comment\n"), Exception);
}

}  // namespace
}  // namespace drumo
