/*
 * Turns the messages into bytes and back. An encoder gathers its fields in a string and Framed
 * puts the length and kind in front. On the way in, NextTagMessage cuts one body from the front of
 * a buffer, Split sorts its fields by id, and the decoder checks their values. Bodies and fields
 * are views into the caller's buffer, which must stay unchanged until decoding is done. A decoder
 * writes its results only after its checks have passed.
 */
#include "tags/protocol.h"

#include "tags/text.h"

#include <array>
#include <optional>

namespace drumo {

namespace {

// These values go over the pipe as they are, so both sides must agree on them. Each fits one byte,
// which also makes it an index into Fields::byId.
enum FieldId : std::uint8_t {
    kVersion = 1,
    kName = 2,
    kKind = 3,
    kTitle = 16,
    kArtist = 17,
    kAlbum = 18,
    kGenre = 19,
    kFailure = 20,
    kFileSize = 32,
    kLength = 33,
    kTrackNumber = 34,
    kTrackCount = 35,
    kYear = 36,
    kBitRate = 37,
    kSampleRate = 38,
    kDiscNumber = 39,
    kDiscCount = 40,
};

struct NumberField {
    FieldId id;
    std::uint32_t TrackNumbers::*member;
    std::uint32_t largest;
};

constexpr std::uint32_t kAny = 0xFFFFFFFF;

// WithinTagRanges, EncodeTexts and DecodeTexts all walk this table. A new row also needs its id in
// the list DecodeTexts gives to Split, or its field is refused as unknown.
constexpr NumberField kNumbers[] = {
    {kFileSize, &TrackNumbers::fileSize, kAny},
    {kLength, &TrackNumbers::length, kAny},
    {kTrackNumber, &TrackNumbers::trackNumber, MaxTagOrdinal},
    {kTrackCount, &TrackNumbers::trackCount, MaxTagOrdinal},
    {kYear, &TrackNumbers::year, MaxTagYear},
    {kBitRate, &TrackNumbers::bitRate, MaxTagBitRate},
    {kSampleRate, &TrackNumbers::sampleRate, MaxTagSampleRate},
    {kDiscNumber, &TrackNumbers::discNumber, MaxTagOrdinal},
    {kDiscCount, &TrackNumbers::discCount, MaxTagOrdinal},
};

void PutNumber(std::string& out, std::uint32_t value, int bytes)
{
    // With 300 in 2 bytes, shift 8 gives 0x01 and shift 0 gives 0x2C. Bits above the given width
    // are dropped, so the value must fit.
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

std::uint32_t TakeNumber(std::string_view bytes)
{
    std::uint32_t value = 0;
    // Through unsigned char, since a plain char may be signed and 0x80 would then spread ones over
    // the higher bits.
    for (const char byte : bytes)
        value = value << 8 | static_cast<unsigned char>(byte);
    return value;
}

void PutField(std::string& out, FieldId id, std::string_view value)
{
    out.push_back(static_cast<char>(id));
    PutNumber(out, static_cast<std::uint32_t>(value.size()), 2);
    out.append(value);
}

void PutNumberField(std::string& out, FieldId id, std::uint32_t value)
{
    std::string bytes;
    PutNumber(bytes, value, 4);
    PutField(out, id, bytes);
}

// A message of `kind` with `fields` after it, its length in front.
std::string Framed(TagMessageKind kind, const std::string& fields)
{
    std::string out;
    // The length counts the kind byte but not itself: a Hello's one field is 1 + 2 + 4 = 7 bytes,
    // so it says 8 and the whole message takes 12.
    PutNumber(out, static_cast<std::uint32_t>(1 + fields.size()), 4);
    out.push_back(static_cast<char>(kind));
    out.append(fields);
    return out;
}

// The fields of a message, each found at most once, by id.
struct Fields {
    // An empty slot means the field was not given, which differs from one given with no bytes in
    // it.
    std::array<std::optional<std::string_view>, 256> byId;
};

// Splits the body of a message of `kind` into its fields; false when it is
// of another kind, a field is cut short or given twice, or one is not among
// `known`.
bool Split(std::string_view body, TagMessageKind kind, std::initializer_list<FieldId> known,
           Fields& fields)
{
    if (body.empty() || static_cast<std::uint8_t>(body[0]) != static_cast<std::uint8_t>(kind))
        return false;
    std::size_t at = 1;
    while (at < body.size()) {
        // Fewer than 3 bytes cannot hold an id and a length. The subtraction cannot wrap, as the
        // position never passes the size.
        if (body.size() - at < 3)
            return false;
        const auto id = static_cast<std::uint8_t>(body[at]);
        const std::size_t length = TakeNumber(body.substr(at + 1, 2));
        at += 3;
        if (body.size() - at < length)
            return false;
        bool isKnown = false;
        for (const FieldId k : known)
            isKnown = isKnown || k == id;
        if (!isKnown || fields.byId[id])
            return false;
        fields.byId[id] = body.substr(at, length);
        at += length;
    }
    return true;
}

bool TakeText(const Fields& fields, FieldId id, std::string& text)
{
    if (!fields.byId[id])
        return true;
    const std::string_view value = *fields.byId[id];
    // Text that cleaning would change is refused, not repaired, so what is accepted is already in
    // its cleaned form.
    if (value.size() > MaxTagText || CleanTagText(value) != value)
        return false;
    text = value;
    return true;
}

// A number field, if given: 4 bytes, 1 up to its largest value.
bool TakeNumberField(const Fields& fields, const NumberField& field, TrackNumbers& numbers)
{
    if (!fields.byId[field.id])
        return true;
    const std::string_view value = *fields.byId[field.id];
    if (value.size() != 4)
        return false;
    const std::uint32_t number = TakeNumber(value);
    if (number == 0 || number > field.largest)
        return false;
    numbers.*field.member = number;
    return true;
}

}  // namespace

TrackNumbers WithinTagRanges(TrackNumbers numbers)
{
    for (const NumberField& field : kNumbers) {
        // A value too large becomes unknown rather than the limit: a year of 12000 turns into 0,
        // not 9999.
        if (numbers.*field.member > field.largest)
            numbers.*field.member = 0;
    }
    return numbers;
}

std::string EncodeHello(std::uint32_t version)
{
    std::string fields;
    PutNumberField(fields, kVersion, version);
    return Framed(TagMessageKind::Hello, fields);
}

std::string EncodeRead(std::string_view name, TFileKind kind)
{
    std::string fields;
    PutField(fields, kName, name);
    // A string of length one, because a view made from the literal "\0" would be empty.
    PutField(fields, kKind, std::string(1, kind == TFileKind::MPEG ? '\0' : '\1'));
    return Framed(TagMessageKind::Read, fields);
}

std::string EncodeTexts(const TagAnswer& answer)
{
    std::string fields;
    const std::pair<FieldId, const std::string*> texts[] = {
        {kTitle, &answer.texts.title}, {kArtist, &answer.texts.artist},
        {kAlbum, &answer.texts.album}, {kGenre, &answer.texts.genre},
        {kFailure, &answer.failure},
    };
    for (const auto& [id, text] : texts) {
        if (!text->empty())
            PutField(fields, id, *text);
    }
    for (const NumberField& field : kNumbers) {
        const std::uint32_t value = answer.numbers.*field.member;
        // DecodeTexts refuses a 0, so it must be left out here.
        if (value != 0)
            PutNumberField(fields, field.id, value);
    }
    return Framed(TagMessageKind::Texts, fields);
}

TagFrame NextTagMessage(std::string_view buffer, std::string_view& body, std::size_t& used)
{
    if (buffer.size() < 4)
        return TagFrame::Incomplete;
    const std::size_t length = TakeNumber(buffer.substr(0, 4));
    // Checked before waiting for the rest, so a bad length is refused after four bytes instead of
    // having the caller gather more.
    if (length == 0 || length > MaxTagMessage)
        return TagFrame::Malformed;
    if (buffer.size() - 4 < length)
        return TagFrame::Incomplete;
    body = buffer.substr(4, length);
    // The caller drops this many bytes only after decoding, since the body points into them.
    used = 4 + length;
    return TagFrame::Complete;
}

bool DecodeHello(std::string_view body, std::uint32_t& version)
{
    Fields fields;
    if (!Split(body, TagMessageKind::Hello, {kVersion}, fields) || !fields.byId[kVersion] ||
        fields.byId[kVersion]->size() != 4)
        return false;
    version = TakeNumber(*fields.byId[kVersion]);
    return true;
}

bool DecodeRead(std::string_view body, std::string& name, TFileKind& kind)
{
    Fields fields;
    if (!Split(body, TagMessageKind::Read, {kName, kKind}, fields) || !fields.byId[kName] ||
        !fields.byId[kKind])
        return false;
    const std::string_view value = *fields.byId[kName];
    const std::string_view kindByte = *fields.byId[kKind];
    // On POSIX OpenForTags passes the name on as a C string, which a NUL would cut short. The kind
    // is compared unsigned, so bytes from 0x80 up do not pass as negative.
    if (value.empty() || value.size() > MaxTagName || value.find('\0') != std::string_view::npos ||
        kindByte.size() != 1 || static_cast<std::uint8_t>(kindByte[0]) > 1)
        return false;
    name = value;
    kind = kindByte[0] == 0 ? TFileKind::MPEG : TFileKind::AAC;
    return true;
}

bool DecodeTexts(std::string_view body, TagAnswer& answer)
{
    Fields fields;
    TagAnswer taken;
    if (!Split(body, TagMessageKind::Texts,
               {kTitle, kArtist, kAlbum, kGenre, kFailure, kFileSize, kLength, kTrackNumber,
                kTrackCount, kYear, kBitRate, kSampleRate, kDiscNumber, kDiscCount},
               fields) ||
        !TakeText(fields, kTitle, taken.texts.title) ||
        !TakeText(fields, kArtist, taken.texts.artist) ||
        !TakeText(fields, kAlbum, taken.texts.album) ||
        !TakeText(fields, kGenre, taken.texts.genre) || !TakeText(fields, kFailure, taken.failure))
        return false;
    for (const NumberField& field : kNumbers) {
        if (!TakeNumberField(fields, field, taken.numbers))
            return false;
    }
    // Replaced whole, so fields the message left out end up empty or 0 and nothing of an earlier
    // answer remains.
    answer = std::move(taken);
    return true;
}

}  // namespace drumo
