#include "output/tag_order.h"

#include "scan/order.h"
#include "scan/scan.h"
#include "scan/subfolders.h"
#include "tags/client.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace drumo {

namespace {

// What a file is ordered by, and what the press keeps of its reading.
struct Candidate {
    std::string name;
    TrackTexts texts;
    TrackNumbers numbers;
    std::vector<std::string> notes;  // what happened to its reading, if anything
};

// Whether `a` comes before `b` in the tags' order.
bool TagOrderBefore(const Candidate& a, const Candidate& b)
{
    const bool aAlbum = !a.texts.album.empty();
    const bool bAlbum = !b.texts.album.empty();
    if (aAlbum != bAlbum)
        return aAlbum;
    if (const int album = CompareNames(a.texts.album, b.texts.album); album != 0)
        return album < 0;
    // Within an album by disc and then by track number; a file whose tags
    // give neither (0) comes first, as a single disc's tracks do.
    if (a.numbers.discNumber != b.numbers.discNumber)
        return a.numbers.discNumber < b.numbers.discNumber;
    if (a.numbers.trackNumber != b.numbers.trackNumber)
        return a.numbers.trackNumber < b.numbers.trackNumber;
    return NameBefore(a.name, b.name);
}

}  // namespace

void ScanInTagOrder(const PressOptions& options, PressReport& report, TagReaderAhead& reader)
{
    std::vector<PassedOver> passedOver;
    std::vector<std::string> names =
        options.subfolders ? MusicPathsBelow(ScanOrder::Folder, passedOver) : MusicNamesInFolder();
    std::vector<Candidate> candidates(names.size());
    // The tags of a table's worth of files at a time.
    for (std::size_t first = 0; first < names.size(); first += MusicFilesCeiling) {
        NameTable batch;
        batch.limit = MusicFilesCeiling;
        for (std::size_t i = first; i < names.size() && batch.count < MusicFilesCeiling; ++i)
            batch.slots[batch.count++] = names[i];
        std::vector<TagNote> notes;
        TrackNumberTable numbers{};
        const TrackTextTable texts = ReadTrackTextsInReader(
            batch, options.tagCharset, options.tagReader, notes, numbers, reader);
        for (int k = 1; k <= batch.count; ++k) {
            Candidate& candidate = candidates[first + static_cast<std::size_t>(k - 1)];
            candidate.name = std::move(batch.slots[static_cast<std::size_t>(k - 1)]);
            candidate.texts = texts[static_cast<std::size_t>(k - 1)];
            candidate.numbers = numbers[static_cast<std::size_t>(k - 1)];
        }
        for (TagNote& note : notes)
            candidates[first + static_cast<std::size_t>(note.track - 1)].notes.push_back(
                std::move(note.what));
    }
    std::sort(candidates.begin(), candidates.end(), TagOrderBefore);

    std::vector<std::string> ordered;
    ordered.reserve(candidates.size());
    for (const Candidate& candidate : candidates)
        ordered.push_back(candidate.name);
    TakeInOrder(report.names, options.limit, std::move(ordered));
    report.names.passedOver = std::move(passedOver);
    for (int k = 1; k <= report.names.count; ++k) {
        Candidate& candidate = candidates[static_cast<std::size_t>(k - 1)];
        report.texts[static_cast<std::size_t>(k - 1)] = std::move(candidate.texts);
        report.numbers[static_cast<std::size_t>(k - 1)] = candidate.numbers;
        for (std::string& what : candidate.notes)
            report.tagNotes.push_back({k, std::move(what)});
    }
    report.fromFileName = FillFromFileNames(report.names, report.texts, report.numbers);
}

}  // namespace drumo
