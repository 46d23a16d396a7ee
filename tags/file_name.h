// What a music file's name says of the song, for the texts and numbers that
// no tag gives: its title, its artist when the name is "Artist - Title",
// and its track number when the name starts with one. Nothing here reads a
// file or knows of TagLib.
//
// How a name is read, in this order:
//  1. A name that is not valid UTF-8 gives nothing: its title stays the
//     file name as it is, byte for byte.
//  2. The extension goes: the last "." and what follows it, unless only dots
//     come before that dot (".mp3" is a name with no extension, as a file
//     that starts with a dot is on Linux).
//  3. Underscores are spaces when the rest holds no space (U+0020):
//     "01_Kino_-_Gruppa_krovi" reads as "01 Kino - Gruppa krovi", while
//     "My_Band - Song" keeps its underscore.
//  4. A leading track number goes, with what separates it from the rest:
//     two digits (01 to 99) or three with a leading zero (001 to 099),
//     followed by " ", ". " or a dash with a space on each side (" - ",
//     " – ", " — "); a single digit (1 to 9) only before ". " or such a
//     dash. "1-01 " (a disc of one or two digits, a hyphen, the track's
//     number as above, then one of those) gives the disc and the track. A
//     number that is all the name is ("01", "1-01") gives the number and
//     stays the title. A number joined to letters ("2Pac", "Track03",
//     "01-Intro"), one of three digits without a leading zero ("311 -
//     Amber") and a single digit before a bare space ("3 Doors Down") are
//     part of the title. A band whose name starts with two digits and a
//     space ("50 Cent - In da Club") reads as a track number: the name alone
//     cannot tell it from an album's "10 Song", the far more common name.
//  5. What remains is the title. It splits into artist and title at the
//     first dash with a space on each side (" - ", " – ", " — "), when there
//     is text on both sides: "a - b - c" is the artist "a" and the title
//     "b - c"; "AC-DC - Back in Black" and "Би-2 - Полковнику никто не
//     пишет" split at the spaced dash only; "- .mp3" and " - Song" have no
//     artist.
//  6. Every text is cleaned as a tag's text is (CleanTagText: no control
//     characters, no white space at the ends, at most 255 bytes). A title
//     that comes out empty ("01 .mp3", " .mp3") falls back to the name
//     without its extension, number and all ("01"), then to the whole file
//     name (".mp3"), so that it is empty only for a name that is no UTF-8
//     or nothing but white space and control characters.
#pragma once

#include "tags/track_texts.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace drumo {

struct FileNameTexts {
    std::string title;              // the name without extension and track number
    std::string artist;             // of "Artist - Title", with splitTitle; else empty
    std::string splitTitle;         // the title after the artist; else empty
    std::uint32_t trackNumber = 0;  // 0: the name gives none
    std::uint32_t discNumber = 0;   // 0: the name gives none
};

// What `name` (a file's name, UTF-8) gives, read as above.
FileNameTexts TextsFromFileName(std::string_view name);

// Which of a track's fields were filled from its file name.
struct FromFileName {
    bool title = false;
    bool artist = false;
    bool trackNumber = false;
    bool discNumber = false;

    bool operator==(const FromFileName&) const = default;
};

// Fills what the tags left empty (an empty text, a number 0) from the name:
// the artist and the title of "Artist - Title" when the tags give neither a
// title nor an artist; else the title alone (the whole name, unsplit) when
// they give no title; the track and disc number each when the tags give
// none. The album and the genre are never the name's. Returns which fields
// it filled.
FromFileName FillFromFileName(TrackTexts& texts, std::uint32_t& trackNumber,
                              std::uint32_t& discNumber, const FileNameTexts& name);

}  // namespace drumo
