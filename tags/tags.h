// The texts of music files' tags, read with TagLib: the tag reader's own
// work (tags/reader/), the only program that uses TagLib; the press asks it
// through tags/client.h.
#pragma once

#include "tags/track_texts.h"
#include "scan/scan.h"
#include "tags/protocol.h"
#include "tags/text.h"

#include <string>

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

// The texts of the one file `name` of kind `kind` as ReadTrackTexts reads
// them, with its numbers (its size; length, bit rate and sample rate from
// its audio header, never the whole stream; track and disc numbers, their
// counts and the year from its tags; each within the protocol's ranges, 0
// where the file gives none) and what TagLib threw in `failure` when the
// reading failed (the texts and numbers are then empty).
TagAnswer ReadFileTags(const std::string& name, TFileKind kind, TagCharset charset);

}  // namespace drumo
