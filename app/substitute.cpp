/*
 * Replaces %1 to %9 with the given values in one pass, so a "%1" inside an inserted value stays as
 * it is.
 */
#include "app/messages.h"

namespace drumo {

std::string Substitute(std::string_view text, std::initializer_list<std::string_view> values)
{
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A '%' at the very end sees '\0' here and is copied as it stands.
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (text[i] == '%' && next == '%') {
            result += '%';
            ++i;
        } else if (text[i] == '%' && next >= '1' && next <= '9' &&
                   static_cast<std::size_t>(next - '1') < values.size()) {
            result += values.begin()[next - '1'];
            ++i;
        } else {
            // Also keeps "%2" when only one value is given.
            result += text[i];
        }
    }
    return result;
}

}  // namespace drumo
