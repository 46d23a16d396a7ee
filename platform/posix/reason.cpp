// The system's reason for a failed step: strerror, in the language of the
// locale's LC_MESSAGES.
#include "platform/errors.h"

#include <cstring>

namespace drumo {

std::string SystemReason(int /*code*/, int systemError)
{
    if (systemError == 0)
        return {};
    return std::strerror(systemError);
}

}  // namespace drumo
