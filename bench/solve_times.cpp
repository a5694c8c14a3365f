// Solve on seeded random 8 x 8 levels of every game mode: the distribution of its times, the
// verdict mix, and the same levels through a Z3 model of the rules for comparison.
//
//   bench_solve [levels (1000)] [every how many-th level also goes to Z3 (5; 0: none)]
//
// Z3 takes about a second per level on average here, so by default every fifth level goes to it
// (all modes still come round, as 5 and 8 have no common factor).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "levelmaker.h"
#include "solver.h"
#include "z3model.h"

#include <z3.h>

namespace {

using Clock = std::chrono::steady_clock;

double Microseconds(Clock::duration d)
{
    // A double count keeps the fraction of a microsecond: 1234 ns become 1.234, where an integer
    // count would drop the rest.
    return std::chrono::duration<double, std::micro>(d).count();
}

// Nearest-rank percentile of sorted times.
double Percentile(const std::vector<double>& sorted, double p)
{
    if (sorted.empty())
        return 0;
    // Adding just under one before the cast rounds a fractional rank up and leaves a whole one
    // alone: p 50 of 5 times gives 2.5, then 3.499999, so rank 3; p 50 of 4 gives rank 2.
    const size_t rank = static_cast<size_t>(p / 100.0 * static_cast<double>(sorted.size()) + 0.999999);
    // Ranks count from 1, so p 0 is lifted to the smallest time; the clamp needs at least one
    // element, which the early return ensures.
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}


// The unit is chosen before rounding, so 999.96 still prints as 1000.0 us, while 1500 prints as
// 1.50 ms.
std::string Time(double us)
{
    char text[32];
    if (us < 1000)
        std::snprintf(text, sizeof text, "%.1f us", us);
    else if (us < 1e6)
        std::snprintf(text, sizeof text, "%.2f ms", us / 1000);
    else
        std::snprintf(text, sizeof text, "%.2f s", us / 1e6);
    return text;
}

// Takes a copy to sort, because main later looks up the caller's times by level number.
void PrintTimes(const char* what, std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    std::printf("%-28s median %10s   p99 %10s   worst %10s   (%zu levels)\n", what, Time(Percentile(times, 50)).c_str(),
                Time(Percentile(times, 99)).c_str(), Time(times.empty() ? 0 : times.back()).c_str(), times.size());
}

}  // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // figures appear as they are made, even into a file
    const int levels = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int z3Every = argc > 2 ? std::atoi(argv[2]) : 5;
    // A fixed base seed gives level i the seed kSeed + i, so a printed seed leads back to its
    // level.
    constexpr uint64_t kSeed = 20261215;

    // All levels are made before the first clock reading, which keeps their making out of the
    // times.
    std::vector<rb::MadeLevel> generated;
    for (int i = 0; i < levels; ++i)
        generated.push_back(rb::MakeDesignerLevel(kSeed + static_cast<uint64_t>(i), rb::kPlayableModes[i % std::size(rb::kPlayableModes)]));

    // This and verdicts get one entry per level in the order of generated; the Z3 loop relies on
    // index i meaning the same level in all three.
    std::vector<double> all;
    std::map<int, std::vector<double>> byMode;
    std::map<rb::Verdict, int> mix;
    std::map<int, std::map<rb::Verdict, int>> mixByMode;
    std::vector<rb::Verdict> verdicts;
    // Below any measured time, so the first level always takes the place; on a tie the earlier
    // level keeps it.
    double worst = -1;
    uint64_t worstSeed = 0;
    for (const rb::MadeLevel& g : generated) {
        const Clock::time_point start = Clock::now();
        const rb::SolveResult result = rb::Solve(g.level);
        const double us = Microseconds(Clock::now() - start);
        all.push_back(us);
        byMode[g.level.record.Mode].push_back(us);
        ++mix[result.verdict];
        ++mixByMode[g.level.record.Mode][result.verdict];
        verdicts.push_back(result.verdict);
        if (us > worst) {
            worst = us;
            worstSeed = g.seed;
        }
    }
    std::printf("Solve, sector rule none, %d levels of 8 x 8 (seed %llu + i, mode cycling 1 2 3 5 6 7 8 9)\n", levels,
                static_cast<unsigned long long>(kSeed));
    PrintTimes("all modes", all);
    for (const auto& [mode, times] : byMode) {
        const std::string label = "mode " + std::to_string(mode);
        PrintTimes(label.c_str(), times);
    }
    std::printf("slowest level: seed %llu\n", static_cast<unsigned long long>(worstSeed));
    std::printf("verdicts:");
    for (const auto& [verdict, count] : mix)
        std::printf(" %s %d", rb::VerdictName(verdict), count);
    std::printf("\n");
    for (const auto& [mode, counts] : mixByMode) {
        std::printf("  mode %d:", mode);
        for (const auto& [verdict, count] : counts)
            std::printf(" %s %d", rb::VerdictName(verdict), count);
        std::printf("\n");
    }

    // Also keeps a step of zero, which would never end, out of the loop below; atoi turns text
    // that is no number into 0, so that skips Z3 too.
    if (z3Every <= 0)
        return 0;
    std::vector<double> ours;
    std::vector<double> theirs;
    int disagreements = 0;
    int gaveUp = 0;
    // With a step of 5 the mode index runs 0, 5, 2, 7, 4, 1, 6, 3; a step of 8 would meet one mode
    // only.
    for (int i = 0; i < levels; i += z3Every) {
        const rb::MadeLevel& g = generated[static_cast<size_t>(i)];
        const Clock::time_point start = Clock::now();
        const rb::Verdict z3 = rb::Z3Verdict(g.level);
        // Recorded before the verdict is looked at, so levels Z3 gives up on count in its times.
        theirs.push_back(Microseconds(Clock::now() - start));
        // Reuses the time from the first pass, so both lists cover the same sampled levels.
        ours.push_back(all[static_cast<size_t>(i)]);
        if (z3 == rb::Verdict::Unknown) {
            ++gaveUp;
            std::printf("Z3 gave up on seed %llu mode %d (Solve: %s)\n", static_cast<unsigned long long>(g.seed),
                        g.level.record.Mode, rb::VerdictName(verdicts[static_cast<size_t>(i)]));
        } else if (z3 != verdicts[static_cast<size_t>(i)]) {
            ++disagreements;
            std::printf("DISAGREE seed %llu mode %d: Solve %s, Z3 %s\n", static_cast<unsigned long long>(g.seed),
                        g.level.record.Mode, rb::VerdictName(verdicts[static_cast<size_t>(i)]), rb::VerdictName(z3));
        }
    }
    std::printf("\nSide by side with Z3 %s (first solution, then one with other touched mirrors):\n",
                Z3_get_full_version());
    PrintTimes("Solve", ours);
    PrintTimes("Z3", theirs);
    // Percentile needs sorted input and PrintTimes sorted only its copies. This breaks the pairing
    // by level, so it has to come after the loop.
    std::sort(ours.begin(), ours.end());
    std::sort(theirs.begin(), theirs.end());
    // A ratio of two medians, not a median of ratios per level; the floor of 0.001 us avoids
    // dividing by zero when no level was sampled.
    std::printf("median ratio Z3 / Solve: %.0f; verdicts disagree on %d of %zu levels; Z3 gave up (10 s per check) on %d\n",
                Percentile(theirs, 50) / std::max(Percentile(ours, 50), 1e-3), disagreements, ours.size(), gaveUp);
    // Only a disagreement makes the run fail; levels Z3 gave up on do not.
    return disagreements == 0 ? 0 : 1;
}
