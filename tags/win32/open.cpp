// Opened by its UTF-16 name. What the name stands for is asked first: a
// name such as "CON.mp3" opens a device on Windows, and a folder no file.
#include "tags/open.h"

#include "platform/win32/wide.h"

namespace drumo {

std::unique_ptr<TagLib::FileStream> OpenForTags(const std::string& name)
{
    const std::wstring wide = Wide(name);
    const HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return nullptr;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool regular = GetFileType(file) == FILE_TYPE_DISK &&
                         GetFileInformationByHandle(file, &info) &&
                         (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    CloseHandle(file);
    if (!regular)
        return nullptr;
    auto stream = std::make_unique<TagLib::FileStream>(wide.c_str(), true);
    return stream->isOpen() ? std::move(stream) : nullptr;
}

}  // namespace drumo
