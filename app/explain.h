// What a failure means on this card and what to do about it: the sentences
// that the error box and the command line show under the failure's message,
// after a blank line. Decided from the error (its code, the system's reason
// that came with it) and a look at the card, the current folder; they change
// neither the message nor the exit code.
#pragma once

#include <exception>
#include <string>

namespace drumo {

// One or two sentences in the user's language (UTF-8) for a failure that a
// press raised in the current folder; empty for an error that explains
// itself (one that is not the writer's, the scan's or the tag reader's).
std::string ExplainFailure(const std::exception& error);

// The text a failure is shown with: its message with MessageForDisplay's
// "." rule, then, when there is one, a blank line and its explanation.
std::string FailureText(const std::exception& error);

}  // namespace drumo
