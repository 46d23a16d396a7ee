#include "output/press.h"
#include "output/press_report.h"
#include "output/tag_order.h"

#include "itdb/image.h"
#include "platform/files.h"
#include "scan/scan.h"
#include "tags/client.h"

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
    const bool tagOrder = options.order == ScanOrder::Tags;
    // The tag reader starts before the scan, so that the two go on at once;
    // the scan's failure ends it unused.
    TagReaderAhead reader;
    if (options.tags || tagOrder)
        StartTagReaderAhead(options.tagCharset, options.tagReader, reader);
    if (tagOrder)
        ScanInTagOrder(options, report, reader);
    else
        ScanMusicFiles(report.names, options.limit, options.order, options.subfolders);
    const std::uint8_t count = report.names.count;
    if (count >= 1 && options.tags && !tagOrder) {
        report.texts = ReadTrackTextsInReader(report.names, options.tagCharset, options.tagReader,
                                              report.tagNotes, report.numbers, reader);
        report.fromFileName = FillFromFileNames(report.names, report.texts, report.numbers);
    }
    EndTagReaderAhead(reader);  // a folder without music files: unused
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
    const std::string below = SystemPath(DatabasePath);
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
    file.length = length;  // what a full card needs beside the old database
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
