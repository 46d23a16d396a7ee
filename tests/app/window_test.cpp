// The window: the main form as its stored description gives it, clicks that
// press in a real temporary card folder, and the error box.
#include "app/Unit1.h"
#include "app/start_folder.h"
#include "platform/errors.h"
#include "platform/window/window.h"
#include "tests/support/fault_calls.h"

#include <QAbstractButton>
#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QMessageBox>
#include <QPalette>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QRawFont>
#include <QRect>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <QWindow>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

drumo::TApplication* testApplication = nullptr;

constexpr char kDatabase[] = "iTunes/iTunes_Control/iTunes/iTunesdb";
constexpr char kDatabaseFolder[] = "iTunes/iTunes_Control/iTunes";

// The button's caption spelled by code point, so that a Latin look-alike
// (C, O, A, T) in place of a Cyrillic capital shows up.
const QString kButtonCaption =
    QString::fromUtf16(u"\u0421\u041E\u0417\u0414\u0410\u0422\u042C iTunesDB");

// A temporary card folder that is the current folder while it lives.
class CardFolder {
public:
    CardFolder() : previous_(QDir::currentPath())
    {
        QDir::setCurrent(dir_.path());
    }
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

// What a modal box looked like while it was up.
struct BoxSeen {
    bool shown = false;
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    QMessageBox::StandardButtons standardButtons;
    Qt::WindowModality modality = Qt::NonModal;
    QWidget* owner = nullptr;
};

// Runs `action` (which is expected to open a modal box, or not) while a
// timer watches for the box, records it, runs `whileShown` and presses the
// box's OK button.
BoxSeen WatchForBox(const std::function<void()>& action,
                    const std::function<void()>& whileShown = {})
{
    BoxSeen seen;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || seen.shown)
            return;
        seen.shown = true;
        seen.caption = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.buttons = static_cast<int>(box->buttons().size());
        seen.standardButtons = box->standardButtons();
        seen.modality = box->windowModality();
        seen.owner = box->parentWidget();
        if (whileShown)
            whileShown();
        QAbstractButton* ok = box->button(QMessageBox::Ok);
        if (ok != nullptr)
            QTest::mouseClick(ok, Qt::LeftButton);
        else
            box->reject();
    });
    watch.start();
    action();
    watch.stop();
    return seen;
}

std::unique_ptr<TForm1> ShowForm()
{
    auto form = std::make_unique<TForm1>();
    form->show();
    form->activateWindow();
    if (!QTest::qWaitForWindowExposed(form.get()) || !QTest::qWaitForWindowActive(form.get()))
        return nullptr;
    return form;
}

void ClickButton1(TForm1& form)
{
    QTest::mouseClick(form.Button1, Qt::LeftButton);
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
    void startFolder_data();
    void startFolder();
    void chooseFolder_data();
    void chooseFolder();
    void programStartsInFolder();
    void answersWithoutDisplay_data();
    void answersWithoutDisplay();
    void wrongCommandLineWithoutDisplay_data();
    void wrongCommandLineWithoutDisplay();
    void qtOptionsReachQt_data();
    void qtOptionsReachQt();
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
        const QString png = QStringLiteral(DRUMO_ICON_DIR "/%1x%1/drumo-itunesdb.png").arg(size.width());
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
    QTest::addColumn<QString>("control");  // "Form1", "Button1", or a new button
    QTest::addColumn<QString>("family");   // the family it is given

    QTest::newRow("the form, from its description") << "Form1" << "MS Sans Serif";
    QTest::newRow("the button, from its description") << "Button1" << "Comic Sans MS";
    QTest::newRow("installed sans-serif") << "button" << "DejaVu Sans";
    QTest::newRow("installed cursive") << "button" << "Z003";
    QTest::newRow("missing family") << "button" << "No Such Family 7f3a";
}

void WindowTest::fontsResolved()
{
    QFETCH(QString, control);
    QFETCH(QString, family);

    TForm1 form;
    QWidget* widget = &form;
    std::unique_ptr<drumo::TButton> button;
    if (control == QLatin1String("Button1")) {
        widget = form.Button1;
    } else if (control != QLatin1String("Form1")) {
        if (!FamilyInstalled(family) && family == QLatin1String("Z003"))
            QSKIP("the URW fonts are not installed here");
        button = std::make_unique<drumo::TButton>();
        QFont font(family);
        font.setPointSize(8);
        button->setFont(font);
        widget = button.get();
    }

    const QFontInfo drawn(widget->font());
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

    BoxSeen box;
    int opens = 0;
    {
        const drumo::test::FaultGuard recording;  // counts the creates, one per press
        box = WatchForBox([&] { ClickButton1(*form); });
        opens = drumo::test::Calls().opens;
    }

    QVERIFY2(!box.shown, qPrintable("a box after a good press: " + box.text));
    QCOMPARE(opens, 1);  // one press per click
    QVERIFY(CardFolder::DatabaseExists());
    const QByteArray database = CardFolder::Database();
    QCOMPARE(database.size(), length);
    if (length > 0) {
        // The first 33 bytes of the database header.
        const QByteArray header = QByteArray::fromHex(
            "6462686d 00000068 00000f16 00000001 0000000d 00000003"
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

    BoxSeen box;
    int opens = 0;
    {
        const drumo::test::FaultGuard recording;
        box = WatchForBox([&] {
            QTest::keyClick(form->Button1, Qt::Key(key), modifiers);
            QTest::qWait(50);  // Space clicks on its release, after the key's events
        });
        opens = drumo::test::Calls().opens;
    }
    QVERIFY2(!box.shown, qPrintable(box.text));
    QCOMPARE(opens, presses);
    QCOMPARE(CardFolder::DatabaseExists(), presses > 0);
}

void WindowTest::failedPressShowsBoxThenRecovers_data()
{
    QTest::addColumn<QString>("folders");   // made before the first click
    QTest::addColumn<QString>("text");      // the box's text
    QTest::newRow("iTunes_Control missing") << QStringLiteral("iTunes") << "Invalid filename.";
    QTest::newRow("no iTunes folder") << QString() << "Invalid filename.";
    QTest::newRow("inner iTunes missing") << QStringLiteral("iTunes/iTunes_Control")
                                          << "Invalid filename.";
    QTest::newRow("database path is a folder") << QString(kDatabase) << "File access denied.";
}

void WindowTest::failedPressShowsBoxThenRecovers()
{
    QFETCH(QString, folders);
    QFETCH(QString, text);

    CardFolder card;
    QVERIFY(card.IsValid());
    QVERIFY(CardFolder::Touch("song.mp3"));
    QVERIFY(CardFolder::MakeFolders(folders));
    const auto form = ShowForm();
    QVERIFY(form);

    // While the box is up the window takes no click: a click on Button1,
    // made as the window system delivers it, starts no second press.
    BoxSeen box;
    int opens = 0;
    {
        const drumo::test::FaultGuard recording;
        box = WatchForBox([&] { ClickButton1(*form); }, [&] {
            QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {},
                              form->Button1->geometry().center());
        });
        opens = drumo::test::Calls().opens;
    }
    QCOMPARE(opens, 1);
    QVERIFY(box.shown);
    QCOMPARE(box.caption, QStringLiteral("Borvek iTunes ver 1.1"));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, 1);
    QCOMPARE(box.standardButtons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(box.text, text);
    QCOMPARE(box.modality, Qt::ApplicationModal);
    QCOMPARE(box.owner, form.get());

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
    QTest::addColumn<QByteArray>("message");   // 8-bit, as the error carries it
    QTest::addColumn<QString>("text");         // what the box shows

    // The "." rule: appended after a last byte that sorts after ".".
    QTest::newRow("ends in a letter") << Thrown::Exception << QByteArray("Invalid filename")
                                      << "Invalid filename.";
    QTest::newRow("ends in a digit") << Thrown::InOutError << QByteArray("19")
                                     << "I/O error 19.";
    QTest::newRow("ends in a dot") << Thrown::Exception << QByteArray("Disk full.")
                                   << "Disk full.";
    QTest::newRow("ends before the dot") << Thrown::Exception << QByteArray("Disk full!")
                                         << "Disk full!";
    QTest::newRow("empty") << Thrown::Exception << QByteArray() << QString();
    QTest::newRow("ends in a byte above 127")
        << Thrown::Exception << QByteArray("\xD0\x9E\xD1\x88\xD0\xB8\xD0\xB1\xD0\xBA\xD0\xB0")
        << QString::fromUtf16(u"\u041E\u0448\u0438\u0431\u043A\u0430.");
    // Errors other than the layer's own.
    QTest::newRow("standard exception") << Thrown::StdException << QByteArray("bad things")
                                        << "bad things.";
    QTest::newRow("not an exception") << Thrown::Other << QByteArray() << "An unknown error occurred.";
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
        const BoxSeen box = WatchForBox([&] { ClickButton1(*form); });
        QVERIFY(box.shown);
        QCOMPARE(box.text, text);
        QCOMPARE(box.caption, QStringLiteral("Borvek iTunes ver 1.1"));
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.buttons, 1);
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
    .BorderStyle = drumo::TBorderStyle::Sizeable, .BorderIcons = {},
    .Color = drumo::clActiveCaption,
    .Font = {.Name = "DejaVu Sans", .Height = -11, .Color = drumo::clWindowText,
             .Charset = drumo::charsetDefault},
    .Buttons = kTwoButtons,
};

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
    const std::vector<std::pair<QString, QObject*>> expected = {
        {"SecondClick", form.Second}, {"FirstClick", form.First}};
    QCOMPARE(form.heard, expected);
}

namespace {

// The current folder, put back when the object goes.
class CurrentFolderKept {
public:
    CurrentFolderKept() : previous_(QDir::currentPath()) {}
    ~CurrentFolderKept() { QDir::setCurrent(previous_); }

private:
    QString previous_;
};

// A program's arguments as main receives them.
class Arguments {
public:
    explicit Arguments(const QList<QByteArray>& words) : words_(words)
    {
        for (QByteArray& word : words_)
            argv_.push_back(word.data());
        argv_.push_back(nullptr);
    }
    int argc() const { return static_cast<int>(words_.size()); }
    char** argv() { return argv_.data(); }

private:
    QList<QByteArray> words_;
    std::vector<char*> argv_;
};

}  // namespace

// The window program's FOLDER: entered before the form exists, so that
// every press works there; a folder that cannot be entered is reported in
// the error box with the system's message, and the program is to end.
void WindowTest::startFolder_data()
{
    QTest::addColumn<QByteArray>("folder");  // below a fresh parent folder; empty: none
    QTest::addColumn<int>("error");          // errno of entering it; 0: it is entered

    QTest::newRow("card folder") << QByteArray("card") << 0;
    QTest::newRow("card folder of Cyrillic name with spaces")
        << QByteArray("\xD0\x9A\xD0\xB0\xD1\x80\xD1\x82\xD0\xB0 SD card") << 0;
    QTest::newRow("card folder of a name not in UTF-8") << QByteArray("\xCA\xE0\xF0\xF2\xE0") << 0;
    QTest::newRow("no folder given") << QByteArray() << 0;
    QTest::newRow("no such folder") << QByteArray("missing") << ENOENT;
    QTest::newRow("a file") << QByteArray("song.mp3") << ENOTDIR;
    QTest::newRow("a link to itself") << QByteArray("loop") << ELOOP;
}

void WindowTest::startFolder()
{
    QFETCH(QByteArray, folder);
    QFETCH(int, error);

    // Paths as bytes: a name need not be valid in the locale's encoding.
    namespace fs = std::filesystem;
    const auto path = [](const QByteArray& bytes) { return fs::path(bytes.toStdString()); };
    const CurrentFolderKept kept;
    QTemporaryDir parent;
    QVERIFY(parent.isValid());
    const QByteArray parentPath = QFile::encodeName(parent.path());
    // The program starts in a card folder of its own, so that a press made
    // there instead of in FOLDER shows.
    const QByteArray start = parentPath + "/start";
    const QByteArray card = folder.isEmpty() ? start : parentPath + "/" + folder;
    fs::create_directories(path(start + "/" + kDatabaseFolder));
    if (error == 0) {
        fs::create_directories(path(card + "/" + kDatabaseFolder));
        std::ofstream(path(card + "/song.mp3")).put('x');
    }
    std::ofstream(path(parentPath + "/song.mp3")).put('x');
    fs::create_symlink("loop", path(parentPath + "/loop"));
    fs::current_path(path(start));

    Arguments arguments(folder.isEmpty() ? QList<QByteArray>{"drumo-itunesdb"}
                                         : QList<QByteArray>{"drumo-itunesdb", card});
    std::optional<int> end;
    const BoxSeen box =
        WatchForBox([&] { end = EnterStartFolder(arguments.argc(), arguments.argv()); });

    if (error != 0) {
        QCOMPARE(end, std::optional<int>(1));
        QVERIFY(box.shown);
        QCOMPARE(box.caption, QStringLiteral("Borvek iTunes ver 1.1"));
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.buttons, 1);
        QCOMPARE(box.text, QString::fromLocal8Bit(card + ": " + std::strerror(error) + "."));
        QCOMPARE(fs::current_path(), path(start));
        return;
    }
    QVERIFY2(!box.shown, qPrintable(box.text));
    QVERIFY(!end);
    const auto form = ShowForm();
    QVERIFY(form);
    QCOMPARE(form->windowTitle(), QStringLiteral("Drumo iTunesdb ver 1.1"));
    const BoxSeen press = WatchForBox([&] { ClickButton1(*form); });
    QVERIFY2(!press.shown, qPrintable(press.text));
    const fs::path database = path(card + "/" + kDatabase);
    QVERIFY(fs::is_regular_file(database));
    QCOMPARE(fs::file_size(database), 3862u);
    if (card != start)
        QVERIFY(!fs::exists(path(start + "/" + kDatabase)));
}

// With --choose and no FOLDER, as the menu starts the program, the card's
// folder is asked for with the folder dialog before the window shows: the
// folder chosen is entered, Cancel ends the program with exit code 0. A
// FOLDER beside --choose (dropped on the launcher) is entered unasked. With
// no /media/$USER or /run/media/$USER the dialog opens in the home folder.
void WindowTest::chooseFolder_data()
{
    QTest::addColumn<bool>("folderGiven");
    QTest::addColumn<bool>("chosen");  // the dialog's answer: a folder, or Cancel

    QTest::newRow("a folder chosen") << false << true;
    QTest::newRow("cancelled") << false << false;
    QTest::newRow("folder given beside --choose") << true << true;
}

void WindowTest::chooseFolder()
{
    QFETCH(bool, folderGiven);
    QFETCH(bool, chosen);

    const CurrentFolderKept kept;
    const QByteArray user = qgetenv("USER");
    qputenv("USER", "drumo-no-such-user");
    QTemporaryDir start;
    QTemporaryDir card;
    QVERIFY(start.isValid() && card.isValid());
    QVERIFY(QDir::setCurrent(start.path()));
    QList<QByteArray> words{"drumo-itunesdb", "--choose"};
    if (folderGiven)
        words.append(QFile::encodeName(card.path()));
    Arguments arguments(words);

    bool asked = false;
    QString openedIn;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || asked)
            return;
        asked = true;
        openedIn = dialog->directory().absolutePath();
        if (chosen) {
            dialog->setDirectory(card.path());
            static_cast<QDialog*>(dialog)->accept();  // QFileDialog's own, as its button does
        } else {
            dialog->reject();
        }
    });
    watch.start();
    const std::optional<int> end = EnterStartFolder(arguments.argc(), arguments.argv());
    watch.stop();
    qputenv("USER", user);

    QCOMPARE(asked, !folderGiven);
    if (asked)
        QCOMPARE(openedIn, QDir::homePath());
    const QString current = QFileInfo(QDir::currentPath()).canonicalFilePath();
    if (chosen) {
        QVERIFY(!end);
        QCOMPARE(current, QFileInfo(card.path()).canonicalFilePath());
    } else {
        QCOMPARE(end, std::optional<int>(0));
        QCOMPARE(current, QFileInfo(start.path()).canonicalFilePath());
    }
}

// The program itself, started by a file manager with the card's folder:
// it runs in that folder with its window up. And its --version.
void WindowTest::programStartsInFolder()
{
    QTemporaryDir card;
    QVERIFY(card.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    QProcess version;
    version.setProcessEnvironment(environment);
    version.start(QStringLiteral(DRUMO_WINDOW_PATH), {QStringLiteral("--version")});
    QVERIFY(version.waitForFinished(20000));
    QCOMPARE(version.exitCode(), 0);
    QCOMPARE(version.readAllStandardOutput(), QByteArray("drumo-itunesdb 1.1.0\n"));

    QProcess window;
    window.setProcessEnvironment(environment);
    window.setWorkingDirectory(QDir::tempPath());
    window.start(QStringLiteral(DRUMO_WINDOW_PATH), {card.path()});
    QVERIFY(window.waitForStarted());
    const QString cwd = QStringLiteral("/proc/%1/cwd").arg(window.processId());
    QTRY_COMPARE_WITH_TIMEOUT(QFileInfo(cwd).canonicalFilePath(),
                              QFileInfo(card.path()).canonicalFilePath(), 30000);
    QTest::qWait(200);
    QCOMPARE(window.state(), QProcess::Running);
    window.kill();
    QVERIFY(window.waitForFinished());
}

// --help and --version are answered before the window system is reached:
// with no display at all they print and exit 0.
void WindowTest::answersWithoutDisplay_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("output");  // a pattern of the whole output

    QTest::newRow("--version") << QStringLiteral("--version")
                               << QStringLiteral("drumo-itunesdb 1\\.1\\.0\n");
    QTest::newRow("-v") << QStringLiteral("-v") << QStringLiteral("drumo-itunesdb 1\\.1\\.0\n");
    QTest::newRow("--help") << QStringLiteral("--help")
                            << QStringLiteral("Usage: \\S*drumo-itunesdb \\[options\\] \\[FOLDER\\]\n"
                                              "(.|\n)*--choose(.|\n)*");
    QTest::newRow("-h") << QStringLiteral("-h")
                        << QStringLiteral("Usage: \\S*drumo-itunesdb \\[options\\] \\[FOLDER\\]\n"
                                          "(.|\n)*");
}

void WindowTest::answersWithoutDisplay()
{
    QFETCH(QString, option);
    QFETCH(QString, output);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(DRUMO_WINDOW_PATH), {option});
    QVERIFY(program.waitForFinished(20000));
    const QString printed = QString::fromLocal8Bit(program.readAllStandardOutput());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(output)).match(printed).hasMatch(),
             qPrintable(printed));
}

namespace {

// The environment of the program without any display, in English.
QProcessEnvironment WithoutDisplay()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANGUAGE",
                             "LC_ALL", "LC_MESSAGES"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    return environment;
}

}  // namespace

// A wrong command line is told on standard error, as the command-line
// program tells it, with exit code 2, before any display is needed; the
// first word of help, of the version or in error decides. Qt's own options
// are no error.
void WindowTest::wrongCommandLineWithoutDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output");  // standard output, a pattern
    QTest::addColumn<QString>("error");   // standard error, exactly

    const QString hint = QStringLiteral("Try 'drumo-itunesdb --help'.\n");
    const QString usage = QStringLiteral("Usage: \\S*drumo-itunesdb \\[options\\] \\[FOLDER\\]\n(.|\n)*");
    QTest::newRow("unknown long option")
        << QStringList{"--frob"} << 2 << QString()
        << "drumo-itunesdb: unknown option '--frob'\n" + hint;
    QTest::newRow("unknown short option")
        << QStringList{"-x"} << 2 << QString() << "drumo-itunesdb: unknown option '-x'\n" + hint;
    QTest::newRow("unknown option after a folder")
        << QStringList{"card", "--frob=1"} << 2 << QString()
        << "drumo-itunesdb: unknown option '--frob=1'\n" + hint;
    QTest::newRow("a value for an option without one")
        << QStringList{"--tags=yes"} << 2 << QString()
        << "drumo-itunesdb: unknown option '--tags=yes'\n" + hint;
    QTest::newRow("two folders")
        << QStringList{"one", "two"} << 2 << QString()
        << "drumo-itunesdb: unexpected argument 'two'\n" + hint;
    QTest::newRow("two folders, the second after --")
        << QStringList{"one", "--", "-two"} << 2 << QString()
        << "drumo-itunesdb: unexpected argument '-two'\n" + hint;
    QTest::newRow("wrong --tag-charset value")
        << QStringList{"--tag-charset=koi8-r", "card"} << 2 << QString()
        << "drumo-itunesdb: invalid value 'koi8-r' for '--tag-charset': auto, latin1 or cp1251\n" +
               hint;
    QTest::newRow("wrong --tag-charset value, the next word")
        << QStringList{"--tag-charset", "utf8"} << 2 << QString()
        << "drumo-itunesdb: invalid value 'utf8' for '--tag-charset': auto, latin1 or cp1251\n" +
               hint;
    QTest::newRow("--tag-charset without a value")
        << QStringList{"card", "--tag-charset"} << 2 << QString()
        << "drumo-itunesdb: option '--tag-charset' needs auto, latin1 or cp1251\n" + hint;
    QTest::newRow("the error before --help decides")
        << QStringList{"--frob", "--help"} << 2 << QString()
        << "drumo-itunesdb: unknown option '--frob'\n" + hint;
    QTest::newRow("--help before the error decides")
        << QStringList{"--help", "--frob"} << 0 << usage << QString();
    QTest::newRow("-V before two folders")
        << QStringList{"-V", "one", "two"} << 0 << QStringLiteral("drumo-itunesdb 1\\.1\\.0\n")
        << QString();
    QTest::newRow("Qt's options beside --version")
        << QStringList{"-platform", "offscreen", "-style", "fusion", "-reverse", "--version"} << 0
        << QStringLiteral("drumo-itunesdb 1\\.1\\.0\n") << QString();
    QTest::newRow("--help after --")
        << QStringList{"card", "--", "--help"} << 2 << QString()
        << "drumo-itunesdb: unexpected argument '--help'\n" + hint;
}

void WindowTest::wrongCommandLineWithoutDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    QFETCH(QString, error);

    QProcess program;
    program.setProcessEnvironment(WithoutDisplay());
    program.start(QStringLiteral(DRUMO_WINDOW_PATH), arguments);
    QVERIFY(program.waitForFinished(20000));
    const QString printed = QString::fromUtf8(program.readAllStandardOutput());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), exitCode);
    QCOMPARE(QString::fromUtf8(program.readAllStandardError()), error);
    QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(output)).match(printed).hasMatch(),
             qPrintable(printed));
}

// Qt's own options reach Qt: with no display and no QT_QPA_PLATFORM, only
// -platform offscreen lets the program start, and it runs in the FOLDER
// given after them.
void WindowTest::qtOptionsReachQt_data()
{
    QTest::addColumn<QStringList>("options");

    QTest::newRow("-platform") << QStringList{"-platform", "offscreen"};
    QTest::newRow("--platform among others, with --tags")
        << QStringList{"--platform", "offscreen", "-style", "fusion", "-reverse",
                       "-qwindowtitle", "x", "--tags", "--tag-charset=cp1251"};
}

void WindowTest::qtOptionsReachQt()
{
    QFETCH(QStringList, options);

    QTemporaryDir card;
    QVERIFY(card.isValid());
    QProcess window;
    window.setProcessEnvironment(WithoutDisplay());
    window.setWorkingDirectory(QDir::tempPath());
    window.start(QStringLiteral(DRUMO_WINDOW_PATH), options + QStringList{card.path()});
    QVERIFY(window.waitForStarted());
    const QString cwd = QStringLiteral("/proc/%1/cwd").arg(window.processId());
    QTRY_COMPARE_WITH_TIMEOUT(QFileInfo(cwd).canonicalFilePath(),
                              QFileInfo(card.path()).canonicalFilePath(), 30000);
    QTest::qWait(200);
    QVERIFY2(window.state() == QProcess::Running, window.readAllStandardError().constData());
    window.kill();
    QVERIFY(window.waitForFinished());
}

// The start-up of the program up to the form: the application object,
// initialised, with its title.
int main(int argc, char* argv[])
{
    drumo::TApplication application(argc, argv);
    testApplication = &application;
    application.Initialize();
    application.Title("Borvek iTunes ver 1.1");
    WindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "window_test.moc"
