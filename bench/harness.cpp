/*
 * Makes and removes the card folders a benchmark works in, and times two runs against each other.
 * A folder or file that cannot be made, written or opened ends the process through Fail;
 * RemoveCard only reports its failure, so results already taken are kept. Compare hands each run
 * to Measure, which appends one wall and one CPU value per round, and the statistics reduce such
 * vectors to single figures. They need at least one value.
 */
#include "harness.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <numeric>
#include <random>
#include <system_error>
#include <thread>

namespace drumo::bench {

void Fail(const std::string& what)
{
    std::fprintf(stderr, "%s: %s\n", kBenchName, what.c_str());
    std::exit(1);
}

std::filesystem::path MakeFolder(const std::filesystem::path& parent, const std::string& prefix)
{
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path folder = parent / (prefix + std::to_string(random() % 1000000));
        std::error_code failed;
        // False without an error means that a directory of this name is already there, so another
        // number is drawn; a real error would come back with each name and ends the search at
        // once.
        if (std::filesystem::create_directory(folder, failed))
            return folder;
        if (failed)
            Fail("cannot create a folder in " + parent.string() + ": " + failed.message());
    }
    Fail("no free folder name in " + parent.string());
}

std::filesystem::path MakeCard(const std::filesystem::path& parent, const std::string& prefix)
{
    const std::filesystem::path card = MakeFolder(parent, prefix);
    std::error_code failed;
    std::filesystem::create_directories(card / "iTunes" / "iTunes_Control" / "iTunes", failed);
    if (failed)
        Fail("cannot create the database's folders in " + card.string() + ": " + failed.message());
    return card;
}

void RemoveCard(const std::filesystem::path& card)
{
    std::error_code failed;
    // The first attempt goes without a wait, so the 39 others wait 39 * 50 ms = 1.95 s in all.
    for (int attempt = 0; attempt < 40; ++attempt) {
        if (attempt > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // A folder that is already gone counts as removed: remove_all then sets no error.
        std::filesystem::remove_all(card, failed);
        if (!failed)
            return;
    }
    std::fprintf(stderr, "%s: cannot remove %s: %s\n", kBenchName, card.string().c_str(),
                 failed.message().c_str());
}

std::filesystem::path DatabaseFile(const std::filesystem::path& card)
{
    return card / "iTunes" / "iTunes_Control" / "iTunes" / "iTunesdb";
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary);
    // Flushing inside the condition brings out a late write error, such as a full disk, which the
    // destructor would swallow.
    if (!file || !file.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) ||
        !file.flush())
        Fail("cannot write " + path.string());
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        Fail("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

double Seconds(const std::function<void()>& run)
{
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Measure(const Run& run, Times& times)
{
    double cpu = 0;
    // Seconds returns only the elapsed time, so the run's CPU time comes out through the captured
    // variable.
    times.wall.push_back(Seconds([&] { cpu = run(); }));
    times.cpu.push_back(cpu);
}

Compared Compare(int rounds, const Run& subject, const Run& baseline)
{
    for (int i = 0; i < 3; ++i) {
        subject();
        baseline();
    }
    Compared compared;
    for (int r = 0; r < rounds; ++r) {
        // An odd number of rounds lets the subject go first once more than the baseline: 3 times
        // against 2 in 5 rounds.
        if (r % 2 == 0) {
            Measure(subject, compared.subject);
            Measure(baseline, compared.baseline);
        } else {
            Measure(baseline, compared.baseline);
            Measure(subject, compared.subject);
        }
    }
    return compared;
}

// Sorts its own copy, so the caller's values stay in round order. An even count takes the mean of
// the middle two: 1, 2, 3, 4 give 2.5.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Mean(const std::vector<double>& values)
{
    return std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
}

double Min(const std::vector<double>& values)
{
    return *std::min_element(values.begin(), values.end());
}

// `share` runs from 0 (the smallest value) to 1 (the largest). For 40 values and 0.9 the index is
// 0.9 * 39 + 0.5 = 35.6, cut to 35: the 36th smallest.
double Quantile(std::vector<double> values, double share)
{
    std::sort(values.begin(), values.end());
    const double last = static_cast<double>(values.size() - 1);
    return values[static_cast<std::size_t>(share * last + 0.5)];
}

}  // namespace drumo::bench
