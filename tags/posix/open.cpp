// Opened by descriptor: O_NONBLOCK makes opening a FIFO return at once, and
// fstat on that same descriptor tells what was opened.
#include "tags/open.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace drumo {

std::unique_ptr<TagLib::FileStream> OpenForTags(const std::string& name)
{
    const int fd = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return nullptr;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return nullptr;
    }
    auto stream = std::make_unique<TagLib::FileStream>(fd, true);  // closes fd
    return stream->isOpen() ? std::move(stream) : nullptr;
}

}  // namespace drumo
