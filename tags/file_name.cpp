/*
 * Reads a song's title, artist, track and disc number out of a file's name, then puts them where
 * the tags gave nothing. The reading cuts the name from both ends: the extension first, then a
 * leading number with its separator, and what is left is the title, which a spaced dash may also
 * split into artist and title. The helpers pass byte offsets and lengths, so one cut removes
 * number and separator together. The fill step takes an empty text or a 0 as not given, so it has
 * to run after the tags' values are in place.
 */
#include "tags/file_name.h"

#include "tags/text.h"
#include "text/utf8.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>

namespace drumo {

namespace {

// The dashes that part a name, each with a space on either side: hyphen,
// en dash, em dash.
constexpr std::string_view kDashes[] = {" - ", " \xE2\x80\x93 ", " \xE2\x80\x94 "};

// Both in bytes, the spaces included: 3 for the hyphen, 5 for the en and em dash.
struct Dash {
    std::size_t at;
    std::size_t length;
};

// The first spaced dash in `text`.
std::optional<Dash> FirstDash(std::string_view text)
{
    std::optional<Dash> first;
    for (const std::string_view dash : kDashes) {
        const std::size_t at = text.find(dash);
        // The kinds are tried in turn, so the smallest offset has to win: in "a – b - c" the
        // hyphen is found first, at byte 7, then gives way to the en dash at byte 1.
        if (at != std::string_view::npos && (!first || at < first->at))
            first = Dash{at, dash.size()};
    }
    return first;
}

// The name without its extension: up to the last dot, unless only dots
// come before it.
std::string_view WithoutExtension(std::string_view name)
{
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos ||
        name.substr(0, dot).find_first_not_of('.') == std::string_view::npos)
        return name;
    return name.substr(0, dot);
}

std::size_t DigitsAt(std::string_view text, std::size_t at)
{
    std::size_t end = at;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9')
        ++end;
    return end - at;
}

// Takes digits only. Callers check the length first, so at most three digits come here and the
// value cannot overflow.
std::uint32_t ValueOf(std::string_view digits)
{
    std::uint32_t value = 0;
    for (const char digit : digits)
        value = 10 * value + static_cast<std::uint32_t>(digit - '0');
    return value;
}

// Two digits (01-99) or three with a leading zero (001-099).
bool IsTrackDigits(std::string_view digits)
{
    // The value test turns away "00" and "000", which would otherwise read as 0, the mark for no
    // number.
    return (digits.size() == 2 || (digits.size() == 3 && digits[0] == '0')) && ValueOf(digits) > 0;
}

enum class Separator { None, End, Space, Marked };

// What follows a number at `at`, and how long it is: the end of the name,
// a mark (". " or a spaced dash) or a bare space.
Separator SeparatorAt(std::string_view text, std::size_t at, std::size_t& length)
{
    // `at` may equal the text's size (the number ends the name) but not pass it, or substr throws.
    const std::string_view rest = text.substr(at);
    length = 0;
    if (rest.empty())
        return Separator::End;
    for (const std::string_view dash : kDashes) {
        // The dashes begin with a space, so they are tried before the bare space; otherwise "5 -
        // Song" would count as Space and keep its 5 in the title.
        if (rest.starts_with(dash)) {
            length = dash.size();
            return Separator::Marked;
        }
    }
    if (rest.starts_with(". ")) {
        length = 2;
        return Separator::Marked;
    }
    if (rest.starts_with(' ')) {
        length = 1;
        return Separator::Space;
    }
    return Separator::None;
}

struct LeadingNumber {
    std::uint32_t track = 0;
    std::uint32_t disc = 0;
    std::size_t length = 0;  // of the number and its separator
};

// The track number (and disc) that `text` starts with, if any.
std::optional<LeadingNumber> ReadLeadingNumber(std::string_view text)
{
    const std::size_t first = DigitsAt(text, 0);
    if (first == 0)
        return std::nullopt;
    std::size_t separator = 0;
    const std::string_view lead = text.substr(0, first);
    if (first <= 2 && first < text.size() && text[first] == '-' && ValueOf(lead) > 0) {
        // For "1-01 Song" the runs are 1 and 2 digits and the separator 1, so 1 + 1 + 2 + 1 = 5
        // bytes go. In "01-Intro" the second run is empty and no number is taken.
        const std::size_t second = DigitsAt(text, first + 1);
        const std::string_view track = text.substr(first + 1, second);
        if (IsTrackDigits(track) &&
            SeparatorAt(text, first + 1 + second, separator) != Separator::None)
            return LeadingNumber{ValueOf(track), ValueOf(lead), first + 1 + second + separator};
        return std::nullopt;
    }
    const Separator after = SeparatorAt(text, first, separator);
    const bool taken =
        after != Separator::None &&
        (IsTrackDigits(lead) || (after == Separator::Marked && first == 1 && ValueOf(lead) > 0));
    if (!taken)
        return std::nullopt;
    return LeadingNumber{ValueOf(lead), 0, first + separator};
}

}  // namespace

FileNameTexts TextsFromFileName(std::string_view name)
{
    FileNameTexts texts;
    if (!IsUtf8(name))
        return texts;
    std::string stem(WithoutExtension(name));
    if (stem.find(' ') == std::string::npos)
        std::replace(stem.begin(), stem.end(), '_', ' ');

    // A view into `stem`, which must not change from here on; the underscores are replaced before,
    // so that "01_Kino" shows a space after its number.
    std::string_view rest = stem;
    if (const std::optional<LeadingNumber> number = ReadLeadingNumber(stem)) {
        texts.trackNumber = number->track;
        texts.discNumber = number->disc;
        rest.remove_prefix(number->length);
    }
    texts.title = CleanTagText(rest);
    if (texts.title.empty())
        texts.title = CleanTagText(stem);
    if (texts.title.empty())
        texts.title = CleanTagText(name);

    // Searched after the number is cut, so the dash in "05 - Song" is gone and 05 does not become
    // the artist.
    if (const std::optional<Dash> dash = FirstDash(rest)) {
        std::string artist = CleanTagText(rest.substr(0, dash->at));
        std::string title = CleanTagText(rest.substr(dash->at + dash->length));
        if (!artist.empty() && !title.empty()) {
            texts.artist = std::move(artist);
            texts.splitTitle = std::move(title);
        }
    }
    return texts;
}

FromFileName FillFromFileName(TrackTexts& texts, std::uint32_t& trackNumber,
                              std::uint32_t& discNumber, const FileNameTexts& name)
{
    FromFileName from;
    // Artist and title are filled only as a pair. When the tags give an artist but no title, the
    // unsplit name becomes the title, since its left part may not match that artist.
    if (texts.title.empty() && texts.artist.empty() && !name.artist.empty()) {
        texts.artist = name.artist;
        texts.title = name.splitTitle;
        from.artist = true;
        from.title = true;
    } else if (texts.title.empty() && !name.title.empty()) {
        texts.title = name.title;
        from.title = true;
    }
    if (trackNumber == 0 && name.trackNumber != 0) {
        trackNumber = name.trackNumber;
        from.trackNumber = true;
    }
    if (discNumber == 0 && name.discNumber != 0) {
        discNumber = name.discNumber;
        from.discNumber = true;
    }
    return from;
}

}  // namespace drumo
