/*
 * Builds the expected bytes of a database from plain record tables and compares them with actual
 * bytes. The small byte helpers feed the record functions, which return fields at relative offsets
 * and write nothing. ComposeDatabase computes the section sizes first, because headers near the
 * start state the lengths of what follows, then places the records while a running offset checks
 * those sizes. Compose turns the list into bytes, and ExpectedImage runs both steps. Mistakes in
 * an expectation are reported with ADD_FAILURE, which does not stop the test, so each function
 * still returns a value.
 */
#include "tests/support/expected_image.h"

#include <algorithm>
#include <sstream>
#include <utility>

namespace drumo::test {

Bytes Text(std::string_view text)
{
    // No terminating zero is added, so the byte count equals text.size(), which the length fields
    // and record totals rely on.
    return Bytes(text.begin(), text.end());
}

Bytes Hex(std::initializer_list<std::uint8_t> bytes)
{
    return Bytes(bytes);
}

Bytes B8(std::uint8_t value)
{
    // The braces make a vector of one byte holding value; parentheses would make a vector of value
    // zero bytes.
    return {value};
}

Bytes B32(std::uint32_t value)
{
    // Each cast keeps the low eight bits of the shifted value, so 188 becomes 00 00 00 BC.
    return {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
            static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
}

// ---------------------------------------------------------------------------
// The records.

Record DatabaseHeader(std::uint32_t total)
{
    // Offset 4 holds the record's own 104 bytes, which is why the first dataset is placed at 104;
    // offset 8 holds the length of the whole image.
    return {0,
            {{0, Text("dbhm")},
             {4, B32(104)},
             {8, B32(total)},
             {12, B32(1)},
             {16, B32(13)},
             {20, B32(3)},
             {24, Text("Drumo :)")},
             {32, B8(0x02)}}};
}

// The total covers the 96 bytes of this header and everything in the dataset, so the next dataset
// starts at `at` + total.
Record Dataset(std::size_t at, std::uint32_t total, std::uint32_t type)
{
    return {at, {{0, Text("dshm")}, {4, B32(96)}, {8, B32(total)}, {12, B32(type)}}};
}

// Unlike the dataset header, offset 8 holds the number of tracks here, not a length in bytes.
Record TrackList(std::size_t at, std::uint32_t count)
{
    return {at, {{0, Text("tlhm")}, {4, B32(92)}, {8, B32(count)}}};
}

// The size must cover the item's 244 bytes and its six string records. The id has to match the one
// PlaylistItem gives for the same track, and the serial is stored twice, at 116 and 172.
Record TrackItem(std::size_t at, Kind kind, std::uint32_t size, std::uint32_t id,
                 std::uint32_t serial)
{
    const bool mpeg = kind == Kind::Mpeg;
    return {at,
            {{0, Text("tihm")},
             {4, B32(244)},
             {8, B32(size)},
             {12, B32(6)},
             {16, B32(id)},
             {20, B32(1)},
             {40, Hex({0x00, 0xFE, 0xFE, 0xFE})},
             {104, B32(mpeg ? 13 : 188)},
             {116, B32(serial)},
             {121, B8(mpeg ? 0x28 : 0x14)},
             {124, Hex({0x00, 0x00, 0xFF, 0xFF})},
             {136, mpeg ? Hex({0x47, 0x2C, 0x44, 0x00}) : Hex({0x46, 0xFA, 0x00, 0x00})},
             {145, B8(mpeg ? 0x0C : 0x33)},
             {147, B8(0x01)},
             {164, B8(0x02)},
             {172, B32(serial)}}};
}

// The text starts at offset 40, so a consistent total is 40 + text.size(). The total is not
// derived here; a wrong one from the caller goes into the image as given.
Record String(std::size_t at, std::uint32_t type, std::uint32_t total, std::string_view text)
{
    return {at,
            {{0, Text("dohm")},
             {4, B32(24)},
             {8, B32(total)},
             {12, B32(type)},
             {24, B32(2)},
             {28, B32(static_cast<std::uint32_t>(text.size()))},
             {32, B8(0x01)},
             {40, Text(text)}}};
}

Record PlaylistList(std::size_t at)
{
    return {at, {{0, Text("plhm")}, {4, B32(92)}, {8, B32(1)}}};
}

// The total runs from this record to the end of its dataset: 1207 + 120n is the dataset's 1395 +
// 120n less the 188 bytes before the playlist.
Record Playlist(std::size_t at, std::uint32_t total, std::uint32_t items)
{
    return {at,
            {{0, Text("pyhm")},
             {4, B32(108)},
             {8, B32(total)},
             {12, B32(7)},
             {16, B32(items)},
             {20, B8(0x01)},
             {41, B8(0x01)},
             {44, B32(1)}}};
}

// The total 51 is 40 bytes before the text plus the 11 bytes of the title; a title of another
// length would shift every later offset in the dataset.
Record PlaylistTitle(std::size_t at)
{
    return String(at, 1, 51, "DRUMO TRANS");
}

// The record spans 648 bytes though its last field ends at 189; the rest stays zero. The nine
// entries match the count at offset 48.
Record ViewRecord(std::size_t at)
{
    // Column entries at 56 + 16 * (entry - 1): number, width, flag.
    return {at,
            {{0, Text("dohm")},
             {4, B32(24)},
             {8, B32(648)},
             {12, B32(100)},
             {40, Hex({0x00, 0x84})},
             {42, Hex({0x00, 0x01})},
             {44, B32(1)},
             {48, B32(9)},
             {56, Hex({0x00, 1, 0x00, 35, 0})},
             {72, Hex({0x00, 2, 0x00, 200, 0})},
             {88, Hex({0x00, 13, 0x00, 59, 0})},
             {104, Hex({0x00, 4, 0x00, 125, 0})},
             {120, Hex({0x00, 3, 0x00, 125, 0})},
             {136, Hex({0x00, 8, 0x00, 80, 0})},
             {152, Hex({0x00, 23, 0x00, 79, 1})},
             {168, Hex({0x00, 20, 0x00, 80, 1})},
             {184, Hex({0x00, 21, 0x00, 125, 1})}}};
}

Record IndexRecord(std::size_t at, std::uint8_t sortKind, std::uint8_t count)
{
    return {at,
            {{0, Text("dohm")},
             {4, B32(24)},
             {8, B32(80)},
             {12, B32(52)},
             {24, B8(sortKind)},
             {28, B8(count)},
             {72, B8(0x01)}}};
}

// The total of 120 takes in the 76 bytes of the item and the 44 bytes of the PositionRecord right
// behind it, which carries the same position.
Record PlaylistItem(std::size_t at, std::uint32_t position, std::uint32_t id, Kind kind)
{
    return {at,
            {{0, Text("pihm")},
             {4, B32(76)},
             {8, B32(120)},
             {12, B32(1)},
             {20, B32(position)},
             {24, B32(id)},
             {28, B32(kind == Kind::Mpeg ? 13 : 188)}}};
}

Record PositionRecord(std::size_t at, std::uint32_t position)
{
    return {at,
            {{0, Text("dohm")}, {4, B32(24)}, {8, B32(44)}, {12, B32(100)}, {24, B32(position)}}};
}

// ---------------------------------------------------------------------------
// Composition and comparison.

Bytes Compose(std::size_t length, const std::vector<Record>& records)
{
    Bytes image(length, 0);
    // Stored bytes are tracked apart from the image, since a field may store zeros and the image
    // alone could not show that they were set.
    std::vector<bool> taken(length, false);
    for (const Record& record : records) {
        for (const Field& field : record.fields) {
            const std::size_t start = record.at + field.offset;
            // A field that does not fit is skipped whole, so the loop below never indexes past the
            // vectors: four bytes at 102 in an image of 104 would end at 106.
            if (start + field.bytes.size() > length) {
                ADD_FAILURE() << "expected field at " << start << " reaches past " << length;
                continue;
            }
            for (std::size_t i = 0; i < field.bytes.size(); ++i) {
                if (taken[start + i])
                    ADD_FAILURE() << "expected fields overlap at " << start + i;
                // After an overlap is reported the later field wins, and checking goes on with the
                // remaining bytes.
                taken[start + i] = true;
                image[start + i] = field.bytes[i];
            }
        }
    }
    return image;
}

testing::AssertionResult SameBytes(std::span<const std::uint8_t> actual,
                                   std::span<const std::uint8_t> expected)
{
    std::ostringstream diff;
    int shown = 0;
    std::size_t differing = 0;
    // Only the common prefix is compared byte by byte. Extra bytes on either side are not counted
    // as differing, but the unequal lengths still fail the comparison below.
    const std::size_t common = std::min(actual.size(), expected.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (actual[i] == expected[i])
            continue;
        ++differing;
        // At most 12 offsets are listed while differing keeps counting, so the message stays short
        // for a badly shifted image. The int casts print numbers instead of characters.
        if (shown++ < 12)
            diff << "\n  offset " << i << ": got " << int(actual[i]) << ", expected "
                 << int(expected[i]);
    }
    if (differing == 0 && actual.size() == expected.size())
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "length " << actual.size() << ", expected " << expected.size() << "; " << differing
           << " differing bytes" << diff.str();
}

// ---------------------------------------------------------------------------
// Whole databases.

Kind KindOfName(std::string_view name)
{
    // Only the last byte is tested and its case matters: "x.MP3" is MPEG, while "x.M4A" ends in
    // "A" and fails.
    if (!name.empty() && name.back() == '3')
        return Kind::Mpeg;
    if (!name.empty() && name.back() == 'a')
        return Kind::Aac;
    ADD_FAILURE() << "the name \"" << name << "\" ends in neither \"3\" nor \"a\"";
    return Kind::Aac;
}

namespace {

std::uint32_t U32(std::size_t value)
{
    return static_cast<std::uint32_t>(value);
}

// Empty means not given, so a track cannot ask for a text of zero length.
std::string OrFixed(const std::string& text, const std::string& fixed)
{
    return text.empty() ? fixed : text;
}

// The record tables' track size: the 244-byte item header and its six
// string records, 524 + 2L bytes for an MPEG name of L bytes, 523 + 2L for
// an AAC one; texts read from tags replace the lengths of the fixed ones.
std::size_t TrackSize(const ExpectedTrack& track)
{
    // The fixed part is 244 + 6 * 40 bytes, one for the colon, 3 + 16 + 5 for the fixed texts, and
    // 15 or 14 for the kind's text. An MPEG "a.mp3" gives 524 + 10 = 534; with the title "Hi" it
    // is 534 + 2 - 5 = 531.
    const std::size_t fixed = track.kind == Kind::Mpeg ? 524 : 523;
    return fixed + 2 * track.name.size() + OrFixed(track.title, track.name).size() -
           track.name.size() + OrFixed(track.artist, "ASD").size() - 3 +
           OrFixed(track.album, "QEV Company prog").size() - 16 +
           OrFixed(track.genre, "Genre").size() - 5;
}

// The track item for track k at `at` and its six string records after it;
// returns where the last string record ends.
std::size_t AddTrack(std::vector<Record>& records, std::size_t at, int k,
                     const ExpectedTrack& track)
{
    const bool mpeg = track.kind == Kind::Mpeg;
    const std::uint32_t id = U32(2 * k + 175);
    Record item = TrackItem(at, track.kind, U32(TrackSize(track)), id, U32(k + 10));
    for (const Field& number : track.numbers) {
        // The fixed field at the same offset has to go first, or Compose would report an overlap.
        // Only equal offsets are matched, so a replacement that covers a neighbouring field still
        // fails there.
        std::erase_if(item.fields, [&](const Field& f) { return f.offset == number.offset; });
        item.fields.push_back(number);
    }
    records.push_back(std::move(item));
    // The array order is the order of the records in the image, not that of their type numbers.
    // The last text uses the file name even when a title replaces the first.
    const std::pair<std::uint32_t, std::string> strings[] = {
        {1, OrFixed(track.title, track.name)},
        {4, OrFixed(track.artist, "ASD")},
        {3, OrFixed(track.album, "QEV Company prog")},
        {5, OrFixed(track.genre, "Genre")},
        {6, mpeg ? "MPEG audio file" : "ACC audio file"},
        {2, ":" + track.name},
    };
    std::size_t p = at + 244;
    for (const auto& [type, text] : strings) {
        const std::size_t total = 40 + text.size();
        records.push_back(String(p, type, U32(total), text));
        p += total;
    }
    return p;
}

// One playlist dataset at D: the fixed records up to relative offset 1395,
// then an item and its position record per track.
void AddPlaylistDataset(std::vector<Record>& records, std::size_t d, std::uint32_t type,
                        const std::vector<ExpectedTrack>& tracks)
{
    const std::size_t n = tracks.size();
    // Relative to d, the playlist list is at 96, the playlist at 188, the title at 296, the view
    // at 347 and five index records of 80 bytes from 995, which ends at 1395.
    records.push_back(Dataset(d, U32(1395 + 120 * n), type));
    records.push_back(PlaylistList(d + 96));
    records.push_back(Playlist(d + 188, U32(1207 + 120 * n), U32(n)));
    records.push_back(PlaylistTitle(d + 296));
    records.push_back(ViewRecord(d + 347));
    const std::uint8_t sortKinds[] = {3, 5, 4, 7, 18};
    // The cast holds up to 255 tracks; 256 would wrap to 0, which is why ComposeDatabase reports
    // larger counts.
    const auto count = static_cast<std::uint8_t>(n);
    for (std::size_t i = 0; i < 5; ++i)
        records.push_back(IndexRecord(d + 995 + 80 * i, sortKinds[i], count));
    for (std::size_t k = 1; k <= n; ++k) {
        const std::size_t item = d + 1395 + 120 * (k - 1);
        // Track k has the id 2k + 175 and the position 2k + 176, so track 1 gets 177 and 178. The
        // id formula must stay equal to the one in AddTrack.
        const std::uint32_t position = U32(2 * k + 176);
        records.push_back(PlaylistItem(item, position, U32(2 * k + 175), tracks[k - 1].kind));
        records.push_back(PositionRecord(item + 76, position));
    }
}

}  // namespace

ExpectedDatabase ComposeDatabase(const std::vector<ExpectedTrack>& tracks)
{
    const std::size_t n = tracks.size();
    // The count is one byte in the index records.
    if (n < 1 || n > 255)
        ADD_FAILURE() << "a database lists 1 to 255 tracks, not " << n;

    std::size_t sizes = 0;
    for (const ExpectedTrack& track : tracks)
        sizes += TrackSize(track);
    // 188 is the dataset header's 96 bytes plus the track list's 92.
    const std::size_t trackDataset = 188 + sizes;
    const std::size_t playlistDataset = 1395 + 120 * n;

    ExpectedDatabase database;
    // One MPEG track "a.mp3" of 534 bytes gives 104 + 722 + 2 * 1515 = 3856.
    database.length = 104 + trackDataset + 2 * playlistDataset;
    std::vector<Record>& records = database.records;
    records.push_back(DatabaseHeader(U32(database.length)));
    records.push_back(Dataset(104, U32(trackDataset), 1));
    records.push_back(TrackList(200, U32(n)));

    // The first track item follows the 104, 96 and 92 bytes of the three records above.
    std::size_t p = 292;
    for (std::size_t k = 1; k <= n; ++k) {
        const ExpectedTrack& track = tracks[k - 1];
        const std::size_t end = AddTrack(records, p, static_cast<int>(k), track);
        if (end != p + TrackSize(track))
            ADD_FAILURE() << "the records of track " << k << " end at " << end << ", its size says "
                          << p + TrackSize(track);
        // The offset advances by the computed size, not by end, so one wrong track is reported on
        // its own and does not move the tracks after it.
        p += TrackSize(track);
    }
    // Both playlist datasets have the same contents and size; only the type in their headers
    // differs.
    for (const std::uint32_t type : {3u, 2u}) {
        AddPlaylistDataset(records, p, type, tracks);
        p += playlistDataset;
    }
    if (p != database.length)
        ADD_FAILURE() << "the datasets end at " << p << ", not at " << database.length;
    return database;
}

Bytes ExpectedImage(const std::vector<std::string>& names)
{
    // The texts and numbers stay empty, so these tracks get the fixed ones.
    std::vector<ExpectedTrack> tracks;
    for (const std::string& name : names)
        tracks.push_back({name, KindOfName(name)});
    return ExpectedImage(tracks);
}

Bytes ExpectedImage(const std::vector<ExpectedTrack>& tracks)
{
    const ExpectedDatabase database = ComposeDatabase(tracks);
    return Compose(database.length, database.records);
}

}  // namespace drumo::test
