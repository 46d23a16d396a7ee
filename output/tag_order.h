// The tags' order of a press (--order=tags): every music file of the folder
// read for its tags, and the first of them by album taken.
#pragma once

#include "output/press.h"
#include "output/press_report.h"
#include "tags/client.h"

namespace drumo {

// Fills report.names with the first music files of the current folder
// (report.names.limit at most, the others in its `beyond`) in the tags'
// order, and report.texts and report.tagNotes for the files taken. The tags
// of every music file are read, in the tag reader, a table of names at a
// time.
//
// The order: by album (natural and case-blind, CompareNames), then by the
// name; files whose tags give no album come after all the others, by name.
// The disc and track numbers, once the reader gives them, go between the
// album and the name (TagOrderKey).
//
// The first table's reader is `reader`, when one was started ahead
// (tags/client.h); each later table's starts its own.
void ScanInTagOrder(const PressOptions& options, PressReport& report, TagReaderAhead& reader);

}  // namespace drumo
