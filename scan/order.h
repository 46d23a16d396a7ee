// The natural, case-blind order of music names: the same on every system,
// with no locale or collation service asked.
#pragma once

#include <string_view>

namespace drumo {

// Compares two names (UTF-8) and returns a negative number when `a` comes
// first, a positive one when `b` does, and 0 only for the same bytes.
//
// The names are compared character by character, except that a run of the
// digits 0-9 compares as the number it writes ("2 …" before "10 …", "007"
// as 7). Latin letters (ASCII, Latin-1 and Latin Extended-A) and Cyrillic
// letters compare without regard to case, and Ё with Е; every other
// character compares by its code point, so digits come after a space and
// before letters, and Latin letters before Cyrillic ones. A byte that starts
// no valid UTF-8 character compares as a character of its own, U+DC00 plus
// the byte (a surrogate, which no valid UTF-8 holds).
//
// Names that are equal so (differing only in case, in Ё and Е, or in
// leading zeros) are ordered by their bytes, so that the order is total and
// a sort gives the same sequence everywhere.
int CompareNames(std::string_view a, std::string_view b);

// Whether `a` comes before `b`: CompareNames(a, b) < 0, for std::sort.
bool NameBefore(std::string_view a, std::string_view b);

}  // namespace drumo
