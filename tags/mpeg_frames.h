// MPEG audio frames found in a file as TagLib's MPEG::File finds them (the
// same offsets, the same headers judged valid), for the frame sampling of a
// stream without an Info, Xing or VBRI header. TagLib looks at each byte
// through a copy-on-write vector it checks at every step; this looks at a
// block read once, and asks TagLib's MPEG::Header only where two bytes are
// a frame sync.
#pragma once

#include <taglib/mpegfile.h>

namespace drumo {

// The offset of the first frame at or after `position`, as
// MPEG::File::nextFrameOffset gives it; -1 when there is none.
long NextMpegFrame(TagLib::MPEG::File& file, long position);

// The offset of the stream's last frame, before an APE and an ID3v1 tag
// at its end, as MPEG::File::lastFrameOffset gives it; -1 when there is
// none.
long LastMpegFrame(TagLib::MPEG::File& file);

}  // namespace drumo
