// Writes the database that a press must write for the given music file
// names, composed from the record tables (tests/support/expected_image),
// never by the program's own writer.
//
//   expected_database OUTPUT NAME...
//
// The names in the order the directory search delivers them.
#include "tests/support/expected_image.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: expected_database OUTPUT NAME...\n");
        return 2;
    }
    const std::vector<std::string> names(argv + 2, argv + argc);
    const drumo::test::Bytes image = drumo::test::ExpectedImage(names);
    std::FILE* out = std::fopen(argv[1], "wb");
    if (out == nullptr || std::fwrite(image.data(), 1, image.size(), out) != image.size() ||
        std::fclose(out) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
