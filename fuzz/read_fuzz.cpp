// Feeds arbitrary bytes to the database reader (itdb/read.h) as a database
// file and checks what it makes of them on its own terms (AddressSanitizer
// sees any read past the bytes):
//  - a fault lies inside the bytes and names at most four letters; an empty
//    input is the fault Empty and nothing else is;
//  - the tracks are numbered 1, 2, ... in their order, and their texts are
//    no longer than the bytes could hold (UTF-16 grows by half at most);
//  - the same bytes read the same, and a well-formed database reads the
//    same with bytes after the end its header gives;
//  - the check over a well-formed reading, every location's file present
//    and every path listed, agrees exactly when every location names a
//    path.
#include "itdb/check.h"
#include "itdb/read.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

namespace {

[[noreturn]] void Broken(const char* what)
{
    std::fprintf(stderr, "reader invariant broken: %s\n", what);
    std::abort();
}

void Require(bool holds, const char* what)
{
    if (!holds)
        Broken(what);
}

bool SameReading(const drumo::DatabaseReading& a, const drumo::DatabaseReading& b)
{
    return a.tracks == b.tracks && a.fault == b.fault && a.faultOffset == b.faultOffset &&
           a.faultRecord == b.faultRecord;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    const drumo::DatabaseReading reading = drumo::ReadDatabase(bytes);

    Require((reading.fault == drumo::ReadFault::Empty) == (size == 0), "Empty is an empty input");
    if (!drumo::WellFormed(reading) && size > 0) {
        Require(reading.faultOffset < size, "the fault lies inside the bytes");
        Require(!reading.faultRecord.empty() && reading.faultRecord.size() <= 4,
                "the fault names its record");
    }
    std::size_t textBytes = 0;
    for (std::size_t i = 0; i < reading.tracks.size(); ++i) {
        const drumo::ReadTrack& track = reading.tracks[i];
        Require(track.number == i + 1, "tracks numbered in their order");
        textBytes +=
            track.title.size() + track.artist.size() + track.album.size() + track.location.size();
    }
    Require(2 * textBytes <= 3 * size, "texts no longer than the bytes hold");
    Require(SameReading(reading, drumo::ReadDatabase(bytes)), "the same bytes read the same");
    if (!drumo::WellFormed(reading))
        return 0;

    std::vector<std::uint8_t> longer(data, data + size);
    longer.insert(longer.end(), {0x64, 0x62, 0x68, 0x6d, 0xFF, 0xFF, 0xFF, 0xFF});
    Require(SameReading(reading, drumo::ReadDatabase(longer)),
            "bytes after the header's end change the reading");

    std::vector<std::string> paths;
    bool everyLocationAPath = true;
    for (const drumo::ReadTrack& track : reading.tracks) {
        std::string path = drumo::LocationPath(track.location);
        everyLocationAPath = everyLocationAPath && !path.empty();
        if (!path.empty())
            paths.push_back(std::move(path));
    }
    const drumo::CheckOutcome outcome =
        drumo::DecideCheck(reading, paths, [](const std::string&) { return true; });
    Require(outcome.found.size() == reading.tracks.size(), "one finding per track");
    Require(outcome.unlisted.empty(), "every listed path is listed");
    Require((outcome.exitCode == drumo::CheckAgrees) == everyLocationAPath,
            "the check agrees when every location is a file there");
    return 0;
}
