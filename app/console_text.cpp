/*
 * Turns a file name into one printable line by escaping its control bytes, and marks it afterwards
 * when its own bytes are not UTF-8.
 */
#include "app/console_text.h"

#include "app/messages.h"
#include "text/utf8.h"

namespace drumo {

std::string ListedName(std::string_view name)
{
    std::string listed;
    listed.reserve(name.size());
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            listed += "\\n";
        } else if (c == '\t') {
            listed += "\\t";
        } else if (c == '\r') {
            listed += "\\r";
        } else if (byte < 0x20 || byte == 0x7F) {
            constexpr char kDigits[] = "0123456789abcdef";
            listed += "\\x";
            // The high half comes first: byte 0x1B gives 1, then b, so it shows as \x1b.
            listed += kDigits[byte >> 4];
            listed += kDigits[byte & 0xF];
        } else {
            listed += c;
        }
    }
    if (IsUtf8(name))
        return listed;
    return Substitute(Translated("%1 (not UTF-8)"), {listed});
}

}  // namespace drumo
