// The texts of the kept music files' tags: a step of its own between the
// scan and the build, taken when a press is asked to read tags. The only
// place that uses TagLib.
#pragma once

#include "itdb/image.h"
#include "scan/scan.h"
#include "tags/text.h"

namespace drumo {

// Reads the title, artist, album and genre of files 1..count of the table
// from their tags, file k's into slot k - 1, each cleaned (CleanTagText).
// The reader follows the file's kind: MPEG (ID3v2, then APE, then ID3v1,
// the first one with the field not empty) or MP4 (its ilst atoms); 8-bit
// text is read per `charset`. A text that no tag gives stays empty, so that
// the builder takes the fixed one. A file that is no regular file, cannot
// be opened or holds no tag gives four empty texts: tags never fail or
// hold up a press. Files are only read.
TrackTextTable ReadTrackTexts(const NameTable& names, TagCharset charset);

}  // namespace drumo
