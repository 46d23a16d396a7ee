#include "platform/posix/errno_codes.h"

#include <cerrno>

namespace drumo {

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
    case EBADF: return 6;    // invalid handle
    case ENOMEM: return 8;   // not enough memory
    case EAGAIN: return 33;  // lock violation (a mandatory lock)
    case ENXIO:
    case ENODEV: return 55;         // device does not exist
    case EEXIST: return 80;         // file exists
    case EINVAL: return 87;         // invalid parameter
    case ENAMETOOLONG: return 206;  // file name too long
    case EFBIG: return 223;         // file too large
    case EFAULT: return 487;        // invalid address
    case EOVERFLOW: return 534;     // arithmetic overflow
    case EIO: return 1117;          // device I/O error
    case ELOOP: return 1921;        // name cannot be resolved
    default: return 31;             // a device is not functioning
    }
}

}  // namespace drumo
