// The Windows error codes that POSIX errno values are reported with.
#pragma once

namespace drumo {

// The Windows error code of the same meaning as a POSIX errno value.
int ErrorCodeFromErrno(int err);

}  // namespace drumo
