#include "output/press.h"
#include "output/press_report.h"

#include "itdb/image.h"
#include "platform/files.h"
#include "scan/scan.h"
#include "tags/client.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace drumo {

void CreateDatabase(const PressOptions& options)
{
    PressReport report;
    CreateDatabase(options, report);
}

void CreateDatabase(const PressOptions& options, PressReport& report)
{
    report = PressReport{};
    Image image;
    const std::uint8_t count = ScanMusicFiles(report.names);
    if (count >= 1 && options.tags) {
        report.texts = ReadTrackTextsInReader(report.names, options.tagCharset, options.tagReader,
                                              report.tagNotes, report.numbers);
        report.fromFileName = FillFromFileNames(report.names, report.texts, report.numbers);
    }
    if (count >= 1) {
        BuildImage(image, report.names, count, report.texts, report.numbers);
        const auto bytes = ImageBytes(image);
        WriteDatabaseFile(bytes.data(), bytes.size());
        report.length = bytes.size();
    } else {
        WriteDatabaseFile(nullptr, 0);
    }
}

std::string DatabaseFilePath()
{
    // The path below the current folder with this system's separator.
    std::string below = DatabasePath;
    std::replace(below.begin(), below.end(), '\\',
                 static_cast<char>(std::filesystem::path::preferred_separator));
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    if (error)
        return below;
    // UTF-8 on Windows whatever the code page; elsewhere the name's bytes.
    const std::u8string path = (folder / below).u8string();
    return std::string(path.begin(), path.end());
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
            DiscardFile(file);  // the database stays as it was
        CheckInOut(file);
    }
    CloseFile(file);
    CheckInOut(file);
}

}  // namespace drumo
