// Tag text made fit for the database: 8-bit tag text read in the right
// code page, and any text cleaned to what the phone can list. Nothing here
// reads a file; tags.h does.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace drumo {

// How 8-bit tag text (ID3v1 fields, ID3v2 frames of text encoding 0) is
// read: Auto guesses per field, the others force one reading. Latin1 is the
// Western reading: Latin-1, with the bytes 80-9F read as Windows-1252 has
// them (’ – — “ ” … €), since no writer means control characters there.
enum class TagCharset { Auto, Latin1, Cp1251 };

// The reading that a command line names "auto", "latin1" or "cp1251";
// none for any other name.
std::optional<TagCharset> TagCharsetNamed(std::string_view name);

// `bytes` (up to the first NUL) as UTF-8. Auto reads them as UTF-8 when
// they are valid UTF-8 and not pure ASCII, and so too when they are that but
// for a character cut short at their very end (a lead byte and fewer
// continuation bytes than it needs, as a writer leaves who fills a field of
// fixed width with UTF-8): then without the cut character. Otherwise as
// code page 1251 when they look like Russian in it (LooksLikeCp1251);
// otherwise in the Western reading (Latin1).
std::string DecodeEightBit(std::string_view bytes, TagCharset charset);

// True when `bytes` hold a run of at least two bytes that are Cyrillic
// letters in code page 1251 (C0-FF, A8 "Ё", B8 "ё"), and at least half of
// all such bytes stand next to no ASCII letter. Western names in Latin-1
// ("Motörhead", "Canção") have their accented letters single or between
// ASCII letters; Russian words are runs of such bytes.
bool LooksLikeCp1251(std::string_view bytes);

// The text as the database takes it: cut at the first NUL; empty unless
// valid UTF-8; control characters (U+0001-U+001F, U+007F-U+009F) turned
// into spaces; white space (U+00A0 and the other Unicode spaces included)
// and byte-order marks (U+FEFF) trimmed from both ends; cut to at most 255
// bytes at a character boundary. Cleaning a cleaned text changes nothing.
std::string CleanTagText(std::string_view utf8);

}  // namespace drumo
