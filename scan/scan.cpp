#include "scan/scan.h"

#include "platform/errors.h"
#include "platform/find.h"

#include <algorithm>

namespace drumo {

namespace {

// The two searches, in the order the table is filled.
constexpr const char* kMpegPattern = "*.mp3";
constexpr const char* kAacPattern = "*.m4a";

// One search pass: appends matching names until the search ends or the
// table is full. No search is started once the table is full. A folder that
// cannot be read raises EInOutError with the search's code, so that a card
// the scan cannot see is never taken for a card without music.
void ScanPass(NameTable& table, const char* pattern)
{
    if (table.count >= table.limit)
        return;
    TSearchRec rec;
    int status = FindFirst(pattern, faAnyFile, rec);
    while (status == 0 && table.count < table.limit) {
        table.slots[table.count++] = rec.Name;
        if (table.count < table.limit)
            status = FindNext(rec);
    }
    FindClose(rec);
    if (status != 0 && status != ioNoMoreFiles)
        throw EInOutError(status);
}

}  // namespace

std::uint8_t ScanMusicFiles(NameTable& table, int limit)
{
    table = NameTable{};
    table.limit = static_cast<std::uint8_t>(std::clamp(limit, 1, MusicFilesCeiling));
    ScanPass(table, kMpegPattern);
    ScanPass(table, kAacPattern);
    return table.count;
}

std::vector<std::string> NamesLeftOut(const NameTable& table)
{
    std::vector<std::string> leftOut;
    if (table.count < table.limit)
        return leftOut;
    int taken = 0;  // entries that filled the table, skipped
    for (const char* pattern : {kMpegPattern, kAacPattern}) {
        TSearchRec rec;
        for (int status = FindFirst(pattern, faAnyFile, rec); status == 0;
             status = FindNext(rec)) {
            if (taken < table.limit)
                ++taken;
            else
                leftOut.push_back(rec.Name);
        }
        FindClose(rec);
    }
    return leftOut;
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
