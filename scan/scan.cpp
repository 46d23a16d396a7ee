#include "scan/scan.h"

#include "platform/errors.h"
#include "platform/find.h"
#include "scan/order.h"
#include "scan/subfolders.h"

#include <algorithm>
#include <iterator>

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

// Appends every name of one search to `names`; raises EInOutError as
// ScanPass does.
void ReadPass(std::vector<std::string>& names, const char* pattern)
{
    TSearchRec rec;
    int status = FindFirst(pattern, faAnyFile, rec);
    for (; status == 0; status = FindNext(rec))
        names.push_back(rec.Name);
    FindClose(rec);
    if (status != ioNoMoreFiles)
        throw EInOutError(status);
}

}  // namespace

std::vector<std::string> MusicNamesInFolder()
{
    std::vector<std::string> names;
    ReadPass(names, kMpegPattern);
    ReadPass(names, kAacPattern);
    return names;
}

void TakeInOrder(NameTable& table, int limit, std::vector<std::string> names)
{
    table = NameTable{};
    table.limit = static_cast<std::uint8_t>(std::clamp(limit, 1, MusicFilesCeiling));
    table.ordered = true;
    std::size_t k = 0;
    for (; k < names.size() && k < table.limit; ++k)
        table.slots[k] = std::move(names[k]);
    table.count = static_cast<std::uint8_t>(k);
    table.beyond.assign(std::make_move_iterator(names.begin() + static_cast<std::ptrdiff_t>(k)),
                        std::make_move_iterator(names.end()));
}

std::uint8_t ScanMusicFiles(NameTable& table, int limit, ScanOrder order, bool subfolders)
{
    if (subfolders) {
        std::vector<PassedOver> passedOver;
        std::vector<std::string> names = MusicPathsBelow(order, passedOver);
        TakeInOrder(table, limit, std::move(names));
        table.passedOver = std::move(passedOver);
        return table.count;
    }
    if (order == ScanOrder::Name) {
        std::vector<std::string> names = MusicNamesInFolder();
        std::sort(names.begin(), names.end(), NameBefore);
        TakeInOrder(table, limit, std::move(names));
        return table.count;
    }
    table = NameTable{};
    table.limit = static_cast<std::uint8_t>(std::clamp(limit, 1, MusicFilesCeiling));
    ScanPass(table, kMpegPattern);
    ScanPass(table, kAacPattern);
    return table.count;
}

std::vector<std::string> NamesLeftOut(const NameTable& table)
{
    if (table.ordered)
        return table.beyond;
    std::vector<std::string> leftOut;
    if (table.count < table.limit)
        return leftOut;
    int taken = 0;  // entries that filled the table, skipped
    for (const char* pattern : {kMpegPattern, kAacPattern}) {
        TSearchRec rec;
        for (int status = FindFirst(pattern, faAnyFile, rec); status == 0; status = FindNext(rec)) {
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
