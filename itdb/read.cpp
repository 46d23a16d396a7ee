#include "itdb/read.h"

#include "itdb/format.h"

#include <algorithm>
#include <utility>

namespace drumo {

namespace {

// The bytes being read and what was read of them so far.
struct Reader {
    std::span<const std::uint8_t> bytes;
    DatabaseReading reading;
};

// A record's first twelve bytes: its stored tag, its header length and its
// total length (or, for a list record, its count).
struct Head {
    std::size_t at = 0;
    const std::uint8_t* tag = nullptr;
    std::uint32_t headerLength = 0;
    std::uint32_t totalOrCount = 0;
};

// The smallest header each record needs for the fields read from it.
constexpr std::uint32_t kHeadLength = 12;
constexpr std::uint32_t kTypedHeadLength = 16;                        // a type at offset 12
constexpr std::uint32_t kTrackItemLeast = format::TrackLengthAt + 4;  // the length at 40

// A BE32 at an offset that the caller has checked lies inside the bytes.
std::uint32_t Be32(const Reader& r, std::size_t offset)
{
    const std::uint8_t* p = r.bytes.data() + offset;
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// Whether the stored tag is `name` reversed ("mhit" stored as "tihm").
bool IsTag(const Head& head, const char* name)
{
    return head.tag[0] == name[3] && head.tag[1] == name[2] && head.tag[2] == name[1] &&
           head.tag[3] == name[0];
}

// The name of the record at `at` as the format spells it: the stored tag's
// bytes (those that lie inside the file) reversed.
std::string RecordName(const Reader& r, std::size_t at)
{
    std::string name;
    for (std::size_t k = std::min<std::size_t>(4, r.bytes.size() - at); k > 0; --k) {
        const char c = static_cast<char>(r.bytes[at + k - 1]);
        const bool plain =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        name += plain ? c : '?';
    }
    return name;
}

bool Fault(Reader& r, ReadFault fault, std::size_t at)
{
    r.reading.fault = fault;
    r.reading.faultOffset = at;
    r.reading.faultRecord = RecordName(r, at);
    return false;
}

// The head of the record at `at`, which must lie before `end`.
bool ReadHead(Reader& r, std::size_t at, std::size_t end, Head& head)
{
    if (end - at < kHeadLength)
        return Fault(r, ReadFault::PastTheEnd, at);
    head = {at, r.bytes.data() + at, Be32(r, at + 4), Be32(r, at + 8)};
    return true;
}

// A record that encloses what its total length says: a header of at least
// `least` bytes inside the total, the total inside `end`.
bool CheckExtent(Reader& r, const Head& head, std::size_t end, std::uint32_t least)
{
    if (head.headerLength < least || head.totalOrCount < head.headerLength)
        return Fault(r, ReadFault::BadLength, head.at);
    if (head.totalOrCount > end - head.at)
        return Fault(r, ReadFault::PastTheEnd, head.at);
    return true;
}

// Appends the code point as UTF-8.
void AppendUtf8(std::string& text, char32_t c)
{
    if (c < 0x80) {
        text += static_cast<char>(c);
    } else if (c < 0x800) {
        text += static_cast<char>(0xC0 | c >> 6);
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        text += static_cast<char>(0xE0 | c >> 12);
        text += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | c >> 18);
        text += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        text += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// UTF-16 in the database's byte order (big-endian) as UTF-8; a surrogate
// without its partner becomes U+FFFD, an odd last byte is dropped.
std::string FromUtf16(const std::uint8_t* p, std::size_t length)
{
    std::string text;
    const std::size_t units = length / 2;
    for (std::size_t k = 0; k < units; ++k) {
        const char32_t unit = char32_t{p[2 * k]} << 8 | p[2 * k + 1];
        if (unit >= 0xD800 && unit <= 0xDBFF && k + 1 < units) {
            const char32_t low = char32_t{p[2 * k + 2]} << 8 | p[2 * k + 3];
            if (low >= 0xDC00 && low <= 0xDFFF) {
                AppendUtf8(text, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                ++k;
                continue;
            }
        }
        AppendUtf8(text, unit >= 0xD800 && unit <= 0xDFFF ? 0xFFFD : unit);
    }
    return text;
}

// The text of the string record `head` (its extent checked).
bool ReadString(Reader& r, const Head& head, std::string& text)
{
    const std::size_t textAt = head.at + format::StringRecordPrefix;
    if (head.totalOrCount < format::StringRecordPrefix ||
        Be32(r, head.at + format::StringLengthAt) > head.totalOrCount - format::StringRecordPrefix)
        return Fault(r, ReadFault::BadString, head.at);
    const std::uint32_t length = Be32(r, head.at + format::StringLengthAt);
    const std::uint8_t* p = r.bytes.data() + textAt;
    if (Be32(r, head.at + format::StringEncodingAt) == format::Utf8Encoding)
        text.assign(reinterpret_cast<const char*>(p), length);
    else
        text = FromUtf16(p, length);
    return true;
}

// The string records of the track item `item` that name it, up to its end.
bool ReadTrackItem(Reader& r, const Head& item)
{
    ReadTrack track;
    track.number = static_cast<std::uint32_t>(r.reading.tracks.size() + 1);
    track.identifier = Be32(r, item.at + format::TrackIdentifierAt);
    track.length = Be32(r, item.at + format::TrackLengthAt);
    const std::size_t end = item.at + item.totalOrCount;
    Head child;
    for (std::size_t p = item.at + item.headerLength; p < end; p += child.totalOrCount) {
        if (!ReadHead(r, p, end, child))
            return false;
        const bool dataObject = IsTag(child, format::DataObjectTag);
        if (!CheckExtent(r, child, end, dataObject ? kTypedHeadLength : kHeadLength))
            return false;
        if (!dataObject)
            continue;
        std::string* text = nullptr;
        switch (Be32(r, p + format::DataObjectTypeAt)) {
        case format::StringTitle: text = &track.title; break;
        case format::StringArtist: text = &track.artist; break;
        case format::StringAlbum: text = &track.album; break;
        case format::StringLocation: text = &track.location; break;
        default: break;  // the other texts and data objects are not needed
        }
        if (text != nullptr && !ReadString(r, child, *text))
            return false;
    }
    r.reading.tracks.push_back(std::move(track));
    return true;
}

// The track list and the track items of the dataset `dataset`.
bool ReadTrackDataset(Reader& r, const Head& dataset)
{
    const std::size_t end = dataset.at + dataset.totalOrCount;
    bool listSeen = false;
    std::size_t listAt = 0;
    std::uint32_t count = 0;
    Head child;
    for (std::size_t p = dataset.at + dataset.headerLength; p < end;) {
        if (!ReadHead(r, p, end, child))
            return false;
        if (IsTag(child, format::TrackListTag)) {
            // A list record's extent is its header: its count is no length.
            if (child.headerLength < kHeadLength)
                return Fault(r, ReadFault::BadLength, p);
            if (child.headerLength > end - p)
                return Fault(r, ReadFault::PastTheEnd, p);
            if (!listSeen)
                listAt = p, count = child.totalOrCount, listSeen = true;
            p += child.headerLength;
            continue;
        }
        const bool trackItem = IsTag(child, format::TrackItemTag);
        if (!CheckExtent(r, child, end, trackItem ? kTrackItemLeast : kHeadLength))
            return false;
        if (trackItem && !listSeen)
            return Fault(r, ReadFault::NoTrackList, dataset.at);
        if (trackItem && !ReadTrackItem(r, child))
            return false;
        p += child.totalOrCount;
    }
    if (!listSeen)
        return Fault(r, ReadFault::NoTrackList, dataset.at);
    if (r.reading.tracks.size() != count)
        return Fault(r, ReadFault::WrongTrackCount, listAt);
    return true;
}

bool ReadWholeDatabase(Reader& r)
{
    if (r.bytes.empty()) {
        r.reading.fault = ReadFault::Empty;
        return false;
    }
    Head header;
    if (!ReadHead(r, 0, r.bytes.size(), header))
        return false;
    if (!IsTag(header, format::DatabaseTag))
        return Fault(r, ReadFault::NotADatabase, 0);
    if (!CheckExtent(r, header, r.bytes.size(), kHeadLength))
        return false;
    // The datasets, up to the end that the header gives; the first of tracks
    // is read, every other one passed over.
    bool tracksRead = false;
    Head child;
    for (std::size_t p = header.headerLength; p < header.totalOrCount; p += child.totalOrCount) {
        if (!ReadHead(r, p, header.totalOrCount, child))
            return false;
        const bool dataset = IsTag(child, format::DatasetTag);
        if (!CheckExtent(r, child, header.totalOrCount, dataset ? kTypedHeadLength : kHeadLength))
            return false;
        if (dataset && !tracksRead && Be32(r, p + format::DatasetTypeAt) == format::TrackDataset) {
            if (!ReadTrackDataset(r, child))
                return false;
            tracksRead = true;
        }
    }
    if (!tracksRead)
        return Fault(r, ReadFault::NoTrackDataset, 0);
    return true;
}

}  // namespace

DatabaseReading ReadDatabase(std::span<const std::uint8_t> bytes)
{
    Reader reader{bytes, {}};
    ReadWholeDatabase(reader);
    return std::move(reader.reading);
}

bool WellFormed(const DatabaseReading& reading)
{
    return reading.fault == ReadFault::None;
}

}  // namespace drumo
