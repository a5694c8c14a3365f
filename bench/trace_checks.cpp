// Trace plus checks of the largest level (8 x 8, mode 9, four lasers, ten objects): the work the
// editor's live preview does on every edit.
#include <benchmark/benchmark.h>

#include "checks.h"
#include "levelmaker.h"
#include "rules.h"

namespace {

void TraceBeamsAndChecks(benchmark::State& state)
{
    const rb::Level level = rb::BusyLevel();
    for (auto _ : state) {
        std::vector<rb::Beam> beams = rb::TraceBeams(level, {});
        std::vector<rb::Check> checks = rb::CheckLevel(level);
        benchmark::DoNotOptimize(beams.data());
        benchmark::DoNotOptimize(checks.data());
    }
}
BENCHMARK(TraceBeamsAndChecks);

// With the player's mirrors on the board, as the preview shows a placement.
void PlayAndChecks(benchmark::State& state)
{
    const rb::Level level = rb::BusyLevel();
    const std::vector<rb::PlacedMirror> placed = {{{5, 6}, rb::Piece::Slash},  {{3, 1}, rb::Piece::Backslash},
                                                  {{3, 4}, rb::Piece::Slash},  {{6, 6}, rb::Piece::Backslash},
                                                  {{1, 1}, rb::Piece::Slash},  {{7, 4}, rb::Piece::Backslash}};
    for (auto _ : state) {
        rb::PlayState play = rb::Play(level, placed);
        std::vector<rb::Check> checks = rb::CheckLevel(level);
        benchmark::DoNotOptimize(play.beams.data());
        benchmark::DoNotOptimize(checks.data());
    }
}
BENCHMARK(PlayAndChecks);

}  // namespace

BENCHMARK_MAIN();
