// What the tests of the window share: the form shown, its button clicked,
// and the modal box that an action brings up, watched and answered.
#pragma once

#include "app/Unit1.h"

#include <QMessageBox>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

namespace drumo::test {

inline constexpr char kDatabase[] = "iTunes/iTunes_Control/iTunes/iTunesdb";
inline constexpr char kDatabaseFolder[] = "iTunes/iTunes_Control/iTunes";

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
                    const std::function<void()>& whileShown = {});

// Checks that `box` was the error box with `text`: shown, captioned with the
// application's title, with the stop icon and OK as its one button. As with
// any Qt Test check outside a test function, the caller returns when
// QTest::currentTestFailed().
void ExpectErrorBox(const BoxSeen& box, const QString& text);
// The same for an error box that explains its message: `firstLine` exactly,
// a blank line, then an explanation that holds `explained`.
void ExpectExplainedErrorBox(const BoxSeen& box, const QString& firstLine,
                             const QString& explained);

// A new main form, shown and active; nullptr when it never got there.
std::unique_ptr<TForm1> ShowForm();

void ClickButton1(TForm1& form);

}  // namespace drumo::test
