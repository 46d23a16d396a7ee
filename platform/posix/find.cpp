// The directory search over opendir, readdir and closedir, with our own
// matching of the name pattern.
#include "platform/find.h"

#include "platform/errors.h"
#include "platform/files_backend.h"
#include "platform/posix/calls.h"
#include "platform/posix/errno_codes.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace drumo {

namespace {

// The entries are matched to the members of SearchCalls by position, so their order must follow
// that struct.
const SearchCalls kPosixSearchCalls{
    [](const char* folder) { return ::opendir(folder); },
    [](DIR* dir) { return ::readdir(dir); },
    [](DIR* dir) { return ::closedir(dir); },
};

// Folds A to Z only, whatever the locale; bytes outside ASCII, such as those of a UTF-8 letter,
// must match exactly.
char FoldCase(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// A name pattern as a search matches it, read once per search step rather
// than once per entry: "*" and a tail without wildcards, as both of the
// scan's patterns are ("*.mp3", "*.m4a"), is a test of the name's end.
struct NamePattern {
    std::string_view pattern;
    bool tailOnly = false;  // "*" and then `tail`, which holds no "*" nor "?"
    std::string_view tail;
};

NamePattern ReadPattern(std::string_view pattern)
{
    NamePattern read{pattern, false, {}};
    if (pattern.empty() || pattern[0] != '*')
        return read;
    read.tail = pattern.substr(1);
    read.tailOnly = read.tail.find_first_of("*?") == std::string_view::npos;
    return read;
}

// Any pattern: greedy wildcard match with one back-track point for the last
// "*".
bool MatchesWildcards(std::string_view name, std::string_view pattern)
{
    std::size_t n = 0, p = 0;
    std::size_t starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || FoldCase(pattern[p]) == FoldCase(name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

// Whether the name ends in `tail`, letters compared without regard to case:
// its last bytes against the tail's, from the last one, so that most names
// are refused by their last byte.
bool EndsWithTail(std::string_view name, std::string_view tail)
{
    if (name.size() < tail.size())
        return false;
    const char* end = name.data() + name.size();
    for (std::size_t k = tail.size(); k > 0; --k, --end)
        if (FoldCase(end[-1]) != FoldCase(tail[k - 1]))
            return false;
    return true;
}

bool MatchesName(const NamePattern& pattern, std::string_view name)
{
    return pattern.tailOnly ? EndsWithTail(name, pattern.tail)
                            : MatchesWildcards(name, pattern.pattern);
}

int AttributesOf(DIR* dir, const dirent& entry)
{
    int attr = 0;
    if (entry.d_name[0] == '.')
        attr |= faHidden;
    bool isDirectory = entry.d_type == DT_DIR;
    bool isLink = entry.d_type == DT_LNK;
    if (entry.d_type == DT_UNKNOWN) {
        struct stat st {};
        const bool known = fstatat(dirfd(dir), entry.d_name, &st, AT_SYMLINK_NOFOLLOW) == 0;
        isDirectory = known && S_ISDIR(st.st_mode);
        isLink = known && S_ISLNK(st.st_mode);
    }
    if (isDirectory)
        attr |= faDirectory;
    if (isLink)
        attr |= faSymLink;
    return attr;
}

DIR* DirOf(const TSearchRec& rec)
{
    return static_cast<DIR*>(rec.handle);
}

// Reads entries until one passes the pattern and the mask.
int DeliverNext(TSearchRec& rec)
{
    if (rec.handle == nullptr)
        return ioNoMoreFiles;
    const NamePattern pattern = ReadPattern(rec.pattern);
    for (;;) {
        errno = 0;
        const dirent* entry = rec.calls->readdir(DirOf(rec));
        if (entry == nullptr)
            return errno == 0 ? ioNoMoreFiles : ErrorCodeFromErrno(errno);
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        if (!MatchesName(pattern, name))
            continue;
        const int attr = AttributesOf(DirOf(rec), *entry);
        if ((attr & ~rec.mask & (faHidden | faDirectory)) != 0)
            continue;
        rec.Name = name;
        rec.Attr = attr;
        return 0;
    }
}

}  // namespace

const SearchCalls& SystemSearchCalls()
{
    return kPosixSearchCalls;
}

bool MatchesPattern(std::string_view name, std::string_view pattern)
{
    return MatchesName(ReadPattern(pattern), name);
}

int FindFirst(std::string_view pattern, int mask, TSearchRec& rec)
{
    // A search still open in `rec` is closed first, while rec.calls is still the table that opened
    // it.
    FindClose(rec);
    std::string folder = ".";
    std::string_view namePattern = pattern;
    if (const auto slash = pattern.rfind('/'); slash != std::string_view::npos) {
        folder.assign(pattern.substr(0, slash == 0 ? 1 : slash));
        namePattern = pattern.substr(slash + 1);
    }
    rec.calls = CurrentSearchCalls();
    rec.pattern.assign(namePattern);
    rec.mask = mask;
    rec.handle = rec.calls->opendir(folder.c_str());
    if (rec.handle == nullptr)
        return ErrorCodeFromErrno(errno);
    return DeliverNext(rec);
}

int FindNext(TSearchRec& rec)
{
    return DeliverNext(rec);
}

void FindClose(TSearchRec& rec)
{
    // The handle is cleared as it is closed, so a second call does nothing and a later FindNext
    // gets ioNoMoreFiles.
    if (rec.handle != nullptr)
        rec.calls->closedir(static_cast<DIR*>(std::exchange(rec.handle, nullptr)));
}

}  // namespace drumo
