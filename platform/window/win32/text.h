// Texts between the program's 8-bit strings and the wide strings that the
// system's W functions take.
#pragma once

#include <string>
#include <string_view>

namespace drumo {

// Texts of the program's own (captions, titles, the form description) are
// UTF-8; they are drawn right whatever the system's code page.
std::wstring WideFromUtf8(std::string_view text);

// Texts that come from the system's A functions (file names, and the error
// messages that may hold them) are in the system's 8-bit code page.
std::wstring WideFromAnsi(std::string_view text);

}  // namespace drumo
