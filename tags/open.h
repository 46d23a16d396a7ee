// Opening a music file for its tags, one backend per system.
#pragma once

#include <taglib/tfilestream.h>

#include <memory>
#include <string>

namespace drumo {

// The file of the current folder named `name` (UTF-8), opened read-only;
// null when it is no regular file (a folder, a FIFO, a device) or cannot
// be opened, so that nothing is read that could block.
std::unique_ptr<TagLib::FileStream> OpenForTags(const std::string& name);

}  // namespace drumo
