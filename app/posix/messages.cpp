// Our texts through gettext, from the catalogue installed beside the
// program: <bindir>/DRUMO_LOCALEDIR_FROM_BINDIR, which is also where the
// build tree keeps it, so that a program finds its texts wherever it was
// installed (a per-user prefix as well) or built.
#include "app/messages.h"
#include "platform/program.h"

#include <libintl.h>

#include <clocale>
#include <string>

namespace drumo {

namespace {

constexpr char kTextDomain[] = "drumo-itunesdb";

}  // namespace

void UseUserLanguage()
{
    // Only the messages and the characters: numbers, sorting and the rest
    // stay "C", so that nothing written depends on the locale.
    std::setlocale(LC_MESSAGES, "");
    std::setlocale(LC_CTYPE, "");
    const std::string folder = RunningProgramFolder();
    if (!folder.empty())
        bindtextdomain(kTextDomain, (folder + DRUMO_LOCALEDIR_FROM_BINDIR).c_str());
    bind_textdomain_codeset(kTextDomain, "UTF-8");
}

std::string Translated(const char* english)
{
    return dgettext(kTextDomain, english);
}

std::string TranslatedPlural(const char* singular, const char* plural, unsigned long count)
{
    return dngettext(kTextDomain, singular, plural, count);
}

}  // namespace drumo
