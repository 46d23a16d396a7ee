// The display of an error that an event handler lets escape: the window
// layer catches it around the dispatch and shows it in a message box, so no
// error ever crosses a Qt frame or a window procedure. ShowException is the
// layer's own; the rest is shared by every layer (core.cpp).
#pragma once

#include <exception>
#include <functional>
#include <string>

namespace drumo {

// The text shown for an error caught in flight: the message of a
// drumo::Exception, what() of any other standard exception, and a fixed
// text for anything else.
std::string ExceptionMessage(const std::exception_ptr& error);

// Shows `message` (8-bit text; the "." rule of MessageForDisplay applied) in
// a modal box captioned with the application's title, with the stop icon and
// one OK button. Returns when OK is pressed, the window that was active
// before active again. With Qt the box is owned by the active window; on
// Windows by the application's window, the program's other windows disabled
// while it is up.
void ShowException(const std::string& message);

// Shows the error being handled in a catch block; never throws.
void ShowCurrentException() noexcept;

// Runs an event handler and shows whatever it throws.
void Dispatch(const std::function<void()>& handler) noexcept;

}  // namespace drumo
