// Opened by its UTF-16 name. What the name stands for is asked first: a
// name such as "nul.mp3" opens a device on Windows.
#include "tags/open.h"

#include "platform/win32/wide.h"

namespace drumo {

std::unique_ptr<TagLib::FileStream> OpenForTags(const std::string& name)
{
    const std::wstring wide = Wide(name);
    const HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return nullptr;
    // A folder is never opened (that would take FILE_FLAG_BACKUP_SEMANTICS).
    const bool regular = GetFileType(file) == FILE_TYPE_DISK;
    CloseHandle(file);
    if (!regular)
        return nullptr;
    auto stream = std::make_unique<TagLib::FileStream>(wide.c_str(), true);
    return stream->isOpen() ? std::move(stream) : nullptr;
}

}  // namespace drumo
