/*
 * Turns the text of a form description into a TFormDescription and checks a finished one against a
 * form class. Parser pulls tokens from Scanner one at a time and builds a tree of Blocks; Settings
 * then looks up the values by key for typed readers and marks them as taken, so that a leftover
 * setting is an error. The form's font is read before the buttons, which may inherit it, and the
 * buttons end up sorted by TabOrder. The first error found leaves as an Exception, with no partial
 * result.
 */
#include "platform/window/form_description.h"

#include "platform/errors.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstddef>
#include <string>
#include <utility>

namespace drumo {

namespace {

// Being noreturn, it may stand at the end of a function that returns a value, as in Scanner::Next
// and Choose.
[[noreturn]] void Fail(int line, const std::string& what)
{
    throw Exception("Form description, line " + std::to_string(line) + ": " + what);
}

// --- The text as a tree of blocks and settings ------------------------------

struct Value {
    // The kind tells which member counts: `integer` for Integer, `text` for Text and Name, `names`
    // for Set. The others keep their defaults.
    enum class Kind { Integer, Text, Name, Set };
    Kind kind = Kind::Integer;
    long long integer = 0;
    std::string text;  // the text, or the name
    std::vector<std::string> names;
};

struct Setting {
    std::string key;
    Value value;
    int line = 0;
    // Set by Settings::Find; Settings::Finish reports a setting where it is still false.
    bool taken = false;
};

// One "name: Class { ... }" with its contents in the order of the text. `line` is where the name
// stands, and serves errors that have no setting to point to, such as a missing one.
struct Block {
    std::string name;
    std::string className;
    int line = 0;
    std::vector<Setting> settings;
    std::vector<Block> blocks;
};

struct Token {
    // End is the default, so a token returned unfilled already marks the end of the text.
    enum class Kind { End, Word, Integer, Text, Mark };
    Kind kind = Kind::End;
    std::string text;  // the word, the text or the mark
    long long integer = 0;
    int line = 0;
};

// Keeps only a view of the text, which must outlive the scanner.
class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}

    Token Next()
    {
        SkipBlanks();
        Token token;
        // Taken after the blanks, so that an error names the line on which the token itself
        // starts.
        token.line = line_;
        if (at_ >= text_.size())
            return token;
        const char c = text_[at_];
        // The cast matters: a byte above 127 may be a negative char, for which isalpha is
        // undefined.
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_')
            return Word(token);
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '-')
            return Integer(token);
        if (c == '"')
            return Text(token);
        if (std::string_view(":{}=[],").find(c) != std::string_view::npos) {
            ++at_;
            token.kind = Token::Kind::Mark;
            token.text = std::string(1, c);
            return token;
        }
        Fail(line_, std::string("unexpected character '") + c + "'");
    }

private:
    void SkipBlanks()
    {
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (c == '\n') {
                ++line_;
                ++at_;
            } else if (c == ' ' || c == '\t' || c == '\r') {
                ++at_;
            } else if (c == '#') {
                // Stops before the line break, which the outer loop then counts.
                while (at_ < text_.size() && text_[at_] != '\n')
                    ++at_;
            } else {
                break;
            }
        }
    }

    Token Word(Token& token)
    {
        token.kind = Token::Kind::Word;
        // A dot belongs to the word, so "Font.Height" is a single key and not a nested block.
        while (at_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[at_])) ||
                                      text_[at_] == '_' || text_[at_] == '.'))
            token.text += text_[at_++];
        return token;
    }

    Token Integer(Token& token)
    {
        token.kind = Token::Kind::Integer;
        const bool negative = text_[at_] == '-';
        if (negative)
            ++at_;
        if (at_ >= text_.size() || !std::isdigit(static_cast<unsigned char>(text_[at_])))
            Fail(line_, "a number needs digits");
        long long value = 0;
        while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) {
            value = value * 10 + (text_[at_++] - '0');
            // Checked after each digit, so `value` cannot overflow however long the number is.
            // 2147483648 is refused with a minus sign too, which makes -2147483647 the lowest
            // number accepted.
            if (value > INT_MAX)
                Fail(line_, "number out of range");
        }
        token.integer = negative ? -value : value;
        return token;
    }

    Token Text(Token& token)
    {
        token.kind = Token::Kind::Text;
        ++at_;  // the opening quote
        for (;;) {
            // A text ends on the line where it starts; a missing quote is thus reported there
            // instead of swallowing the lines that follow.
            if (at_ >= text_.size() || text_[at_] == '\n')
                Fail(token.line, "text without its closing quote");
            const char c = text_[at_++];
            if (c == '"')
                return token;
            if (c == '\\') {
                // A backslash must be followed by a quote or another backslash, and only that
                // second character is kept.
                if (at_ >= text_.size() || (text_[at_] != '"' && text_[at_] != '\\'))
                    Fail(line_, "only \\\" and \\\\ are escapes");
                token.text += text_[at_++];
            } else {
                token.text += c;
            }
        }
    }

    std::string_view text_;
    std::size_t at_ = 0;
    int line_ = 1;
};

// Reads with one token of lookahead: token_ is the next token not yet used, and the methods leave
// it just behind what they have read.
class Parser {
public:
    // Reads the first token at once, so the constructor itself can already throw.
    explicit Parser(std::string_view text) : scanner_(text) { Advance(); }

    Block ReadDocument()
    {
        // The name is consumed before ReadBlock is called, because inside a block only the mark
        // after a word tells a control from a setting.
        Block form = ReadBlock(Expect(Token::Kind::Word, "the form's name"));
        if (token_.kind != Token::Kind::End)
            Fail(token_.line, "text after the form's closing brace");
        return form;
    }

private:
    void Advance() { token_ = scanner_.Next(); }

    bool IsMark(char mark) const
    {
        // The kind is tested first: a mark has exactly one character, while the text of an End
        // token is empty.
        return token_.kind == Token::Kind::Mark && token_.text[0] == mark;
    }

    void ExpectMark(char mark)
    {
        if (!IsMark(mark))
            Fail(token_.line, std::string("'") + mark + "' expected");
        Advance();
    }

    Token Expect(Token::Kind kind, const char* what)
    {
        if (token_.kind != kind)
            Fail(token_.line, std::string(what) + " expected");
        // Copied before Advance overwrites token_.
        Token taken = token_;
        Advance();
        return taken;
    }

    // After the block's name: ": Class { ... }".
    Block ReadBlock(const Token& name)
    {
        Block block;
        block.name = name.text;
        block.line = name.line;
        ExpectMark(':');
        block.className = Expect(Token::Kind::Word, "a class name").text;
        ExpectMark('{');
        // At the end of the text the loop does not spin: Expect finds no word and fails.
        while (!IsMark('}')) {
            const Token key = Expect(Token::Kind::Word, "a setting or a control");
            // "Ok: TButton {" opens a nested block, whereas "Left = 10" is a setting. Blocks of
            // any class and depth are read here; ReadButton decides later what a form may hold.
            if (IsMark(':')) {
                block.blocks.push_back(ReadBlock(key));
                continue;
            }
            ExpectMark('=');
            // With repeated keys refused here, the first match in Settings::Find is the only one.
            for (const Setting& setting : block.settings)
                if (setting.key == key.text)
                    Fail(key.line, key.text + " is given twice");
            block.settings.push_back(Setting{key.text, ReadValue(), key.line});
        }
        Advance();
        return block;
    }

    Value ReadValue()
    {
        Value value;
        switch (token_.kind) {
        case Token::Kind::Integer:
            value.kind = Value::Kind::Integer;
            value.integer = token_.integer;
            break;
        case Token::Kind::Text:
            value.kind = Value::Kind::Text;
            value.text = token_.text;
            break;
        case Token::Kind::Word:
            value.kind = Value::Kind::Name;
            value.text = token_.text;
            break;
        default:
            if (!IsMark('['))
                Fail(token_.line, "a value expected");
            value.kind = Value::Kind::Set;
            Advance();
            while (!IsMark(']')) {
                // A comma is needed before each name but the first: "[]" is an empty set, while
                // "[Bold,]" fails because a name must follow the comma.
                if (!value.names.empty())
                    ExpectMark(',');
                value.names.push_back(Expect(Token::Kind::Word, "a name").text);
            }
            break;
        }
        // Steps over the last token of the value, which for a set is the closing bracket.
        Advance();
        return value;
    }

    Scanner scanner_;
    Token token_;
};

// --- From the tree to the settings --------------------------------------------

// The settings of one block, each taken once; Finish names the first one
// that no reader took.
class Settings {
public:
    // Works on the caller's block, which must outlive this object, and sets the taken marks there.
    explicit Settings(Block& block) : block_(block) {}

    // For optional settings: returns nullptr when the key is absent. Keys are compared exactly,
    // letter case included.
    Setting* Find(std::string_view key)
    {
        for (Setting& setting : block_.settings)
            if (setting.key == key) {
                setting.taken = true;
                return &setting;
            }
        return nullptr;
    }

    Setting& Require(std::string_view key)
    {
        Setting* setting = Find(key);
        if (setting == nullptr)
            Fail(block_.line, block_.name + " lacks " + std::string(key));
        return *setting;
    }

    // Call it after the last Find or Require; a setting not yet asked for would be reported as
    // unknown.
    void Finish() const
    {
        for (const Setting& setting : block_.settings)
            if (!setting.taken)
                Fail(setting.line, block_.name + " has no setting " + setting.key);
    }

    // Only looks and marks nothing as taken.
    bool Any(std::string_view prefix) const
    {
        return std::any_of(block_.settings.begin(), block_.settings.end(),
                           [&](const Setting& s) { return s.key.starts_with(prefix); });
    }

private:
    Block& block_;
};

const Value& OfKind(const Setting& setting, Value::Kind kind, const char* what)
{
    if (setting.value.kind != kind)
        Fail(setting.line, setting.key + " takes " + what);
    return setting.value;
}

int Integer(const Setting& setting, int least)
{
    // Only the lower bound is checked here. The scanner has already kept the number within the
    // range of int, so the cast below loses nothing.
    const long long value = OfKind(setting, Value::Kind::Integer, "a number").integer;
    if (value < least)
        Fail(setting.line, setting.key + " is below " + std::to_string(least));
    return static_cast<int>(value);
}

const std::string& Text(const Setting& setting)
{
    return OfKind(setting, Value::Kind::Text, "a text in double quotes").text;
}

const std::string& Name(const Setting& setting)
{
    return OfKind(setting, Value::Kind::Name, "a name").text;
}

template <class T>
struct Named {
    std::string_view name;
    T value;
};

template <class T, std::size_t N>
T Choose(const Setting& setting, const std::string& name, const Named<T> (&table)[N])
{
    // Names must match exactly, letter case included. A name outside the table ends in Fail, so
    // there is no fallback value.
    for (const Named<T>& entry : table)
        if (entry.name == name)
            return entry.value;
    Fail(setting.line, setting.key + " cannot be " + name);
}

TColor System(int index)
{
    TColor color;
    color.SystemIndex = index;
    return color;
}

TColor Plain(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    TColor color;
    color.Red = red;
    color.Green = green;
    color.Blue = blue;
    return color;
}

// The colours come from ordinary function calls, so the table may be filled only during static
// initialisation; static initialisers in other files must not depend on it.
const Named<TColor> kColors[] = {
    {"clActiveCaption", System(colorActiveCaption)},
    {"clWindow", System(colorWindow)},
    {"clWindowText", System(colorWindowText)},
    {"clBtnFace", System(colorBtnFace)},
    {"clGrayText", System(colorGrayText)},
    {"clBtnText", System(colorBtnText)},
    {"clBlack", Plain(0, 0, 0)},
    {"clMaroon", Plain(128, 0, 0)},
    {"clGreen", Plain(0, 128, 0)},
    {"clNavy", Plain(0, 0, 128)},
    {"clGray", Plain(128, 128, 128)},
    {"clRed", Plain(255, 0, 0)},
    {"clLime", Plain(0, 255, 0)},
    {"clBlue", Plain(0, 0, 255)},
    {"clWhite", Plain(255, 255, 255)},
};

const Named<int> kCharsets[] = {
    {"ANSI_CHARSET", charsetAnsi},
    {"DEFAULT_CHARSET", charsetDefault},
    {"RUSSIAN_CHARSET", charsetRussian},
};

const Named<bool> kBooleans[] = {
    {"True", true},
    {"False", false},
};

const Named<TBorderStyle> kBorderStyles[] = {
    {"None", TBorderStyle::None},
    {"Single", TBorderStyle::Single},
    {"Sizeable", TBorderStyle::Sizeable},
};

TColor ReadColor(const Setting& setting)
{
    return Choose(setting, Name(setting), kColors);
}

// Each name of a set, which must be one of `known`, at most once.
template <class Apply>
void ReadSet(const Setting& setting, std::initializer_list<std::string_view> known, Apply apply)
{
    const Value& value = OfKind(setting, Value::Kind::Set, "a set in square brackets");
    for (std::size_t i = 0; i < value.names.size(); ++i) {
        const std::string& name = value.names[i];
        if (std::find(known.begin(), known.end(), name) == known.end())
            Fail(setting.line, setting.key + " cannot hold " + name);
        // Searches only the names before this one: in [Bold, Italic, Bold] the third finds the
        // first and fails. By then `apply` has already run for the earlier names.
        if (std::find(value.names.begin(), value.names.begin() + i, name) !=
            value.names.begin() + i)
            Fail(setting.line, setting.key + " holds " + name + " twice");
        apply(name);
    }
}

// Serves the form and a button with a font of its own alike: name, height and colour are required,
// while an absent charset or style leaves the defaults of TFontDescription.
TFontDescription ReadFont(Settings& settings)
{
    TFontDescription font;
    font.Name = Text(settings.Require("Font.Name"));
    if (font.Name.empty())
        Fail(settings.Require("Font.Name").line, "Font.Name is empty");
    const Setting& height = settings.Require("Font.Height");
    // Heights run from -1000 to 1000 without 0: -11 passes, -1001 fails in Integer, and 0 or 1001
    // fails in the check below.
    font.Height = Integer(height, -1000);
    if (font.Height == 0 || font.Height > 1000)
        Fail(height.line, "Font.Height must be a size in pixels");
    font.Color = ReadColor(settings.Require("Font.Color"));
    if (const Setting* charset = settings.Find("Font.Charset"))
        font.Charset = Choose(*charset, Name(*charset), kCharsets);
    // The chain picks the flag to set. Its last branch can only mean StrikeOut, since ReadSet lets
    // through no other name than the four listed.
    if (const Setting* style = settings.Find("Font.Style"))
        ReadSet(*style, {"Bold", "Italic", "Underline", "StrikeOut"}, [&](const std::string& n) {
            (n == "Bold" ? font.Bold
             : n == "Italic" ? font.Italic
             : n == "Underline" ? font.Underline
                                : font.StrikeOut) = true;
        });
    return font;
}

TButtonDescription ReadButton(Block& block, const TFontDescription& formFont)
{
    if (block.className != "TButton")
        Fail(block.line, block.name + " is of class " + block.className +
                             "; a form holds TButton controls only");
    if (!block.blocks.empty())
        Fail(block.blocks.front().line, "a button holds no controls");
    Settings settings(block);
    TButtonDescription button;
    button.Name = block.name;
    button.ClassName = block.className;
    button.Caption = Text(settings.Require("Caption"));
    // INT_MIN as the bound allows any position, negative ones included; the sizes below must be at
    // least 0.
    button.Left = Integer(settings.Require("Left"), INT_MIN);
    button.Top = Integer(settings.Require("Top"), INT_MIN);
    button.Width = Integer(settings.Require("Width"), 0);
    button.Height = Integer(settings.Require("Height"), 0);
    if (const Setting* parentFont = settings.Find("ParentFont"))
        button.ParentFont = Choose(*parentFont, Name(*parentFont), kBooleans);
    if (button.ParentFont) {
        // Finish would refuse these settings as well, but only as unknown ones; checking here lets
        // the message name the conflict with ParentFont.
        if (settings.Any("Font."))
            Fail(block.line, block.name + " takes the form's font (ParentFont = True) and "
                                          "gives a font of its own");
        // The form's font is stored in the button too, so button.Font is filled in either case.
        button.Font = formFont;
    } else {
        button.Font = ReadFont(settings);
    }
    button.TabOrder = Integer(settings.Require("TabOrder"), 0);
    // Without this setting OnClick stays empty, which CheckFormClass takes as no handler.
    if (const Setting* onClick = settings.Find("OnClick"))
        button.OnClick = Name(*onClick);
    settings.Finish();
    return button;
}

}  // namespace

TFormDescription ReadFormDescription(std::string_view text)
{
    // The tree holds its own copies of the names and texts, so the temporary parser can go.
    Block block = Parser(text).ReadDocument();
    Settings settings(block);
    TFormDescription form;
    form.Name = block.name;
    form.ClassName = block.className;
    form.Caption = Text(settings.Require("Caption"));
    form.Left = Integer(settings.Require("Left"), INT_MIN);
    form.Top = Integer(settings.Require("Top"), INT_MIN);
    form.Width = Integer(settings.Require("Width"), 1);
    form.Height = Integer(settings.Require("Height"), 1);
    const Setting& border = settings.Require("BorderStyle");
    form.BorderStyle = Choose(border, Name(border), kBorderStyles);
    // The setting is required, but its set may be empty; the three flags then keep their defaults.
    ReadSet(settings.Require("BorderIcons"), {"SystemMenu", "Minimize", "Maximize"},
            [&](const std::string& n) {
                (n == "SystemMenu" ? form.SystemMenu
                 : n == "Minimize" ? form.Minimize
                                   : form.Maximize) = true;
            });
    form.Color = ReadColor(settings.Require("Color"));
    form.Font = ReadFont(settings);
    // Comes before the controls are read, so an unknown setting of the form is reported ahead of
    // any fault in a button.
    settings.Finish();

    for (Block& control : block.blocks) {
        // Names must be unique because CheckFormClass matches buttons to the fields of the class
        // by name.
        for (const TButtonDescription& before : form.Buttons) {
            if (before.Name == control.name)
                Fail(control.line, control.name + " is described twice");
        }
        form.Buttons.push_back(ReadButton(control, form.Font));
    }
    // Stable, so that of two buttons with the same TabOrder the one described first is also named
    // first in the error below.
    std::stable_sort(form.Buttons.begin(), form.Buttons.end(),
                     [](const TButtonDescription& a, const TButtonDescription& b) {
                         return a.TabOrder < b.TabOrder;
                     });
    // After sorting, equal orders are neighbours, so comparing each with the one before is enough:
    // 2, 0, 2 becomes 0, 2, 2 and fails at the last. Gaps such as 0, 5, 9 are accepted.
    for (std::size_t i = 1; i < form.Buttons.size(); ++i)
        if (form.Buttons[i].TabOrder == form.Buttons[i - 1].TabOrder)
            throw Exception("Form description: " + form.Buttons[i - 1].Name + " and " +
                            form.Buttons[i].Name + " share TabOrder " +
                            std::to_string(form.Buttons[i].TabOrder));
    return form;
}

// Compares the description with the names that the class declares and throws at the first
// mismatch. Fields must agree in both directions; a handler that no button uses is accepted.
void CheckFormClass(const TFormDescription& form, std::string_view className,
                    const std::vector<std::string_view>& fields,
                    const std::vector<std::string_view>& handlers)
{
    const std::string name(className);
    if (form.ClassName != className)
        throw Exception("The description of " + name + " is of class " + form.ClassName);
    auto named = [](const std::vector<std::string_view>& names, std::string_view wanted) {
        return std::find(names.begin(), names.end(), wanted) != names.end();
    };
    for (const TButtonDescription& control : form.Buttons) {
        if (!named(fields, control.Name))
            throw Exception(name + " has no field " + control.Name);
        if (!control.OnClick.empty() && !named(handlers, control.OnClick))
            throw Exception(name + " has no handler " + control.OnClick);
    }
    // The reverse check: it catches a field of the class for which no button is described.
    for (std::string_view field : fields) {
        const bool described = std::any_of(form.Buttons.begin(), form.Buttons.end(),
                                           [&](const TButtonDescription& b) { return b.Name == field; });
        if (!described)
            throw Exception(name + "." + std::string(field) + " is not in its description");
    }
}

}  // namespace drumo
