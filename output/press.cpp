#include "output/press.h"

#include "itdb/image.h"
#include "platform/files.h"
#include "scan/scan.h"

namespace drumo {

void CreateDatabase()
{
    NameTable names;
    Image image;
    const std::uint8_t count = ScanMusicFiles(names);
    if (count >= 1) {
        BuildImage(image, names, count);
        const auto bytes = ImageBytes(image);
        WriteDatabaseFile(bytes.data(), bytes.size());
    } else {
        WriteDatabaseFile(nullptr, 0);
    }
}

void WriteDatabaseFile(const std::uint8_t* bytes, std::size_t length)
{
    TFile file;
    AssignFile(file, DatabasePath);
    Rewrite(file, 1);
    CheckInOut(file);
    for (std::size_t offset = 0; offset < length; ++offset) {
        BlockWrite(file, bytes + offset);
        if (file.ioResult != 0)
            DiscardFile(file);  // an empty file rather than a torn one
        CheckInOut(file);
    }
    CloseFile(file);
    CheckInOut(file);
}

}  // namespace drumo
