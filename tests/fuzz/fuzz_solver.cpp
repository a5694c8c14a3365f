// The solver on arbitrary levels: it never crashes, every solution it gives solves the level
// under Play (touched mirrors on some beam, idle ones on none), and it answers alike twice.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <set>

#include "checks.h"
#include "grader.h"
#include "solver.h"
#include "uniqueness.h"

namespace {

// Mostly what the window can hold (sizes 2 to 4, fields near the board); now and then anything.
int32_t Coordinate(FuzzedDataProvider& in, bool wild)
{
    return wild ? in.ConsumeIntegral<int32_t>() : in.ConsumeIntegralInRange<int32_t>(-2, 9);
}

rb::Level AnyLevel(FuzzedDataProvider& in)
{
    const bool wild = in.ConsumeIntegralInRange<int>(0, 15) == 0;
    rb::Level level;
    rb::TMapRecord& r = level.record;
    r.Size = wild ? in.ConsumeIntegral<int32_t>() : in.ConsumeIntegralInRange<int32_t>(2, 4);
    r.Mode = in.ConsumeIntegralInRange<int32_t>(-1, 10);
    level.sectors = rb::SectorRule(in.ConsumeIntegralInRange<int>(0, 2));
    // Sectors as a few painted rectangles, as a designer paints them.
    for (int n = in.ConsumeIntegralInRange<int>(0, 6); n > 0; --n) {
        const int x0 = in.ConsumeIntegralInRange<int>(0, 9), y0 = in.ConsumeIntegralInRange<int>(0, 9);
        const int x1 = in.ConsumeIntegralInRange<int>(x0, 9), y1 = in.ConsumeIntegralInRange<int>(y0, 9);
        const int32_t sector = wild ? in.ConsumeIntegral<int32_t>() : in.ConsumeIntegralInRange<int32_t>(0, 12);
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y)
                r.Sectors[x][y] = sector;
    }
    r.ObjectCount = wild ? in.ConsumeIntegral<int32_t>() : in.ConsumeIntegralInRange<int32_t>(0, rb::kMaxStartObjects);
    for (rb::TStartObject& o : r.Objects)
        o = {Coordinate(in, wild), Coordinate(in, wild),
             wild ? in.ConsumeIntegral<int32_t>() : in.ConsumeIntegralInRange<int32_t>(0, 4)};
    for (int c = 0; c < rb::kLaserCount; ++c) {
        r.Lasers[c] = {in.ConsumeBool(), Coordinate(in, wild), Coordinate(in, wild), Coordinate(in, wild),
                       Coordinate(in, wild),
                       wild ? in.ConsumeIntegral<int32_t>() : in.ConsumeIntegralInRange<int32_t>(0, 5)};
        r.Bounces[c] = wild ? in.ConsumeIntegral<int32_t>() : in.ConsumeIntegralInRange<int32_t>(-1, 8);
        level.unknownLaser[c] = in.ConsumeIntegralInRange<int>(0, 15) == 0;
    }
    r.MirrorsSlash = wild ? in.ConsumeIntegral<int32_t>() : in.ConsumeIntegralInRange<int32_t>(-1, 8);
    r.MirrorsBackslash = wild ? in.ConsumeIntegral<int32_t>() : in.ConsumeIntegralInRange<int32_t>(-1, 8);
    return level;
}

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void CheckSolves(const rb::Level& level, const rb::Solution& solution)
{
    std::vector<rb::PlacedMirror> placed;
    for (const rb::SolutionMirror& m : solution)
        placed.push_back(m.mirror);
    const rb::PlayState state = rb::Play(level, placed);
    Check(state.solved);
    Check(state.slashUsed + state.backslashUsed == int(solution.size()));  // each on its own free field
    std::set<rb::Field> visited;
    for (const rb::Beam& b : state.beams)
        for (const rb::BeamStep& s : b.path)
            visited.insert(s.field);
    for (const rb::SolutionMirror& m : solution)
        Check(visited.count(m.mirror.field) == (m.idle ? 0u : 1u));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    // Budgets past the solver's first try at a search order, so that its later tries run too.
    const rb::SolveLimits limits{in.ConsumeIntegralInRange<uint64_t>(1'000, 100'000), nullptr};
    const rb::Level level = AnyLevel(in);

    (void)rb::CheckLevel(level);
    const rb::SolveResult result = rb::Solve(level, limits);
    const size_t expected = result.verdict == rb::Verdict::Unique    ? 1
                            : result.verdict == rb::Verdict::Several ? 2
                                                                     : 0;
    Check(result.solutions.size() == expected);
    Check((result.verdict == rb::Verdict::Several) == !result.differing.empty());
    for (const rb::Solution& s : result.solutions)
        CheckSolves(level, s);
    if (result.verdict == rb::Verdict::Several)
        Check(result.solutions[0] != result.solutions[1]);

    // The grader and the suggestions take any level the solver settles without reading outside
    // their arrays, and every suggestion leaves exactly one solution.
    if (result.verdict == rb::Verdict::Unique)
        (void)rb::GradeLevel(level, limits);
    if (result.verdict == rb::Verdict::Several)
        for (const rb::LevelChange& change : rb::SuggestUnique(level, {}, result, 5, 3, limits))
            Check(rb::Solve(rb::ApplyChange(level, change), limits).verdict == rb::Verdict::Unique);

    const rb::SolveResult again = rb::Solve(level, limits);
    Check(again.verdict == result.verdict && again.solutions == result.solutions &&
          again.differing == result.differing && again.steps == result.steps);
    return 0;
}
