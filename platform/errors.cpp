#include "platform/errors.h"

#include <cerrno>
#include <string>
#include <utility>

namespace drumo {

Exception::Exception(std::string message) : message_(std::move(message)) {}

EInOutError::EInOutError(int code) : Exception(InOutErrorMessage(code)), code_(code) {}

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

int ErrorCodeFromErrno(int err)
{
    // Windows system error codes: 3 path not found, 4 too many open files,
    // 5 access denied, 19 write protect, 32 sharing violation, 112 disk full,
    // and for the rest the code whose Windows meaning is the closest.
    switch (err) {
    case ENOENT:
    case ENOTDIR: return 3;
    case EACCES:
    case EPERM:
    case EISDIR: return 5;
    case EMFILE:
    case ENFILE: return 4;
    case EROFS: return 19;
    case ETXTBSY:
    case EBUSY: return 32;
    case ENOSPC:
    case EDQUOT: return 112;
    case EBADF: return 6;             // invalid handle
    case ENOMEM: return 8;            // not enough memory
    case EAGAIN: return 33;           // lock violation (a mandatory lock)
    case ENXIO:
    case ENODEV: return 55;           // device does not exist
    case EEXIST: return 80;           // file exists
    case EINVAL: return 87;           // invalid parameter
    case ENAMETOOLONG: return 206;    // file name too long
    case EFBIG: return 223;           // file too large
    case EFAULT: return 487;          // invalid address
    case EOVERFLOW: return 534;       // arithmetic overflow
    case EIO: return 1117;            // device I/O error
    case ELOOP: return 1921;          // name cannot be resolved
    default: return 31;               // a device is not functioning
    }
}

std::string MessageForDisplay(std::string_view message)
{
    std::string shown(message);
    if (!shown.empty() && static_cast<unsigned char>(shown.back()) > '.')
        shown += '.';
    return shown;
}

}  // namespace drumo
