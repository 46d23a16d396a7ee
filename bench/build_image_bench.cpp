// How long BuildImage takes for the largest table a Linux folder can give:
// 25 names of 255 bytes (the longest name a directory entry holds).
#include "itdb/image.h"
#include "scan/scan.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

drumo::NameTable LongNames(std::size_t length, const char* ending)
{
    drumo::NameTable names;
    for (int k = 1; k <= drumo::MaxMusicFiles; ++k) {
        char prefix[16];
        std::snprintf(prefix, sizeof prefix, "%02d-", k);
        std::string name = prefix;
        name.resize(length - 4, 'x');
        name += ending;
        names.slots[static_cast<std::size_t>(k - 1)] = name;
    }
    names.count = drumo::MaxMusicFiles;
    return names;
}

// A fresh image per build, as each press makes one.
void BM_BuildImage(benchmark::State& state, const char* ending)
{
    const drumo::NameTable names = LongNames(255, ending);
    std::size_t length = 0;
    for (auto _ : state) {
        drumo::Image image;
        drumo::BuildImage(image, names, names.count);
        length = drumo::ImageLength(image);
        benchmark::DoNotOptimize(image.buffer.data());
        benchmark::ClobberMemory();
    }
    state.counters["image_bytes"] = static_cast<double>(length);
}

BENCHMARK_CAPTURE(BM_BuildImage, mp3_25x255, ".mp3")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BuildImage, m4a_25x255, ".m4a")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
