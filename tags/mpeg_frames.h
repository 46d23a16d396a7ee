// MPEG audio frames found in a file as TagLib's MPEG::File finds them (the
// same offsets, the same headers judged valid), and the numbers its audio
// properties give, for a stream without an Info, Xing or VBRI header read
// once rather than twice (by the properties, then by the frame sampling).
// TagLib looks at each byte through a copy-on-write vector it checks at
// every step; this looks at a block read once, and asks TagLib's
// MPEG::Header only where two bytes are a frame sync.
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

// What MPEG::Properties (TagLib's average reading) gives of a stream, with
// the frames it was found from.
struct MpegAudio {
    long firstFrame = -1;  // -1: no frame
    long lastFrame = -1;   // -1: not looked for (a header counts the frames) or none
    bool counted = false;  // an Info, Xing or VBRI header counts the frames and bytes
    int lengthMilliseconds = 0;
    int bitRate = 0;  // kbit/s
    int sampleRate = 0;
};

// The numbers of `file`, opened without its audio properties, as
// MPEG::Properties reads them: from the first frame's Info, Xing or VBRI
// header, or else from the first frame's bit rate and the distance to the
// last frame.
MpegAudio ReadMpegAudio(TagLib::MPEG::File& file);

}  // namespace drumo
