// The command line's --check: the card's database read and held against
// the card's files, shown in the user's language. Nothing is written.
#pragma once

namespace drumo {

// Checks the card in the current folder: lists on standard output each
// track of its database (number, title, artist, album, length, location and
// whether that file is on the card), then the music files that no track
// lists, then a line that sums it up; a database that is missing or not
// well formed is told on standard error. Returns the exit code: CheckAgrees,
// CheckDiffers or CheckNoDatabase (itdb/check.h).
int CheckCard();

}  // namespace drumo
