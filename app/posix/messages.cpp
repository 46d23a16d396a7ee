// Our texts through gettext, from the catalogue installed beside the
// program: <bindir>/DRUMO_LOCALEDIR_FROM_BINDIR, which is also where the
// build tree keeps it, so that a program finds its texts wherever it was
// installed (a per-user prefix as well) or built.
#include "app/messages.h"

#include <libintl.h>
#include <unistd.h>

#include <clocale>
#include <string>

namespace drumo {

namespace {

constexpr char kTextDomain[] = "drumo-itunesdb";

// The folder of the running program, from /proc/self/exe; empty when that
// cannot be read.
std::string ProgramFolder()
{
    std::string path(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= path.size())
        return {};
    path.resize(static_cast<std::size_t>(length));
    return path.substr(0, path.rfind('/') + 1);
}

}  // namespace

void UseUserLanguage()
{
    // Only the messages and the characters: numbers, sorting and the rest
    // stay "C", so that nothing written depends on the locale.
    std::setlocale(LC_MESSAGES, "");
    std::setlocale(LC_CTYPE, "");
    const std::string folder = ProgramFolder();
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
