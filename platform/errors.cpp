#include "platform/errors.h"

#include <string>
#include <utility>

namespace drumo {

Exception::Exception(std::string message) : message_(std::move(message)) {}

EInOutError::EInOutError(int code, int systemError, std::uint64_t length)
    : Exception(InOutErrorMessage(code)), code_(code), systemError_(systemError), length_(length)
{
}

std::string InOutErrorMessage(int code)
{
    switch (code) {
    case ioFileNotFound: return "File not found";
    case ioInvalidFilename: return "Invalid filename";
    case ioTooManyOpenFiles: return "Too many open files";
    case ioAccessDenied: return "File access denied";
    case ioReadBeyondEnd: return "Read beyond end of file";
    case ioDiskFull: return "Disk full";
    case ioInvalidNumericInput: return "Invalid numeric input";
    default: return "I/O error " + std::to_string(code);
    }
}

std::string MessageForDisplay(std::string_view message)
{
    std::string shown(message);
    // Compared as an unsigned byte so that UTF-8 bytes from 0x80 up sort after "."; "Disk full"
    // gains a period, while a closing ")" does not.
    if (!shown.empty() && static_cast<unsigned char>(shown.back()) > '.')
        shown += '.';
    return shown;
}

}  // namespace drumo
