// The window: the main form as its stored description gives it, clicks that
// press in a real temporary card folder, and the error box. (The program's
// command line and start folder: start_folder_test.cpp.)
#include "app/Unit1.h"
#include "app/explain.h"
#include "platform/errors.h"
#include "platform/window/window.h"
#include "tests/app/window_support.h"
#include "tests/support/fault_calls.h"

#include <QAbstractButton>
#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>
#include <QRawFont>
#include <QRect>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <QWindow>

#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

using namespace drumo::test;

namespace {

drumo::TApplication* testApplication = nullptr;

// The button's caption spelled by code point, so that a Latin look-alike
// (C, O, A, T) in place of a Cyrillic capital shows up.
const QString kButtonCaption =
    QString::fromUtf16(u"\u0421\u041E\u0417\u0414\u0410\u0422\u042C iTunesDB");

// A temporary card folder that is the current folder while it lives.
class CardFolder {
public:
    CardFolder() : previous_(QDir::currentPath()) { QDir::setCurrent(dir_.path()); }
    ~CardFolder() { QDir::setCurrent(previous_); }

    bool IsValid() const { return dir_.isValid(); }
    static bool MakeFolders(const QString& path) { return path.isEmpty() || QDir().mkpath(path); }
    static bool Touch(const QString& name)
    {
        QFile file(name);
        return file.open(QIODevice::WriteOnly);
    }
    static bool DatabaseExists() { return QFile::exists(kDatabase); }
    static QByteArray Database()
    {
        QFile file(kDatabase);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QTemporaryDir dir_;
    QString previous_;
};

// What a press records: the box it brought up, if any, and how many
// presses ran (the checks of the database's name, one per press), while `action` runs
// with `whileShown` done while a box is up (WatchForBox).
struct PressSeen {
    BoxSeen box;
    int presses = 0;
};

PressSeen CountPresses(const std::function<void()>& action,
                       const std::function<void()>& whileShown = {})
{
    const drumo::test::FaultGuard recording;
    PressSeen seen;
    seen.box = WatchForBox(action, whileShown);
    seen.presses = drumo::test::Calls().checks;
    return seen;
}

}  // namespace

class WindowTest : public QObject {
    Q_OBJECT

private slots:
    void formAsDescribed();
    void fontsResolved_data();
    void fontsResolved();
    void captionHasGlyphs();
    void resizeLeavesButton_data();
    void resizeLeavesButton();
    void clickWritesDatabase_data();
    void clickWritesDatabase();
    void keysPressFocusedButton_data();
    void keysPressFocusedButton();
    void failedPressShowsBoxThenRecovers_data();
    void failedPressShowsBoxThenRecovers();
    void escapingErrorShownInBox_data();
    void escapingErrorShownInBox();
    void closingMainFormEndsRunWithZero();
    void controlsComeInTabOrderWithTheirHandlers();
};

void WindowTest::formAsDescribed()
{
    const auto form = ShowForm();
    QVERIFY(form);

    QCOMPARE(form->windowTitle(), QStringLiteral("Drumo iTunesdb ver 1.1"));
    QCOMPARE(form->objectName(), QStringLiteral("Form1"));

    // The outer frame sits at 469, 344 and measures 289 by 96; the client
    // area is what the frame leaves.
    QCOMPARE(form->frameGeometry(), QRect(469, 344, 289, 96));
    const QMargins frame = form->windowHandle()->frameMargins();
    QCOMPARE(form->geometry(), QRect(469, 344, 289, 96).marginsRemoved(frame));

    // Client area in the active title bar colour, taken as the palette's
    // active highlight; checked on the painted pixels, beside the button.
    const QColor caption = QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight);
    QVERIFY(caption != QGuiApplication::palette().color(QPalette::Active, QPalette::Window));
    const QImage client = form->grab().toImage();
    QCOMPARE(client.pixelColor(client.width() - 1, client.height() - 1), caption);
    QCOMPARE(client.pixelColor(client.width() - 1, 0), caption);

    // The form's font: 8 points, plain, window text colour; its family is
    // checked by fontsResolved.
    QCOMPARE(form->font().pointSize(), 8);
    QVERIFY(!form->font().bold() && !form->font().italic() && !form->font().underline());
    QCOMPARE(form->palette().color(QPalette::WindowText),
             QGuiApplication::palette().color(QPalette::WindowText));

    // The one control.
    const QList<QAbstractButton*> buttons = form->findChildren<QAbstractButton*>();
    QCOMPARE(buttons.size(), 1);
    drumo::TButton* button = form->Button1;
    QCOMPARE(buttons.front(), button);
    QCOMPARE(button->objectName(), QStringLiteral("Button1"));
    QCOMPARE(button->text(), kButtonCaption);
    QCOMPARE(button->geometry(), QRect(0, 8, 281, 49));
    QVERIFY(button->focusPolicy() & Qt::TabFocus);

    // Its own font, not the form's (fontsResolved checks the family):
    // 8 points, plain, red.
    QVERIFY(button->testAttribute(Qt::WA_SetFont));
    QCOMPARE(button->font().pointSize(), 8);
    QVERIFY(!button->font().bold() && !button->font().italic() && !button->font().underline());
    QCOMPARE(button->palette().color(QPalette::Active, QPalette::ButtonText), QColor(Qt::red));
    QCOMPARE(button->palette().color(QPalette::Inactive, QPalette::ButtonText), QColor(Qt::red));
    const QImage face = button->grab().toImage();
    int redPixels = 0;
    for (int y = 0; y < face.height(); ++y)
        for (int x = 0; x < face.width(); ++x) {
            const QColor c = face.pixelColor(x, y);
            if (c.red() > 150 && c.green() < 100 && c.blue() < 100)
                ++redPixels;
        }
    QVERIFY2(redPixels > 20, "the caption is not drawn in red");

    // The application icon from MAINICON, on the window, in the sizes
    // window systems draw it at and no larger.
    QVERIFY(!form->windowIcon().isNull());
    const QIcon icon = QApplication::windowIcon();
    const QList<QSize> iconSizes = icon.availableSizes();
    QCOMPARE(iconSizes, (QList<QSize>{{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}}));
    // Each picture is the installed PNG of its size, pixel for pixel.
    for (const QSize& size : iconSizes) {
        const QString png =
            QStringLiteral(DRUMO_ICON_DIR "/%1x%1/drumo-itunesdb.png").arg(size.width());
        const QImage expected(png);
        QVERIFY2(!expected.isNull(), qPrintable(png));
        QCOMPARE(icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 expected.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
}

namespace {

// A family name as the font database reports it, without the foundry it
// adds to tell families of one name apart ("Z003 [urw]").
QString FamilyOnly(const QString& family)
{
    return family.left(family.indexOf(QLatin1String(" [")));
}

bool FamilyInstalled(const QString& family)
{
    for (const QString& each : QFontDatabase::families()) {
        if (FamilyOnly(each).compare(family, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

}  // namespace

// The family each font is really drawn with (QFontInfo): an installed
// family as asked; a missing one as the desktop's general font, a plain
// sans-serif with Cyrillic letters, never what fontconfig offers for the
// missing name (for "Comic Sans MS" a calligraphic italic where the URW
// fonts are installed).
void WindowTest::fontsResolved_data()
{
    // "Form1", "Button1", or "described": a font of the family described anew.
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("family");  // the family it is given

    // clang-format off
    QTest::newRow("the form, from its description") << "Form1" << "MS Sans Serif";
    QTest::newRow("the button, from its description") << "Button1" << "Comic Sans MS";
    QTest::newRow("installed sans-serif") << "described" << "DejaVu Sans";
    QTest::newRow("installed cursive") << "described" << "Z003";
    QTest::newRow("missing family") << "described" << "No Such Family 7f3a";
    // clang-format on
}

void WindowTest::fontsResolved()
{
    QFETCH(QString, control);
    QFETCH(QString, family);

    TForm1 form;
    QFont font = form.font();
    if (control == QLatin1String("Button1")) {
        font = form.Button1->font();
    } else if (control != QLatin1String("Form1")) {
        if (!FamilyInstalled(family) && family == QLatin1String("Z003"))
            QSKIP("the URW fonts are not installed here");
        // Described as the forms describe theirs, 8 points.
        const QByteArray name = family.toUtf8();
        font = drumo::FontOf({.Name = {name.constData(), static_cast<std::size_t>(name.size())},
                              .Height = -11,
                              .Color = drumo::clWindowText});
    }

    const QFontInfo drawn(font);
    QCOMPARE(drawn.pointSize(), 8);
    if (FamilyInstalled(family)) {
        QCOMPARE(FamilyOnly(drawn.family()), family);
        return;
    }
    const QString desktop =
        FamilyOnly(QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family());
    QCOMPARE(FamilyOnly(drawn.family()), desktop);
    QVERIFY(FamilyInstalled(desktop));
    QVERIFY(QFontDatabase::writingSystems(drawn.family()).contains(QFontDatabase::Cyrillic));
    QVERIFY(!drawn.italic());
}

// Every character of the caption has a glyph in the fonts it is drawn
// with: a font without Cyrillic must fall back to one that has it.
void WindowTest::captionHasGlyphs()
{
    TForm1 form;
    QTextLayout layout(form.Button1->text(), form.Button1->font());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    int glyphs = 0;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        for (const quint32 index : run.glyphIndexes()) {
            QVERIFY2(index != 0, qPrintable("no glyph in " + run.rawFont().familyName()));
            ++glyphs;
        }
    }
    QCOMPARE(glyphs, static_cast<int>(kButtonCaption.size()));
}

void WindowTest::resizeLeavesButton_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("maximise");
    QTest::newRow("wider and taller") << QSize(640, 480) << false;
    QTest::newRow("narrower than the button") << QSize(120, 40) << false;
    QTest::newRow("maximised") << QSize() << true;
}

void WindowTest::resizeLeavesButton()
{
    QFETCH(QSize, size);
    QFETCH(bool, maximise);
    const auto form = ShowForm();
    QVERIFY(form);
    if (maximise)
        form->showMaximized();
    else
        form->resize(size);
    QTRY_VERIFY(maximise ? form->isMaximized() : form->size() == size);
    QCOMPARE(form->Button1->geometry(), QRect(0, 8, 281, 49));
}

void WindowTest::clickWritesDatabase_data()
{
    QTest::addColumn<QStringList>("music");
    QTest::addColumn<QByteArray>("oldDatabase");
    QTest::addColumn<int>("length");

    // The database for the one file song.mp3 is 3862 bytes long.
    QTest::newRow("one song") << QStringList{"song.mp3"} << QByteArray() << 3862;
    QTest::newRow("one song over a longer file")
        << QStringList{"song.mp3"} << QByteArray(5000, 'x') << 3862;
    QTest::newRow("no music") << QStringList{} << QByteArray() << 0;
    QTest::newRow("no music over an old file") << QStringList{} << QByteArray(700, 'x') << 0;
}

void WindowTest::clickWritesDatabase()
{
    QFETCH(QStringList, music);
    QFETCH(QByteArray, oldDatabase);
    QFETCH(int, length);

    CardFolder card;
    QVERIFY(card.IsValid());
    QVERIFY(CardFolder::MakeFolders(kDatabaseFolder));
    for (const QString& name : music)
        QVERIFY(CardFolder::Touch(name));
    if (!oldDatabase.isEmpty()) {
        QFile old(kDatabase);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(oldDatabase);
    }
    const auto form = ShowForm();
    QVERIFY(form);

    const PressSeen press = CountPresses([&] { ClickButton1(*form); });
    QVERIFY2(!press.box.shown, qPrintable("a box after a good press: " + press.box.text));
    QCOMPARE(press.presses, 1);  // one press per click
    QVERIFY(CardFolder::DatabaseExists());
    const QByteArray database = CardFolder::Database();
    QCOMPARE(database.size(), length);
    if (length > 0) {
        // The first 33 bytes of the database header.
        const QByteArray header =
            QByteArray::fromHex("6462686d 00000068 00000f16 00000001 0000000d 00000003"
                                "4472756d6f203a29 02");
        QCOMPARE(database.left(33), header);
    }
}

void WindowTest::keysPressFocusedButton_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("presses");

    QTest::newRow("Space") << int(Qt::Key_Space) << Qt::KeyboardModifiers() << 1;
    QTest::newRow("Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers() << 1;
    QTest::newRow("Enter on the keypad")
        << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << 1;
    QTest::newRow("Ctrl+Return") << int(Qt::Key_Return)
                                 << Qt::KeyboardModifiers(Qt::ControlModifier) << 0;
    QTest::newRow("a letter") << int(Qt::Key_A) << Qt::KeyboardModifiers() << 0;
}

// Button1 (TabOrder 0) has the focus in the shown window; Space, Return and
// Enter press it, once per key press.
void WindowTest::keysPressFocusedButton()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, presses);

    CardFolder card;
    QVERIFY(card.IsValid());
    QVERIFY(CardFolder::MakeFolders(kDatabaseFolder));
    QVERIFY(CardFolder::Touch("song.mp3"));
    const auto form = ShowForm();
    QVERIFY(form);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form->Button1));

    const PressSeen press = CountPresses([&] {
        QTest::keyClick(form->Button1, Qt::Key(key), modifiers);
        QTest::qWait(50);  // Space clicks on its release, after the key's events
    });
    QVERIFY2(!press.box.shown, qPrintable(press.box.text));
    QCOMPARE(press.presses, presses);
    QCOMPARE(CardFolder::DatabaseExists(), presses > 0);
}

void WindowTest::failedPressShowsBoxThenRecovers_data()
{
    QTest::addColumn<QString>("folders");    // made before the first click
    QTest::addColumn<QString>("text");       // the box's first line
    QTest::addColumn<QString>("explained");  // in what the box says under it
    QTest::newRow("iTunes_Control missing") << QStringLiteral("iTunes") << "Invalid filename."
                                            << "The folder \"iTunes_Control\" is missing in \"";
    QTest::newRow("no iTunes folder") << QString() << "Invalid filename."
                                      << "The folder \"iTunes\" is missing in \"";
    QTest::newRow("inner iTunes missing")
        << QStringLiteral("iTunes/iTunes_Control") << "Invalid filename."
        << "The folder \"iTunes\" is missing in \"";
    QTest::newRow("database path is a folder")
        << QString(kDatabase) << "File access denied."
        << "iTunesdb\" is a folder, where the database must be a file.";
}

void WindowTest::failedPressShowsBoxThenRecovers()
{
    QFETCH(QString, folders);
    QFETCH(QString, text);
    QFETCH(QString, explained);

    CardFolder card;
    QVERIFY(card.IsValid());
    QVERIFY(CardFolder::Touch("song.mp3"));
    QVERIFY(CardFolder::MakeFolders(folders));
    const auto form = ShowForm();
    QVERIFY(form);

    // While the box is up the window takes no click: a click on Button1,
    // made as the window system delivers it, starts no second press.
    const PressSeen press =
        CountPresses([&] { ClickButton1(*form); },
                     [&] {
                         QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {},
                                           form->Button1->geometry().center());
                     });
    QCOMPARE(press.presses, 1);
    ExpectExplainedErrorBox(press.box, text, explained);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(press.box.modality, Qt::ApplicationModal);
    QCOMPARE(press.box.owner, form.get());

    // After OK the window is back and usable, and nothing was written.
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QVERIFY(form->isVisible() && form->isEnabled());
    QTRY_VERIFY(form->isActiveWindow());
    QCOMPARE(QFileInfo(kDatabase).isFile(), false);

    // With the folders in place the next click presses afresh.
    QDir().rmdir(kDatabase);
    QVERIFY(CardFolder::MakeFolders(kDatabaseFolder));
    const BoxSeen again = WatchForBox([&] { ClickButton1(*form); });
    QVERIFY2(!again.shown, qPrintable(again.text));
    QCOMPARE(CardFolder::Database().size(), 3862);
}

namespace {

enum class Thrown { Exception, InOutError, StdException, Other };

}  // namespace

Q_DECLARE_METATYPE(Thrown)

void WindowTest::escapingErrorShownInBox_data()
{
    QTest::addColumn<Thrown>("thrown");
    QTest::addColumn<QByteArray>("message");  // 8-bit, as the error carries it
    QTest::addColumn<QString>("text");        // what the box shows

    // The "." rule: appended after a last byte that sorts after ".".
    QTest::newRow("ends in a letter")
        << Thrown::Exception << QByteArray("Invalid filename") << "Invalid filename.";
    // The writer's error, explained under its message.
    QTest::newRow("ends in a digit")
        << Thrown::InOutError << QByteArray("19")
        << "I/O error 19.\n\nThe card is write-protected (or mounted read-only): slide the lock "
           "switch on the side of the SD adapter away from \"Lock\", put the card back and "
           "press again.";
    QTest::newRow("ends in a dot") << Thrown::Exception << QByteArray("Disk full.") << "Disk full.";
    QTest::newRow("ends before the dot")
        << Thrown::Exception << QByteArray("Disk full!") << "Disk full!";
    QTest::newRow("empty") << Thrown::Exception << QByteArray() << QString();
    QTest::newRow("ends in a byte above 127")
        << Thrown::Exception << QByteArray("\xD0\x9E\xD1\x88\xD0\xB8\xD0\xB1\xD0\xBA\xD0\xB0")
        << QString::fromUtf16(u"\u041E\u0448\u0438\u0431\u043A\u0430.");
    // Errors other than the layer's own.
    QTest::newRow("standard exception")
        << Thrown::StdException << QByteArray("bad things") << "bad things.";
    QTest::newRow("not an exception")
        << Thrown::Other << QByteArray() << "An unknown error occurred.";
}

void WindowTest::escapingErrorShownInBox()
{
    QFETCH(Thrown, thrown);
    QFETCH(QByteArray, message);
    QFETCH(QString, text);

    const auto form = ShowForm();
    QVERIFY(form);
    int calls = 0;
    QObject* sender = nullptr;
    form->Button1->OnClick = [&](QObject* Sender) {
        ++calls;
        sender = Sender;
        switch (thrown) {
        case Thrown::Exception: throw drumo::Exception(message.toStdString());
        case Thrown::InOutError: throw drumo::EInOutError(message.toInt());
        case Thrown::StdException: throw std::runtime_error(message.toStdString());
        case Thrown::Other: throw 42;
        }
    };

    for (int click = 1; click <= 2; ++click) {
        ExpectErrorBox(WatchForBox([&] { ClickButton1(*form); }), text);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(calls, click);
    }
    QCOMPARE(sender, static_cast<QObject*>(form->Button1));
}

void WindowTest::closingMainFormEndsRunWithZero()
{
    TForm1* created = nullptr;
    testApplication->CreateForm(created);
    QVERIFY(created != nullptr);
    QCOMPARE(testApplication->MainForm(), created);
    bool shownByRun = false;
    QTimer::singleShot(0, created, [&] {
        shownByRun = created->isVisible();
        created->close();
    });
    QCOMPARE(testApplication->Run(), 0);
    QVERIFY(shownByRun);
}

namespace {

// A form of two buttons whose description lists them against their tab
// order: the controls are made in tab order, each field receives its own
// button, each handler hears its own.
class TTwoButtons : public drumo::TForm {
public:
    TTwoButtons();

    drumo::TButton* Second = nullptr;
    drumo::TButton* First = nullptr;
    std::vector<std::pair<QString, QObject*>> heard;

    void SecondClick(drumo::TObject* Sender) { heard.emplace_back("SecondClick", Sender); }
    void FirstClick(drumo::TObject* Sender) { heard.emplace_back("FirstClick", Sender); }
};

// clang-format off
constexpr drumo::TButtonDescription kTwoButtons[] = {
    {.Name = "Second", .Caption = "2", .Left = 0, .Top = 40, .Width = 80, .Height = 30,
     .ParentFont = true, .Font = {}, .TabOrder = 1,
     .Field = drumo::FieldOf<&TTwoButtons::Second>,
     .OnClick = drumo::HandlerOf<&TTwoButtons::SecondClick>},
    {.Name = "First", .Caption = "1", .Left = 0, .Top = 0, .Width = 80, .Height = 30,
     .ParentFont = true, .Font = {}, .TabOrder = 0,
     .Field = drumo::FieldOf<&TTwoButtons::First>,
     .OnClick = drumo::HandlerOf<&TTwoButtons::FirstClick>},
};

constexpr drumo::TFormDescription kTwoButtonsForm = {
    .Name = "TwoButtons", .ClassName = "TTwoButtons", .Caption = "Two buttons",
    .Left = 100, .Top = 100, .Width = 200, .Height = 120,
    .Color = drumo::clActiveCaption,
    .Font = {.Name = "DejaVu Sans", .Height = -11, .Color = drumo::clWindowText},
    .Buttons = kTwoButtons,
};
// clang-format on

TTwoButtons::TTwoButtons()
{
    ReadForm(kTwoButtonsForm);
}

}  // namespace

void WindowTest::controlsComeInTabOrderWithTheirHandlers()
{
    TTwoButtons form;
    QVERIFY(form.First != nullptr && form.Second != nullptr);
    QCOMPARE(form.First->objectName(), QStringLiteral("First"));
    QCOMPARE(form.Second->objectName(), QStringLiteral("Second"));
    const QList<QAbstractButton*> made = form.findChildren<QAbstractButton*>();
    QCOMPARE(made, (QList<QAbstractButton*>{form.First, form.Second}));
    QCOMPARE(form.First->nextInFocusChain(), static_cast<QWidget*>(form.Second));

    QTest::mouseClick(form.Second, Qt::LeftButton);
    QTest::mouseClick(form.First, Qt::LeftButton);
    const std::vector<std::pair<QString, QObject*>> expected = {{"SecondClick", form.Second},
                                                                {"FirstClick", form.First}};
    QCOMPARE(form.heard, expected);
}

// The start-up of the program up to the form: the application object,
// initialised, with its title and its error boxes' explanations.
int main(int argc, char* argv[])
{
    drumo::TApplication application(argc, argv);
    testApplication = &application;
    application.Initialize();
    application.Title("Borvek iTunes ver 1.1");
    drumo::SetErrorText(drumo::FailureText);
    WindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "window_test.moc"
