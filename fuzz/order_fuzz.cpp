// Feeds arbitrary triples of names to the natural order (scan/order.h) and
// checks that it is a total order on its own terms: a name equals itself
// and nothing else, the two ways of comparing a pair agree, and no three
// names go round in a circle. Each name is also compared with a copy of
// itself whose ASCII letters changed case, which must be equal but for the
// last tie-break: on the same side of every other name.
//
// Input: two bytes, the lengths of the first and the second name (each cut
// to what is left), then their bytes, then the third name to the end.
#include "scan/order.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Show(const char* label, std::string_view bytes)
{
    std::fprintf(stderr, "  %s (%zu bytes):", label, bytes.size());
    for (const char c : bytes)
        std::fprintf(stderr, " %02x", static_cast<unsigned>(static_cast<std::uint8_t>(c)));
    std::fprintf(stderr, "\n");
}

void Require(bool holds, const char* what, std::string_view a, std::string_view b,
             std::string_view c = {})
{
    if (holds)
        return;
    std::fprintf(stderr, "order invariant broken: %s\n", what);
    Show("a", a);
    Show("b", b);
    Show("c", c);
    std::abort();
}

int Sign(int value)
{
    return (value > 0) - (value < 0);
}

std::string SwapAsciiCase(std::string_view name)
{
    std::string swapped(name);
    for (char& c : swapped) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        else if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return swapped;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return -1;  // not worth keeping in the corpus
    const char* text = reinterpret_cast<const char*>(data) + 2;
    std::size_t left = size - 2;
    const std::size_t firstLength = std::min<std::size_t>(data[0], left);
    const std::size_t secondLength = std::min<std::size_t>(data[1], left - firstLength);
    const std::array<std::string_view, 3> names = {
        std::string_view(text, firstLength), std::string_view(text + firstLength, secondLength),
        std::string_view(text + firstLength + secondLength, left - firstLength - secondLength)};

    for (const auto a : names) {
        Require(drumo::CompareNames(a, a) == 0, "a name equals itself", a, a);
        for (const auto b : names) {
            const int ab = drumo::CompareNames(a, b);
            Require((ab == 0) == (a == b), "equal only for the same bytes", a, b);
            Require(Sign(ab) == -Sign(drumo::CompareNames(b, a)), "both ways agree", a, b);
            Require(drumo::NameBefore(a, b) == (ab < 0), "NameBefore is CompareNames < 0", a, b);
            for (const auto c : names) {
                if (ab < 0 && drumo::CompareNames(b, c) < 0)
                    Require(drumo::CompareNames(a, c) < 0, "a < b < c but not a < c", a, b, c);
            }
        }
        // The same name in the other case sits on the same side of every
        // other name, unless the bytes decide between them both times (the
        // names equal but for case, Ё or leading zeros).
        const std::string swapped = SwapAsciiCase(a);
        for (const auto b : names) {
            const int before = drumo::CompareNames(a, b);
            const int after = drumo::CompareNames(swapped, b);
            Require(Sign(before) == Sign(after) ||
                        (Sign(before) == Sign(a.compare(b)) &&
                         Sign(after) == Sign(std::string_view(swapped).compare(b))),
                    "a change of case moves a name past another", a, b, swapped);
        }
    }
    return 0;
}
