// Our own texts in the user's language. Each is written in English at the
// place that shows it and looked up in the catalogue under po/: on Linux
// through gettext, by the locale (LANGUAGE, LC_ALL, LC_MESSAGES, LANG); on
// Windows in the string tables compiled into the program, by the user's UI
// language. English wherever the language has no translation. The messages
// and texts that the phone's tool has always shown are not ours to
// translate and never pass through here.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace drumo {

// Once, first thing in main: on Linux takes LC_MESSAGES and LC_CTYPE from the
// environment (the system's own messages follow them as well; nothing else
// of the locale changes) and finds the catalogue beside the program. On
// Windows nothing is needed.
void UseUserLanguage();

// `english` in the user's language (UTF-8).
std::string Translated(const char* english);

// `english` itself: marks a text that is kept in a table for the catalogue
// (po/), to be passed through Translated where it is shown.
constexpr const char* ToTranslate(const char* english)
{
    return english;
}

// The form that `count` takes in the user's language, "1 file" or "2 files"
// in English.
std::string TranslatedPlural(const char* singular, const char* plural, unsigned long count);

// `text` with %1 … %9 replaced by `values`, in any order a translation puts
// them; "%%" stands for "%".
std::string Substitute(std::string_view text, std::initializer_list<std::string_view> values);

}  // namespace drumo
