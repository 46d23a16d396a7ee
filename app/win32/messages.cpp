// Our texts from the string tables in the program's resources, one table
// per language, made from po/ at build time: the n-th text of the catalogue
// has the string ids 4n to 4n+3 (its translation, or the forms of a plural
// one). The language is the user's UI language; a text without a string
// there is shown in English.
#include "app/messages.h"

#include "platform/win32/wide.h"

#include <windows.h>

#include <string_view>

namespace drumo {

namespace {

// The English texts in the catalogue's order.
constexpr std::string_view kCatalogue[] = {
#include "message_ids.inc"
};

// Index of the plural form for `count` in the language's order of forms,
// the rule each catalogue's Plural-Forms header gives.
unsigned PluralForm(LANGID language, unsigned long count)
{
    switch (PRIMARYLANGID(language)) {
    case LANG_RUSSIAN:
        return count % 10 == 1 && count % 100 != 11                                            ? 0
               : count % 10 >= 2 && count % 10 <= 4 && (count % 100 < 10 || count % 100 >= 20) ? 1
                                                                                               : 2;
    default: return count == 1 ? 0 : 1;
    }
}

// The string `id` of the table for `language` (UTF-8), empty when there is
// none. A table's block holds 16 strings, each a length and its UTF-16.
std::string TableString(LANGID language, unsigned id)
{
    // RT_STRING, as the wide call takes it.
    const HRSRC block = FindResourceExW(nullptr, MAKEINTRESOURCEW(6), MAKEINTRESOURCEW(id / 16 + 1),
                                        MAKELANGID(PRIMARYLANGID(language), SUBLANG_NEUTRAL));
    const HGLOBAL loaded = block ? LoadResource(nullptr, block) : nullptr;
    const auto* p = loaded ? static_cast<const wchar_t*>(LockResource(loaded)) : nullptr;
    std::string text;
    if (p == nullptr)
        return text;
    for (unsigned k = 0; k < id % 16; ++k)
        p += 1 + *p;
    Utf8(std::wstring_view(p + 1, *p), text);
    return text;
}

// The catalogue's place of `english`, or -1 when it holds no such text.
int CataloguePlace(std::string_view english)
{
    for (std::size_t n = 0; n < std::size(kCatalogue); ++n) {
        if (kCatalogue[n] == english)
            return static_cast<int>(n);
    }
    return -1;
}

std::string Lookup(const char* english, unsigned form, const char* fallback)
{
    const int place = CataloguePlace(english);
    if (place >= 0) {
        std::string text =
            TableString(GetUserDefaultUILanguage(), static_cast<unsigned>(place) * 4 + form);
        if (!text.empty())
            return text;
    }
    return fallback;
}

}  // namespace

void UseUserLanguage() {}

std::string Translated(const char* english)
{
    return Lookup(english, 0, english);
}

std::string TranslatedPlural(const char* singular, const char* plural, unsigned long count)
{
    return Lookup(singular, PluralForm(GetUserDefaultUILanguage(), count),
                  count == 1 ? singular : plural);
}

}  // namespace drumo
