#include "scan/scan.h"

#include "platform/find.h"

namespace drumo {

namespace {

// One search pass: appends matching names until the search ends or the
// table is full.
void ScanPass(NameTable& table, const char* pattern)
{
    TSearchRec rec;
    int status = FindFirst(pattern, faAnyFile, rec);
    while (status == 0 && table.count < MaxMusicFiles) {
        table.slots[table.count++] = rec.Name;
        if (table.count < MaxMusicFiles)
            status = FindNext(rec);
    }
    FindClose(rec);
}

}  // namespace

std::uint8_t ScanMusicFiles(NameTable& table)
{
    table = NameTable{};
    ScanPass(table, "*.mp3");
    ScanPass(table, "*.m4a");
    return table.count;
}

const std::string& FileName(const NameTable& table, int k)
{
    return table.slots.at(static_cast<std::size_t>(k - 1));
}

TFileKind FileKind(const NameTable& table, int k)
{
    const std::string& name = FileName(table, k);
    return !name.empty() && name.back() == '3' ? TFileKind::MPEG : TFileKind::AAC;
}

}  // namespace drumo
