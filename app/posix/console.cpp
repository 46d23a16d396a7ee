// Text on a Linux terminal, a file or a pipe: its bytes as they are.
#include "app/console_text.h"

namespace drumo {

void WriteText(std::FILE* out, std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), out);
}

}  // namespace drumo
