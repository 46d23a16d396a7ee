// What the record files share on every system; the rest is the backend's.
#include "platform/files.h"

#include "platform/errors.h"

#include <utility>

namespace drumo {

void CheckInOut(TFile& file)
{
    if (const int code = std::exchange(file.ioResult, 0); code != 0)
        throw EInOutError(code);
}

}  // namespace drumo
