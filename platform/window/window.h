// The window layer: the application object, the form and the push button
// over Qt Widgets, and the dispatch that shows an error which a click
// handler lets escape.
#pragma once

#include <QFont>
#include <QPushButton>
#include <QSize>
#include <QString>
#include <QWidget>

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QApplication;
class QEvent;

namespace drumo {

class TForm;

// The application object. It brings up Qt, owns the forms it creates and
// runs the event loop. The first form created is the main form; closing it
// ends Run.
class TApplication {
public:
    TApplication(int& argc, char** argv);
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // Takes the application icon from the resources when the program
    // carries one: every picture in the folder ":/MAINICON" (one per size;
    // "WxH.rgba" raw 8-bit RGBA pixels, or any image file Qt reads), or the
    // single picture ":/MAINICON".
    void Initialize();

    // The application's title: the caption of every error box.
    void Title(const QString& title);
    const QString& Title() const { return title_; }

    // Creates a form from its stored description (the form's constructor
    // loads it); the application owns the form from then on.
    template <class Form>
    void CreateForm(Form*& form)
    {
        form = new Form();
        AdoptForm(form);
    }

    TForm* MainForm() const { return mainForm_; }

    // Shows the main form and dispatches events until it is closed.
    // Returns the exit code, 0 after the main form was closed.
    int Run();

private:
    void AdoptForm(TForm* form);

    std::unique_ptr<QApplication> qt_;
    QString title_;
    std::vector<std::unique_ptr<TForm>> forms_;
    TForm* mainForm_ = nullptr;
};

// The font to draw with in place of `font`: `font` itself when its family
// is installed; otherwise the same size and style in the desktop's general
// font, a plain sans-serif (Cyrillic letters it lacks come from the
// sans-serif fonts that have them). Left to itself, fontconfig draws a
// missing family with whatever it lists for that name, which for
// "Comic Sans MS" may be a calligraphic italic.
QFont InstalledFont(const QFont& font);

// A top-level window. Its font, and that of its controls, is drawn as
// InstalledFont gives it. Besides Qt's own properties its stored description
// may give these dynamic properties:
//   Left, Top  the screen position of the outer frame's top-left corner;
//   Color      a system colour name for the client area ("clActiveCaption").
// The size the description gives (resize) is taken as the outer size: once
// the window system reports the frame around the shown window, the client
// area is cut so that the frame measures that size. Where no frame is
// reported, the client area has that size.
class TForm : public QWidget {
    Q_OBJECT

public:
    explicit TForm(QWidget* owner = nullptr);

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ApplyPosition();
    void ApplyColor();
    void FitFrame();

    QSize outerSize_;
    bool frameFitted_ = false;
};

// Event handler of a control: receives the control that raised the event.
using TNotifyEvent = std::function<void(QObject* Sender)>;

// A push button. A click runs OnClick through Dispatch, so whatever the
// handler throws ends in an error box and never reaches Qt.
class TButton : public QPushButton {
    Q_OBJECT

public:
    explicit TButton(QWidget* parent = nullptr);

    TNotifyEvent OnClick;

protected:
    void changeEvent(QEvent* event) override;
};

// The text shown for an error caught in flight: the message of a
// drumo::Exception, what() of any other standard exception, and a fixed
// text for anything else.
std::string ExceptionMessage(const std::exception_ptr& error);

// Shows `message` (with the "." rule of MessageForDisplay) in a modal box
// captioned with the application's title, with the critical icon and one
// OK button, owned by the active window. Returns when OK is pressed.
void ShowException(const std::string& message);

// Runs an event handler and shows whatever it throws with ShowException.
void Dispatch(const std::function<void()>& handler) noexcept;

}  // namespace drumo
