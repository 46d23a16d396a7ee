#include "scan/subfolders.h"

#include "platform/errors.h"
#include "platform/find.h"
#include "scan/order.h"

#include <algorithm>

namespace drumo {

namespace {

constexpr const char* kPatterns[] = {"*.mp3", "*.m4a"};

// Whether `name` is the database's own folder: FAT and NTFS take its name in
// any letter case.
bool IsDatabaseFolder(std::string_view name)
{
    static constexpr std::string_view kFolder = "itunes";
    if (name.size() != kFolder.size())
        return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c =
            name[i] >= 'A' && name[i] <= 'Z' ? static_cast<char>(name[i] - 'A' + 'a') : name[i];
        if (c != kFolder[i])
            return false;
    }
    return true;
}

// Whether `name` ends in ".mp3" or ".m4a" in any letter case, as the
// searches match it.
bool IsMusicName(std::string_view name)
{
    if (name.size() < 4 || name[name.size() - 4] != '.')
        return false;
    std::string ending(name.substr(name.size() - 3));
    for (char& c : ending)
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    return ending == "mp3" || ending == "m4a";
}

// Whether the entry `path` may be taken; notes why not when it may not.
bool Takeable(const std::string& path, std::string_view name, std::vector<PassedOver>& passedOver)
{
    if (name.find(':') != std::string_view::npos) {
        passedOver.push_back({path, PassedOver::Colon});
        return false;
    }
    if (Utf16Units(path) > LongestPathUnits) {
        passedOver.push_back({path, PassedOver::TooLong});
        return false;
    }
    return true;
}

// Appends every name one search delivers; false when the folder could not
// be read to the search's end, with `status` its code.
bool ReadSearch(const std::string& pattern, int mask,
                std::vector<std::pair<std::string, int>>& entries, int& status)
{
    TSearchRec rec;
    status = FindFirst(pattern, mask, rec);
    for (; status == 0; status = FindNext(rec))
        entries.emplace_back(rec.Name, rec.Attr);
    FindClose(rec);
    return status == ioNoMoreFiles;
}

// The music paths of the folder `prefix` ("" for the root, otherwise ending
// in "/") and of the folders below it.
void Walk(const std::string& prefix, ScanOrder order, std::vector<std::string>& paths,
          std::vector<PassedOver>& passedOver)
{
    std::vector<std::pair<std::string, int>> music, entries;
    int status = 0;
    bool read = true;
    for (const char* pattern : kPatterns)
        read = read && ReadSearch(prefix + pattern, faAnyFile, music, status);
    read = read && ReadSearch(prefix + "*", faAnyFile, entries, status);
    if (!read) {
        if (prefix.empty())
            throw EInOutError(status);
        passedOver.push_back({prefix.substr(0, prefix.size() - 1), PassedOver::Unreadable});
        return;
    }
    std::vector<std::string> names, folders;
    for (const auto& [name, attr] : music)
        if (Takeable(prefix + name, name, passedOver))
            names.push_back(prefix + name);
    for (const auto& [name, attr] : entries) {
        if ((attr & faDirectory) == 0 && (attr & faSymLink) == 0)
            continue;
        if (name == "." || name == "..")  // Windows' search delivers them
            continue;
        if (prefix.empty() && IsDatabaseFolder(name))
            continue;
        if ((attr & faSymLink) != 0) {
            // A music name is taken as the searches give it, a link too.
            if (!IsMusicName(name))
                passedOver.push_back({prefix + name, PassedOver::Link});
            continue;
        }
        if (Takeable(prefix + name, name, passedOver))
            folders.push_back(prefix + name);
    }
    if (order == ScanOrder::Name) {
        std::sort(names.begin(), names.end(), NameBefore);
        std::sort(folders.begin(), folders.end(), NameBefore);
    }
    paths.insert(paths.end(), names.begin(), names.end());
    for (const std::string& folder : folders)
        Walk(folder + "/", order, paths, passedOver);
}

}  // namespace

std::size_t Utf16Units(std::string_view path)
{
    std::size_t units = 0;
    for (std::size_t i = 0; i < path.size();) {
        const auto lead = static_cast<unsigned char>(path[i]);
        const std::size_t length = lead < 0x80                    ? 1
                                   : lead >= 0xF0 && lead <= 0xF4 ? 4
                                   : lead >= 0xE0 && lead < 0xF0  ? 3
                                   : lead >= 0xC2 && lead < 0xE0  ? 2
                                                                  : 0;
        bool whole = length != 0 && i + length <= path.size();
        for (std::size_t k = 1; whole && k < length; ++k)
            whole = (static_cast<unsigned char>(path[i + k]) & 0xC0) == 0x80;
        if (!whole) {
            ++units;
            ++i;
            continue;
        }
        units += length == 4 ? 2 : 1;
        i += length;
    }
    return units;
}

std::vector<std::string> MusicPathsBelow(ScanOrder order, std::vector<PassedOver>& passedOver)
{
    std::vector<std::string> paths;
    Walk({}, order, paths, passedOver);
    return paths;
}

}  // namespace drumo
