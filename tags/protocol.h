// What the press and the tag reader (drumo-itunesdb-tags) say to each
// other over the reader's standard input and output: plain procedures that
// make and take apart messages, with no system and no TagLib in them.
//
// A message is its length (4 bytes, most significant first, of what
// follows, at most MaxTagMessage), its kind (1 byte) and its fields. A field
// is its id (1 byte), its length (2 bytes, most significant first) and its
// value: text (UTF-8) or a number (4 bytes, most significant first). A new
// field or kind comes with a new protocol version; a message with a field
// this version does not know, one field twice, or anything left over, is
// malformed.
//
//   reader → press   Hello  version              once, before anything else
//   press → reader   Read   name, kind           one file of the current folder
//   reader → press   Texts  [title] [artist] [album] [genre] [failure]
//                           [size] [length] [track] [tracks] [year]
//                           [bit rate] [sample rate] [disc] [discs]
//
// The reader answers the Reads with one Texts each, in their order; the
// press may send several before the first answer.
#pragma once

#include "tags/track_texts.h"
#include "scan/scan.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace drumo {

inline constexpr std::uint32_t TagProtocolVersion = 2;
inline constexpr std::size_t MaxTagMessage = 8192;
// The longest name a Read carries, and the longest text of a Texts.
inline constexpr std::size_t MaxTagName = 4096;
inline constexpr std::size_t MaxTagText = 255;

enum class TagMessageKind : std::uint8_t { Hello = 'H', Read = 'R', Texts = 'T' };

// The largest value of each number a Texts message carries (the smallest is
// 1: a 0, which the file does not give, is sent as no field at all).
inline constexpr std::uint32_t MaxTagOrdinal = 9999;  // track, disc and their counts
inline constexpr std::uint32_t MaxTagYear = 9999;
inline constexpr std::uint32_t MaxTagBitRate = 100000;      // kbit/s
inline constexpr std::uint32_t MaxTagSampleRate = 1000000;  // Hz

// What a Texts message carries: the four texts, each as CleanTagText leaves
// it (empty where no tag gives one), when the reading failed part-way
// (TagLib threw) what the reader says of it (the texts and numbers are then
// empty), and the numbers read from the file (0 where it gives none).
struct TagAnswer {
    TrackTexts texts;
    std::string failure;
    TrackNumbers numbers;
    bool operator==(const TagAnswer&) const = default;
};

// `numbers` with every one outside its range above made 0 (the file size and
// the length take any 32-bit value): what the reader sends.
TrackNumbers WithinTagRanges(TrackNumbers numbers);

std::string EncodeHello(std::uint32_t version);
std::string EncodeRead(std::string_view name, TFileKind kind);
std::string EncodeTexts(const TagAnswer& answer);

// How much of the front of `buffer` makes one message.
enum class TagFrame { Incomplete, Complete, Malformed };

// Complete with the message's kind byte and fields in `body` and its whole
// length in `used`; Incomplete while more bytes are needed; Malformed when
// the length given is 0 or more than MaxTagMessage.
TagFrame NextTagMessage(std::string_view buffer, std::string_view& body, std::size_t& used);

// The message `body` (as NextTagMessage gives it) taken apart; false when it
// is of another kind or malformed: a field missing, unknown, given twice or
// cut short, a number not 4 bytes long, a name empty, longer than
// MaxTagName or holding a NUL, a kind neither MPEG (0) nor AAC (1), a text
// longer than MaxTagText or not as CleanTagText leaves it, a number 0 or
// outside its range.
bool DecodeHello(std::string_view body, std::uint32_t& version);
bool DecodeRead(std::string_view body, std::string& name, TFileKind& kind);
bool DecodeTexts(std::string_view body, TagAnswer& answer);

}  // namespace drumo
