// The display of an error that an event handler lets escape: the window
// layer catches it around the dispatch and shows it in a message box, so no
// error ever crosses a window procedure.
#pragma once

#include <exception>
#include <functional>
#include <string>

namespace drumo {

// The text shown for an error caught in flight: the message of a
// drumo::Exception, what() of any other standard exception, and a fixed
// text for anything else.
std::string ExceptionMessage(const std::exception_ptr& error);

// Shows `message` (8-bit text in the system's code page; the "." rule of
// MessageForDisplay applied) in a message box captioned with the
// application's title, with the stop icon and one OK button, owned by the
// application's window. The program's other windows are disabled while the
// box is up; the window that was active before is active again after OK.
void ShowException(const std::string& message);

// Shows the error being handled in a catch block; never throws.
void ShowCurrentException() noexcept;

// Runs an event handler and shows whatever it throws.
void Dispatch(const std::function<void()>& handler) noexcept;

}  // namespace drumo
