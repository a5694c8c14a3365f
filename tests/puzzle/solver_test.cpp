// The solver: verdicts on small levels whose solutions are known, and that whatever it returns
// really solves the level.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <random>
#include <set>
#include <thread>

#include "levelbuilder.h"
#include "levelkit.h"
#include "mapreader.h"
#include "satsearch.h"
#include "solver.h"
#include "walksearch.h"

namespace rb {
void PrintTo(Verdict v, std::ostream* out)
{
    const char* const names[] = {"Unsolvable", "Unique", "Several", "Unknown"};
    *out << names[int(v)];
}
}  // namespace rb

namespace {

using namespace rb;
using rbtest::LaserAt;
using rbtest::MakeLevel;

const std::vector<std::string> kEmpty4 = {"....", "....", "....", "...."};

SolutionMirror Touched(PlacedMirror m) { return {m, false}; }
SolutionMirror Idle(PlacedMirror m) { return {m, true}; }
using rbtest::Back;
using rbtest::Slash;

Level With(Level level, const std::vector<std::string>& sectors, int slash = 0, int backslash = 0)
{
    rbtest::PaintSectors(level, sectors);
    level.record.MirrorsSlash = slash;
    level.record.MirrorsBackslash = backslash;
    return level;
}

// Turning down at (k, 0) and right at (k, 3) brings the beam from the top-left to the bottom-right
// exit with two reflections, for each column k.
const LaserAt kDownTheStairs = {-1, 0, 1, 4, 3, 2};
// Columns 1 to 3 are sectors of their own; column 0 is split so that only k = 0 keeps
// "at most one".
const std::vector<std::string> kColumnSectors = {"5234", "6234", "6234", "6234"};
const std::vector<std::string> kRowSectors = {"1111", "2222", "3333", "4444"};
const std::vector<std::string> kHalves = {"1122", "1122", "1122", "1122"};

struct SolveCase {
    const char* name;
    Level level;
    Verdict verdict;
    Solution solution;  // Unique only
};

void PrintTo(const SolveCase& c, std::ostream* out) { *out << c.name; }

Level Unreadable(Level level)
{
    level.unknownLaser[1] = true;
    return level;
}

const SolveCase kCases[] = {
    {"straight across with no reflection", MakeLevel(kEmpty4, 2, {{-1, 1, 1, 4, 1, 0}}), Verdict::Unique, {}},
    {"one turn down", MakeLevel(kEmpty4, 2, {{-1, 1, 1, 1, 4, 1}}), Verdict::Unique, {Touched(Back(1, 1))}},
    {"a turn after a start mirror", MakeLevel({"##..", "..S.", "....", "...."}, 5, {{-1, 1, 1, 4, 0, 2}}),
     Verdict::Unique, {Touched(Slash(2, 0))}},
    {"detours around a start mirror", MakeLevel({"....", "..S.", "....", "...."}, 5, {{-1, 1, 1, 4, 0, 2}}),
     Verdict::Several, {}},
    // The last reflection sends the beam off the board at once: no field after it.
    {"the last turn at the exit", MakeLevel(kEmpty4, 2, {{-1, 3, 1, 1, 4, 1}}), Verdict::Unique,
     {Touched(Back(1, 3))}},
    {"a laser on the board", MakeLevel(kEmpty4, 2, {{1, 1, 1, 4, 1, 0}}), Verdict::Unique, {}},
    {"a laser on the board turned once", MakeLevel(kEmpty4, 2, {{1, 1, 1, 2, 4, 1}}), Verdict::Unique,
     {Touched(Back(2, 1))}},
    {"a beam cannot turn back onto its own line", MakeLevel(kEmpty4, 2, {{1, 1, 4, 1, 4, 2}}), Verdict::Unsolvable,
     {}},
    {"two stairs", MakeLevel(kEmpty4, 2, {kDownTheStairs}), Verdict::Several, {}},
    {"without counts there are detours", MakeLevel(kEmpty4, 1, {{-1, 1, 1, 4, 1}}), Verdict::Several, {}},
    {"parity can never be met", MakeLevel(kEmpty4, 2, {{-1, 1, 1, 4, 1, 1}}), Verdict::Unsolvable, {}},
    {"too few reflections to get there", MakeLevel(kEmpty4, 2, {{-1, 1, 1, -1, 2, 0}}), Verdict::Unsolvable, {}},
    {"the exit is walled in", MakeLevel({"....", "....", "..#.", "..#."}, 3, {{-1, 0, 1, 2, 4}}), Verdict::Unsolvable,
     {}},
    {"an exit in a corner", MakeLevel(kEmpty4, 1, {{-1, 1, 1, 4, 4}}), Verdict::Unsolvable, {}},
    {"an exit where the beam came in", MakeLevel(kEmpty4, 1, {{-1, 1, 1, -1, 1}}), Verdict::Unsolvable, {}},
    {"two beams from one place to two exits", MakeLevel(kEmpty4, 1, {{-1, 1, 1, 4, 1}, {-1, 1, 1, 4, 2}}),
     Verdict::Unsolvable, {}},
    {"two beams from two places to one exit", MakeLevel(kEmpty4, 1, {{-1, 1, 1, 4, 1}, {-1, 2, 1, 4, 1}}),
     Verdict::Unsolvable, {}},
    {"two beams on one path, both ways", MakeLevel(kEmpty4, 2, {{-1, 1, 1, 4, 1, 0}, {4, 1, 3, -1, 1, 0}}),
     Verdict::Unique, {}},
    {"a beam that misses", MakeLevel(kEmpty4, 1, {{-1, 4, 1, 4, 4}}), Verdict::Unsolvable, {}},
    {"a laser with no direction", MakeLevel(kEmpty4, 1, {{-1, 1, 0, 4, 1}}), Verdict::Unsolvable, {}},
    {"an unreadable laser", Unreadable(MakeLevel(kEmpty4, 1, {{-1, 1, 1, 4, 1}, {-1, 2, 1, 4, 2}})),
     Verdict::Unsolvable, {}},
    {"no laser", MakeLevel(kEmpty4, 1, {}), Verdict::Unique, {}},
    {"no laser, sectors filled by idle mirrors",
     With(MakeLevel({"S...", "....", "....", "...."}, 3, {}, SectorRule::ExactlyOne), kHalves), Verdict::Unique,
     {Idle(Slash(2, 0))}},
    {"limits leave one way", With(MakeLevel(kEmpty4, 6, {{-1, 1, 1, 1, 4}}), kHalves, 0, 1), Verdict::Unique,
     {Touched(Back(1, 1))}},
    {"a limit too low", With(MakeLevel(kEmpty4, 7, {kDownTheStairs}), kHalves, 5, 1), Verdict::Unsolvable, {}},
    {"a negative limit", With(MakeLevel(kEmpty4, 6, {{-1, 1, 1, 4, 1}}), kHalves, 0, -1), Verdict::Unsolvable, {}},
    {"at most one in every column", With(MakeLevel(kEmpty4, 2, {kDownTheStairs}, SectorRule::AtMostOne), kColumnSectors),
     Verdict::Unique, {Touched(Back(0, 0)), Touched(Back(0, 3))}},
    {"at most one in every row", With(MakeLevel(kEmpty4, 2, {kDownTheStairs}, SectorRule::AtMostOne), kRowSectors),
     Verdict::Several, {}},
    {"exactly one: idle mirrors fill the columns the beam leaves empty",
     With(MakeLevel(kEmpty4, 2, {kDownTheStairs}, SectorRule::ExactlyOne), kColumnSectors), Verdict::Unique,
     {Touched(Back(0, 0)), Touched(Back(0, 3)), Idle(Slash(1, 0)), Idle(Slash(2, 0)), Idle(Slash(3, 0))}},
    {"exactly one: idle mirrors take what the limits leave",
     With(MakeLevel(kEmpty4, 9, {{-1, 1, 1, 4, 1, 0}}, SectorRule::ExactlyOne), kHalves, 1, 1), Verdict::Unique,
     {Idle(Slash(0, 0)), Idle(Back(2, 0))}},
    {"exactly one: no room under the limits",
     With(MakeLevel(kEmpty4, 9, {{-1, 1, 1, 4, 1, 0}}, SectorRule::ExactlyOne), kHalves, 1, 0), Verdict::Unsolvable,
     {}},
    {"exactly one: a sector the beam fills with nothing",
     With(MakeLevel(kEmpty4, 2, {{-1, 1, 1, 4, 1, 0}}, SectorRule::ExactlyOne), {"....", "1111", "....", "...."}),
     Verdict::Unsolvable, {}},
    {"exactly one: start mirrors count",
     With(MakeLevel({"S..B", "....", "....", "...."}, 5, {{-1, 1, 1, 4, 1, 0}}, SectorRule::ExactlyOne), kHalves),
     Verdict::Unique, {}},
    {"at most one: two start mirrors in a sector",
     With(MakeLevel({"SB..", "....", "....", "...."}, 5, {{-1, 1, 1, 4, 1, 0}}, SectorRule::AtMostOne), kHalves),
     Verdict::Unsolvable, {}},
};

// Every mirror of a solution stands on a free field; touched ones lie on some beam, idle ones
// on none; and with all of them placed, the level is solved.
void ExpectSolves(const Level& level, const Solution& solution)
{
    std::vector<PlacedMirror> placed;
    for (const SolutionMirror& m : solution)
        placed.push_back(m.mirror);
    const PlayState state = Play(level, placed);
    EXPECT_TRUE(state.solved);
    EXPECT_EQ(state.slashUsed + state.backslashUsed, int(solution.size())) << "a mirror on a field that is not free";
    std::set<Field> visited;
    for (const Beam& b : state.beams)
        for (const BeamStep& s : b.path)
            visited.insert(s.field);
    for (const SolutionMirror& m : solution)
        EXPECT_EQ(visited.count(m.mirror.field), m.idle ? 0u : 1u)
            << "(" << m.mirror.field.x << ", " << m.mirror.field.y << ") idle " << m.idle;
    for (size_t i = 1; i < solution.size(); ++i)
        EXPECT_LT(solution[i - 1].mirror.field, solution[i].mirror.field) << "sorted by field";
}

// The fields where two solutions differ, by what stands on each.
std::vector<Field> Differing(const Solution& a, const Solution& b)
{
    std::map<Field, std::pair<int, int>> kinds;
    for (const SolutionMirror& m : a)
        kinds[m.mirror.field].first = int(m.mirror.kind);
    for (const SolutionMirror& m : b)
        kinds[m.mirror.field].second = int(m.mirror.kind);
    std::vector<Field> fields;
    for (const auto& [field, pair] : kinds)
        if (pair.first != pair.second)
            fields.push_back(field);
    return fields;
}

void ExpectConsistent(const Level& level, const SolveResult& result)
{
    switch (result.verdict) {
    case Verdict::Unsolvable:
    case Verdict::Unknown:
        EXPECT_TRUE(result.solutions.empty());
        EXPECT_TRUE(result.differing.empty());
        break;
    case Verdict::Unique:
        EXPECT_EQ(result.solutions.size(), 1u);
        EXPECT_TRUE(result.differing.empty());
        break;
    case Verdict::Several:
        ASSERT_EQ(result.solutions.size(), 2u);
        EXPECT_FALSE(result.differing.empty());
        EXPECT_EQ(result.differing, Differing(result.solutions[0], result.solutions[1]));
        break;
    }
    for (const Solution& s : result.solutions)
        ExpectSolves(level, s);
}

class SolverCases : public testing::TestWithParam<SolveCase> {};

TEST_P(SolverCases, GiveTheKnownVerdict)
{
    const SolveCase& c = GetParam();
    const SolveResult result = Solve(c.level);
    ASSERT_EQ(result.verdict, c.verdict);
    ExpectConsistent(c.level, result);
    if (c.verdict == Verdict::Unique) {
        EXPECT_EQ(result.solutions[0], c.solution);
    }
}

// The SAT back end alone, on the same levels: the same verdict, and the same solution, idle
// mirrors where the search names them included.
TEST_P(SolverCases, SatBackEndGivesTheSameAnswer)
{
    const SolveCase& c = GetParam();
    const SolveResult result = SolveBySat(c.level, nullptr);
    ASSERT_EQ(result.verdict, c.verdict);
    ExpectConsistent(c.level, result);
    if (c.verdict == Verdict::Unique) {
        EXPECT_EQ(result.solutions[0], c.solution);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, SolverCases, testing::ValuesIn(kCases), rbtest::CaseName());

// Random small levels of every mode and sector rule: whatever the solver answers holds under
// Play, and a second run answers the same.
TEST(Solver, AnswersHoldOnRandomLevels)
{
    std::mt19937 random(2026);
    const auto pick = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const int modes[] = {1, 2, 3, 5, 6, 7, 8, 9};
    int verdicts[4] = {};
    for (int n = 0; n < 1500; ++n) {
        Level level;
        TMapRecord& r = level.record;
        r.Size = pick(2, 3);
        const int side = 2 * r.Size;
        r.Mode = modes[pick(0, 7)];
        level.sectors = SectorRule(pick(0, 2));
        for (int x = 0; x < side; ++x)
            for (int y = 0; y < side; ++y)
                r.Sectors[x][y] = 1 + x / 2 + (pick(0, 3) == 0 ? 0 : 3 * (y / 2));
        r.ObjectCount = pick(0, 4);
        for (int i = 0; i < r.ObjectCount; ++i)
            r.Objects[i] = {pick(0, side - 1), pick(0, side - 1), pick(1, 3)};
        const int lasers = pick(0, 3);
        for (int c = 0; c < lasers; ++c) {
            const int edge = pick(0, 3), along = pick(0, side - 1);
            const Field from[] = {{-1, along}, {side, along}, {along, -1}, {along, side}};
            const int direction[] = {1, 3, 2, 4};
            const int exitEdge = pick(0, 3), exitAlong = pick(0, side - 1);
            const Field to[] = {{-1, exitAlong}, {side, exitAlong}, {exitAlong, -1}, {exitAlong, side}};
            r.Lasers[c] = {true, from[edge].x, from[edge].y, to[exitEdge].x, to[exitEdge].y, direction[edge]};
            if (pick(0, 5) == 0)
                r.Lasers[c].X = r.Lasers[c].Y = pick(0, side - 1);  // on the board
            r.Bounces[c] = pick(0, 4);
        }
        r.MirrorsSlash = pick(0, 4);
        r.MirrorsBackslash = pick(0, 4);
        SCOPED_TRACE(n);
        SolveLimits limits;
        limits.maxSteps = 2'000'000;
        const SolveResult result = Solve(level, limits);
        ExpectConsistent(level, result);
        const SolveResult again = Solve(level, limits);
        EXPECT_EQ(again.verdict, result.verdict);
        EXPECT_EQ(again.solutions, result.solutions);
        EXPECT_EQ(again.steps, result.steps);
        ++verdicts[int(result.verdict)];
    }
    // The sample is only worth something if it reaches every verdict.
    EXPECT_GT(verdicts[int(Verdict::Unsolvable)], 0);
    EXPECT_GT(verdicts[int(Verdict::Unique)], 0);
    EXPECT_GT(verdicts[int(Verdict::Several)], 0);
}

// 8 x 8 levels on which the search, before its look-ahead learnt the sector rule and reading a
// beam backwards from its exit, used all its 50,000,000 steps and answered "unknown": beams
// through many sectors of two fields under a sector rule. The verdicts are the Z3 model's
// (bench/z3model.h); the seeds are those of bench_solver_families' "pairs-" families, which
// remake the levels. Each level is its map file's lines, one space for each line end.
struct HardCase {
    const char* name;
    const char* lines;
    SectorRule sectors;
    Verdict verdict;
};

void PrintTo(const HardCase& c, std::ostream* out) { *out << c.name; }

const HardCase kHardCases[] = {
    {"exactly one, mode 1, seed 18000320",
     "4  1 0 0 0 0 0 0 18 1 0 0 7 7 12 0 0 2 2 0 0 0 12 15 15 0 0 5 5 0 13 13 0 0 4 4 8 8 14 14 0 0 0 0 9 0 0 16 16 3 3 "
     "6 9 11 11 17 17 0 0 6 10 10 0 0 19  0 1 -1 4 1 8 7 0 0  1  ",
     SectorRule::ExactlyOne, Verdict::Several},
    {"exactly one, mode 3, seed 18000674",
     "4  1 6 8 8 12 12 14 14 1 6 0 0 0 0 0 0 2 0 0 10 10 0 0 0 2 0 0 0 13 13 0 0 3 0 0 0 0 0 15 15 3 7 7 11 11 0 0 0 4 4 "
     "0 0 0 0 16 16 5 5 9 9 0 0 17 17  0 1 8 2 3 8 0 0 0  3  5 5 1 2 3 1 1 5 0 3 6 3 3 4 1 2 ",
     SectorRule::ExactlyOne, Verdict::Several},
    {"exactly one, mode 3, seed 18001050",
     "4  1 6 6 0 0 16 16 21 1 0 0 0 0 0 0 21 2 2 7 10 12 12 18 18 3 3 7 10 0 17 0 22 4 4 0 11 0 17 0 22 5 5 0 11 13 13 "
     "0 0 0 0 8 8 14 14 19 19 0 0 9 9 15 15 20 20  0 1 8 7 3 6 8 0 0  3  3 4 3 1 1 0 3 6 4 3 ",
     SectorRule::ExactlyOne, Verdict::Several},
    {"exactly one, mode 1, seed 18001760",
     "4  1 3 3 7 7 0 0 14 1 0 0 0 0 13 0 0 2 4 4 8 8 13 0 15 2 5 5 9 0 0 0 15 0 0 6 9 11 11 0 0 0 0 6 0 12 12 0 0 0 0 0 "
     "0 0 0 0 0 0 0 0 10 10 0 0 0  0 0 0 1 3 -1 2 -1 2  1  ",
     SectorRule::ExactlyOne, Verdict::Several},
    {"exactly one, mode 3, seed 18002818",
     "4  1 1 5 5 9 13 13 0 0 3 0 0 9 0 0 0 0 3 0 0 0 0 0 0 0 0 6 6 0 0 0 0 0 0 7 7 10 10 14 14 2 2 8 8 11 11 0 0 0 4 0 0 "
     "12 0 0 15 0 4 0 0 12 0 0 15  1 0 -1 2 -1 0 1 -1 4 1 -1 5 0 0  3  9 3 0 3 1 2 2 4 0 1 3 4 1 1 0 1 4 0 3 4 0 1 0 6 3 "
     "1 3 3 ",
     SectorRule::ExactlyOne, Verdict::Unique},
    {"exactly one, mode 3, seed 18002906",
     "4  1 1 2 2 4 8 11 11 0 0 0 0 4 8 12 0 0 0 0 0 5 9 12 0 0 0 0 0 5 9 0 0 0 0 0 0 6 0 0 14 0 0 0 0 6 10 13 13 0 0 3 3 "
     "7 10 0 0 0 0 0 0 7 0 0 15  1 4 8 4 7 8 0 0 0  3  6 1 4 2 5 0 1 2 5 1 4 0 2 0 7 3 3 7 2 ",
     SectorRule::ExactlyOne, Verdict::Several},
    {"at most one, mode 3, seed 28002210",
     "4  0 0 0 11 11 19 19 26 1 1 0 12 15 20 22 22 2 2 7 0 15 20 23 23 0 5 7 13 13 21 21 27 0 5 8 14 16 16 24 27 3 3 8 "
     "14 0 0 24 28 4 6 9 9 17 17 25 28 4 6 10 10 18 18 25 29  1 -1 1 1 8 1 0 0 0  3  10 7 4 3 2 3 2 1 3 2 3 6 3 5 5 1 5 5 "
     "1 5 6 3 5 3 2 5 0 3 1 2 1 ",
     SectorRule::AtMostOne, Verdict::Several},
};

class SolverHardCases : public testing::TestWithParam<HardCase> {};

TEST_P(SolverHardCases, DecideWithinTheDefaultSteps)
{
    const HardCase c = GetParam();
    std::string bytes;
    for (const char ch : std::string(c.lines))
        bytes += ch == ' ' ? std::string("\r\n") : std::string(1, ch);
    const MapReadResult read = ParseMapFile(bytes);
    ASSERT_TRUE(read.ok()) << read.error;
    ASSERT_EQ(read.records.size(), 1u);
    Level level;
    level.record = read.records[0];
    level.sectors = c.sectors;
    SolveLimits limits;
#ifdef RB_SOLVER_SHARP_ONLY
    limits.plainSteps = 0;
#endif
    const SolveResult result = Solve(level, limits);
    EXPECT_EQ(result.verdict, c.verdict);
    ExpectConsistent(level, result);
}

INSTANTIATE_TEST_SUITE_P(GaveUpBefore, SolverHardCases, testing::ValuesIn(kHardCases), rbtest::CaseName());

// A level with so much freedom that the search has to explore far.
Level OpenLevel()
{
    return MakeLevel({"........", "........", "........", "........", "........", "........", "........", "........"},
                     1, {{-1, 6, 1, 6, -1}, {2, 8, 4, -1, 3}, {-1, 2, 1, 8, 6}, {6, 8, 4, -1, 0}});
}

// Followed in colour order, the green beam's many ways each leave the others to search in vain
// for tens of millions of steps; another order decides the level at once.
TEST(Solver, DecidesALevelWhoseColourOrderSearchesBadly)
{
    const Level level = MakeLevel(
        {"........", "......S.", "........", "........", "........", "........", "........", "........"}, 3,
        {{-1, 6, 1, 8, 1}, {8, 7, 3, -1, 1}, {6, -1, 2, 3, 8}, {7, 8, 4, -1, 4}});
    const SolveResult result = Solve(level);
    EXPECT_EQ(result.verdict, Verdict::Several);
    ExpectConsistent(level, result);
}

// A reflection count the mode does not ask for is whatever the record last held; it must change
// nothing, and no arithmetic on it may overflow (the sanitizer build catches that).
TEST(Solver, CountsTheModeIgnoresChangeNothing)
{
    for (int32_t mode : {1, 3, 6, 8})
        for (int32_t count : {INT32_MIN, -1, 7, INT32_MAX}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << ", count " << count);
            const Level plain = MakeLevel(kEmpty4, mode, {{-1, 1, 1, 1, 4, 0}, {4, 2, 3, -1, 0, 0}});
            Level odd = plain;
            for (int32_t& bounces : odd.record.Bounces)
                bounces = count;
            const SolveResult expected = Solve(plain);
            const SolveResult got = Solve(odd);
            EXPECT_EQ(got.verdict, expected.verdict);
            EXPECT_EQ(got.solutions, expected.solutions);
        }
}

// Searches stopped by their own budgets hand the level to the SAT back end, which decides it as
// the full search does; without it the answer stays unknown.
TEST(Solver, SearchesThatRunOutHandOverToTheSatBackEnd)
{
    const Level colourOrder = MakeLevel(
        {"........", "......S.", "........", "........", "........", "........", "........", "........"}, 3,
        {{-1, 6, 1, 8, 1}, {8, 7, 3, -1, 1}, {6, -1, 2, 3, 8}, {7, 8, 4, -1, 4}});
    struct Case {
        const char* name;
        Level level;
    };
    for (const Case& c : {Case{"open board", OpenLevel()}, Case{"colour order searches badly", colourOrder}}) {
        SCOPED_TRACE(c.name);
        const SolveResult full = Solve(c.level);
        ASSERT_NE(full.verdict, Verdict::Unknown);
        SolveLimits shortSearches;
        shortSearches.plainSteps = 500;
        shortSearches.sharpSteps = 500;
        const SolveResult handedOver = Solve(c.level, shortSearches);
        EXPECT_EQ(handedOver.verdict, full.verdict);
        ExpectConsistent(c.level, handedOver);
        shortSearches.complete = false;
        EXPECT_EQ(Solve(c.level, shortSearches).verdict, Verdict::Unknown);
    }
}

TEST(Solver, StopsWithUnknown)
{
    struct Case {
        const char* name;
        uint64_t maxSteps;
        bool cancelled;
    };
    for (const Case c : {Case{"step budget", 1000, false}, Case{"cancelled before it starts", 50'000'000, true}}) {
        SCOPED_TRACE(c.name);
        std::atomic<bool> cancel = c.cancelled;
        const SolveResult result = Solve(OpenLevel(), {c.maxSteps, &cancel});
        EXPECT_EQ(result.verdict, Verdict::Unknown);
        EXPECT_TRUE(result.solutions.empty());
        // Past the budget or the flag, the search ends within one look-ahead over the board.
        constexpr uint64_t kLookAhead = 3 * 4 * kMaxBoardSide * kMaxBoardSide;
        EXPECT_LE(result.steps, std::min<uint64_t>(c.maxSteps, 1024) + kLookAhead);
    }
}

// No beam turns on a mirror's face twice (turned back the other way it would retrace its path); a
// face that looks off the board or onto a block serves only the beam's first arrival or its way
// out. So a count above the faces left, two more, is refused as the search is set up, without a
// step; one within that room is searched.
TEST(Solver, CountsNoBeamCanMakeAreRefusedBeforeAnyStep)
{
    struct CountCase {
        const char* name;
        Level level;
        bool refused;
    };
    const std::vector<std::string> kEmpty6(6, "......");
    // Ten fields can hold a mirror, with eight faces that look onto neither the edge nor a block.
    const std::vector<std::string> kMostlyBlocked = {"###.", "###.", "....", "...."};
    const CountCase cases[] = {
        // 2 * 4 inner fields + 12 of the edge + 2.
        {"4 x 4, 23 turns", MakeLevel(kEmpty4, 2, {{-1, 0, 1, 0, -1, 23}}), true},
        {"6 x 6, 55 turns", MakeLevel(kEmpty6, 2, {{-1, 0, 1, 0, -1, 55}}), true},
        {"six blocks, 11 turns", MakeLevel(kMostlyBlocked, 5, {{-1, 3, 1, 3, -1, 11}}), true},
        // Within the faces, but the ports the beam leaves unused are joined through the ring and
        // take room too: the best is 7.
        {"six blocks, 9 turns", MakeLevel(kMostlyBlocked, 5, {{-1, 3, 1, 3, -1, 9}}), true},
        {"six blocks, 7 turns", MakeLevel(kMostlyBlocked, 5, {{-1, 3, 1, 3, -1, 7}}), false},
        // A start mirror in place of a block: its own face and its neighbours' open up.
        {"a start mirror, 9 turns", MakeLevel({"###.", "##S.", "....", "...."}, 5, {{-1, 3, 1, 3, -1, 9}}), false},
        // An inner block takes its own two faces and one of each neighbour's: 54 - 6.
        {"an inner block, 49 turns", MakeLevel({"......", "......", "..#...", "......", "......", "......"}, 5,
                                               {{-1, 0, 1, 0, -1, 49}}),
         true},
        // The bound holds wherever the laser stands; its own field holds no mirror.
        {"a laser on the board, 21 turns", MakeLevel(kEmpty4, 2, {{1, 1, 1, 0, -1, 21}}), true},
        {"a laser on the board, 19 turns", MakeLevel(kEmpty4, 2, {{1, 1, 1, 0, -1, 19}}), false},
        // Beams from the ring on different paths share no face: 20 faces, 10 + 11 needed.
        {"two beams, 12 and 13 turns", MakeLevel(kEmpty4, 2, {{-1, 0, 1, 4, 0, 12}, {-1, 3, 1, 4, 3, 13}}), true},
        // 10 + 10 fit the faces, but the ring's other ports take room too: the best are 8 and 12.
        {"two beams, 12 and 12 turns", MakeLevel(kEmpty4, 2, {{-1, 0, 1, 4, 0, 12}, {-1, 3, 1, 4, 3, 12}}), true},
        {"two beams, 8 and 12 turns", MakeLevel(kEmpty4, 2, {{-1, 0, 1, 4, 0, 8}, {-1, 3, 1, 4, 3, 12}}), false},
        // The ring's loss on open boards: a beam from left of the top row to an odd row of the
        // right side makes at most 50 turns on 6 x 6 and 98 on 8 x 8, though the faces leave 54
        // and 102; to an even row 52 and 100.
        {"6 x 6, 52 turns to (6, 1)", MakeLevel(kEmpty6, 2, {{-1, 0, 1, 6, 1, 52}}), true},
        {"6 x 6, 52 turns to (6, 2)", MakeLevel(kEmpty6, 2, {{-1, 0, 1, 6, 2, 52}}), false},
        {"8 x 8, 100 turns to (8, 1)", MakeLevel(std::vector<std::string>(8, "........"), 2, {{-1, 0, 1, 8, 1, 100}}),
         true},
        // One path run both ways needs its faces once.
        {"one path both ways, 21 turns", MakeLevel(kEmpty4, 2, {{-1, 0, 1, 0, -1, 21}, {0, -1, 2, -1, 0, 21}}), false},
        // A beam from a laser on the board may turn on the others' faces: 18 faces, 10 and 10.
        {"a ring beam and a board beam, 12 turns each",
         MakeLevel(kEmpty4, 2, {{-1, 0, 1, 4, 0, 12}, {1, 1, 2, 1, 4, 12}}), false},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SolveResult result = Solve(c.level);
        EXPECT_EQ(result.steps == 0, c.refused) << result.steps << " steps";
        if (c.refused) {
            EXPECT_EQ(result.verdict, Verdict::Unsolvable);
        }
    }
    // The room is reached: on an empty 4 x 4 board a beam from the ring makes 22 turns.
    const SolveResult full = Solve(MakeLevel(kEmpty4, 2, {{-1, 1, 1, -1, 2, 22}}));
    EXPECT_NE(full.verdict, Verdict::Unsolvable);
    EXPECT_NE(full.verdict, Verdict::Unknown);
}

// A long count leaves the board little room unused: the SAT back end is told how little, and the
// searches drop a branch that leaves a field empty past it. Counts close to it are still made,
// by both: on an open board one short of the room (the count's parity rules out the room itself).
TEST(Solver, CountsOneShortOfTheRoomAreMade)
{
    struct RoomCase {
        const char* name;
        Level level;
    };
    const std::vector<std::string> kEmpty6(6, "......");
    const RoomCase cases[] = {
        {"6 x 6, 53 turns", MakeLevel(kEmpty6, 2, {{-1, 0, 1, 0, -1, 53}})},
        {"an inner block, 45 turns", MakeLevel({"......", "......", "..#...", "......", "......", "......"}, 5,
                                               {{-1, 0, 1, 0, -1, 45}})},
        // A start mirror keeps its field's room.
        {"a start mirror, 53 turns", MakeLevel({"......", "......", "..S...", "......", "......", "......"}, 5,
                                               {{-1, 0, 1, 0, -1, 53}})},
    };
    for (const RoomCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SolveResult searched = Solve(c.level);
        EXPECT_EQ(searched.verdict, Verdict::Several);
        ExpectConsistent(c.level, searched);
        const SolveResult sat = SolveBySat(c.level, nullptr);
        EXPECT_EQ(sat.verdict, Verdict::Several);
        ExpectConsistent(c.level, sat);
    }
}

// Several beams whose counts fill much of an open board together, though none is long on its own:
// the SAT back end is told the room as for a long count, and takes the same settings. On an empty
// 4 x 4 board (too many free fields for the exhaustive reference, which checks the room on boards
// with start objects: solver_diff_test.cpp) the searches decide every such level, so the two must
// agree on each.
TEST(Solver, TheSatBackEndAgreesWhereSeveralCountsFillTheBoard)
{
    const std::vector<std::string> empty4(4, "....");
    SolveLimits searchesOnly;
    searchesOnly.maxSteps = searchesOnly.plainSteps = 5'000'000;
    searchesOnly.complete = false;
    std::map<Verdict, int> verdicts;
    for (const RingPort& first : RingPorts(4))
        for (const RingPort& second : {RingPort{{4, 1}, Direction::Left}, RingPort{{2, 4}, Direction::Up}})
            for (const int count : {5, 8, 11}) {
                if (first.at == second.at || first.at == Field{-1, 0})
                    continue;
                const Level level = MakeLevel(empty4, 2,
                                              {{-1, 0, 1, first.at.x, first.at.y, count},
                                               {second.at.x, second.at.y, int(second.direction), 1, -1, 16 - count}});
                ASSERT_TRUE(WalkSuits(level)) << "counts that fill a third of the room";
                const SolveResult searched = Solve(level, searchesOnly);
                ASSERT_NE(searched.verdict, Verdict::Unknown);
                const SolveResult sat = SolveBySat(level, nullptr);
                EXPECT_EQ(sat.verdict, searched.verdict) << "exit (" << first.at.x << ", " << first.at.y << "), "
                                                         << "second laser (" << second.at.x << ", " << second.at.y
                                                         << "), count " << count;
                ExpectConsistent(level, sat);
                if (searched.verdict == Verdict::Unique) {
                    EXPECT_EQ(sat.solutions, searched.solutions);
                }
                ++verdicts[searched.verdict];
            }
    EXPECT_GT(verdicts[Verdict::Several], 0);
    EXPECT_GT(verdicts[Verdict::Unsolvable], 0);
}

// Levels whose one solution turns on every face the room allows (each found by trying every beam
// path): a prune or a clause that cut one face too many would lose it, so every search and the SAT
// back end must still find it; where the room is met to the count, one more is refused.
TEST(Solver, ASolutionThatFillsTheRoomIsFoundByEverySearch)
{
    struct FullCase {
        const char* name;
        Level level;
        bool oneMoreRefused;
    };
    const FullCase cases[] = {
        {"4 x 4, one field of the edge left empty", MakeLevel({"....", "..#.", "#...", "...."}, 5, {{1, -1, 2, 0, 4, 12}}),
         false},
        // The beam comes in from the laser's own field, a block: the first arrival's turn.
        {"4 x 4, a laser standing on a block", MakeLevel({"..#.", "....", "#...", "..#."}, 5, {{2, 0, 2, 0, 4, 12}}),
         false},
        {"4 x 4, a start / in a corner", MakeLevel({"S...", ".#.#", "....", ".#.."}, 5, {{-1, 2, 1, -1, 3, 10}}), true},
        {"4 x 4, a start \\ in a corner", MakeLevel({"B..#", "....", ".##.", "...."}, 5, {{1, 2, 2, 2, 4, 10}}), true},
        // Long counts: the SAT back end is told the room, and takes other settings.
        {"6 x 6, count 24", MakeLevel({"....#.", ".#...#", "......", ".###..", "......", "..#..."}, 5, {{-1, 1, 1, -1, 4, 24}}),
         false},
        {"6 x 6, a laser on a block, count 26",
         MakeLevel({"....#.", "...#..", ".###..", "......", "......", "...S.."}, 5, {{4, 0, 1, 6, 1, 26}}), false},
    };
    SolveLimits searchesOnly;
    searchesOnly.complete = false;
    SolveLimits sharpOnly;
    sharpOnly.plainSteps = 0;
    sharpOnly.complete = false;
    for (const FullCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (const SolveResult& r :
             {Solve(c.level), Solve(c.level, searchesOnly), Solve(c.level, sharpOnly), SolveBySat(c.level, nullptr)}) {
            EXPECT_EQ(r.verdict, Verdict::Unique) << VerdictName(r.verdict);
            ExpectConsistent(c.level, r);
        }
        if (c.oneMoreRefused) {
            Level more = c.level;
            ++more.record.Bounces[0];
            EXPECT_EQ(Solve(more).steps, 0u);
        }
    }
}

// The walks as the solver runs them.
WalkSeries TheSolversWalks(const Level& level)
{
    return WalkSeries(level, WalkMoves(level, SolveLimits{}.walkRestartMovesPerField));
}

// Counts that fill much of an open board have many solutions, each a long path: a walk over whole
// boards shows two before the SAT back end is asked. It only ever shows "several": on a level with
// one solution or none it finds no pair, and the verdict is the SAT back end's.
TEST(Solver, AWalkShowsSeveralSolutionsOfLongCounts)
{
    const std::vector<std::string> empty6(6, "......"), empty8(8, "........");
    const std::vector<std::string> sixBlocks = {"....#.", ".#...#", "......", ".###..", "......", "..#..."};
    struct WalkCase {
        const char* name;
        Level level;
        Verdict verdict;
    };
    const WalkCase cases[] = {
        {"8 x 8, one laser, count 95", MakeLevel(empty8, 2, {{-1, 0, 1, 0, -1, 95}}), Verdict::Several},
        // Start mirrors turn beams but are no part of a solution.
        {"8 x 8, start mirrors on the way, count 91",
         MakeLevel({"........", "........", "..S.....", "........", ".....B..", "........", "...S....", "........"}, 5,
                   {{-1, 0, 1, 0, -1, 91}}),
         Verdict::Several},
        {"6 x 6, two lasers, counts 20 and 22", MakeLevel(empty6, 2, {{-1, 5, 1, 6, 2, 20}, {-1, 4, 1, 6, 1, 22}}),
         Verdict::Several},
        {"8 x 8, three lasers, counts 27, 23 and 29",
         MakeLevel(empty8, 2, {{-1, 4, 1, 0, -1, 27}, {8, 7, 3, 3, 8, 23}, {5, -1, 2, 8, 4, 29}}), Verdict::Several},
        {"6 x 6, a laser on the board, count 30", MakeLevel(empty6, 2, {{2, 2, 1, 6, 4, 30}}), Verdict::Several},
        {"6 x 6, blocks, one solution", MakeLevel(sixBlocks, 5, {{-1, 1, 1, -1, 4, 24}}), Verdict::Unique},
        {"6 x 6, a block inside, count 46, no solution",
         MakeLevel({"......", "......", "..#...", "......", "......", "......"}, 5, {{-1, 0, 1, -1, 2, 46}}),
         Verdict::Unsolvable},
    };
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WalkSuits(c.level));
        const uint64_t moves = WalkMoves(c.level, SolveLimits{}.walkMovesPerField);
        const SolveResult walked = TheSolversWalks(c.level).Run(moves, nullptr);
        EXPECT_EQ(walked.verdict, c.verdict == Verdict::Several ? Verdict::Several : Verdict::Unknown);
        ExpectConsistent(c.level, walked);
        EXPECT_EQ(TheSolversWalks(c.level).Run(moves, nullptr).solutions, walked.solutions)
            << "the same level, the same walks";
        const SolveResult solved = Solve(c.level);
        EXPECT_EQ(solved.verdict, c.verdict);
        ExpectConsistent(c.level, solved);
        // Searches too short to decide hand every level to the walk, right after the plain one;
        // what it leaves, the SAT back end decides.
        SolveLimits shortSearches;
        shortSearches.plainSteps = shortSearches.sharpSteps = 500;
        shortSearches.complete = false;
        const SolveResult searched = Solve(c.level, shortSearches);
        ASSERT_EQ(searched.verdict, Verdict::Unknown);
        shortSearches.sharpSteps = 0;
        const uint64_t plainSteps = Solve(c.level, shortSearches).steps;
        shortSearches.sharpSteps = 500;
        shortSearches.complete = true;
        const SolveResult handedOver = Solve(c.level, shortSearches);
        EXPECT_EQ(handedOver.verdict, c.verdict);
        ExpectConsistent(c.level, handedOver);
        if (c.verdict == Verdict::Several)
            EXPECT_EQ(handedOver.steps, plainSteps + walked.steps) << "the walk's pair, its moves counted";
        else
            EXPECT_GE(handedOver.steps, searched.steps + moves) << "the walk had every move";
    }
    // A budget too small for the searches' whole allowance keeps the work bounded, as callers
    // such as the uniqueness hints rely on: the SAT back end, which no step count bounds, is not
    // asked, nor the walk (the searches alone, as the generator's levels were made with). Counts
    // at the end of the room with no solution, which only the SAT back end decides (in 2 s: a block on
    // the edge, where the ring's bound does not reach), and a long count whose pair the walk finds at once.
    const Level roomsEnd = MakeLevel({"...#..", "......", "......", "......", "......", "......"}, 5, {{-1, 0, 1, 1, -1, 49}});
    ASSERT_TRUE(WalkSuits(roomsEnd));
    SolveLimits bounded;
    bounded.maxSteps = 5'000'000;
    for (const Level& level : {roomsEnd, cases[0].level}) {
        const SolveResult boundedResult = Solve(level, bounded);
        EXPECT_EQ(boundedResult.verdict, Verdict::Unknown);
        EXPECT_GE(boundedResult.steps, bounded.maxSteps);
    }
    std::atomic<bool> cancel = true;
    EXPECT_EQ(FindSeveralByWalk(cases[0].level, 1'000'000, &cancel).steps, 0u);
    // A laser inside a ring of start mirrors: its beam circles for ever, and the walk still stops.
    const Level ring = MakeLevel({"....", ".SB.", ".BS.", "...."}, 5, {{1, 1, 1, 4, 2, 12}});
    ASSERT_TRUE(WalkSuits(ring));
    const SolveResult circling = FindSeveralByWalk(ring, 10'000, nullptr);
    EXPECT_EQ(circling.verdict, Verdict::Unknown);
    EXPECT_EQ(circling.steps, 10'000u);
    const SolveResult restarting = WalkSeries(ring, 100).Run(10'000, nullptr);
    EXPECT_EQ(restarting.verdict, Verdict::Unknown);
    EXPECT_EQ(restarting.steps, 10'000u) << "every walk of the series stops";

    // The walk's moves are steps of the budget: one step short of the pair, the level is undecided.
    SolveLimits shortSearches;
    shortSearches.plainSteps = shortSearches.sharpSteps = 500;
    const SolveResult pair = Solve(cases[0].level, shortSearches);
    ASSERT_EQ(pair.verdict, Verdict::Several);
    shortSearches.maxSteps = pair.steps;
    EXPECT_EQ(Solve(cases[0].level, shortSearches).verdict, Verdict::Several);
    shortSearches.maxSteps = pair.steps - 1;
    const SolveResult shortOfIt = Solve(cases[0].level, shortSearches);
    EXPECT_EQ(shortOfIt.verdict, Verdict::Unknown);
    EXPECT_TRUE(shortOfIt.solutions.empty());
    EXPECT_EQ(shortOfIt.steps, pair.steps - 1);

    // What the walk does not steer by, and counts that leave most of the room free, go straight on.
    const Level& longCount = cases[0].level;
    Level limited = longCount;
    limited.record.Mode = 7;
    limited.record.MirrorsSlash = limited.record.MirrorsBackslash = 40;
    Level sectors = longCount;
    sectors.sectors = SectorRule::AtMostOne;
    // An empty 8 x 8 has room for 100 turns besides a beam's first and last: a count of 36 needs
    // a third of it, 35 less.
    EXPECT_TRUE(WalkSuits(MakeLevel(empty8, 2, {{-1, 0, 1, 0, -1, 36}})));
    const Level shortCount = MakeLevel(empty8, 2, {{-1, 0, 1, 0, -1, 35}});
    for (const Level& level : {limited, sectors, shortCount, MakeLevel(empty8, 1, {{-1, 0, 1, 0, -1}})})
        EXPECT_FALSE(WalkSuits(level));
}

// A walk stopped after some moves and taken further gives what one walk of all the moves gives:
// a series' walk that the solver's first moves cut short goes on beside the searches from there.
// A walk started again would give the same pair, so one row also shows where the walk stands: a
// cancel set before it goes on is seen at its next check (every 1,024 moves), not at move 0.
TEST(Solver, AWalkGoesOnFromWhereItStopped)
{
    const Level level =
        MakeLevel(std::vector<std::string>(6, "......"), 2, {{-1, 5, 1, 6, 2, 20}, {-1, 4, 1, 6, 1, 22}});
    const SolveResult whole = FindSeveralByWalk(level, 10'000'000, nullptr);
    ASSERT_EQ(whole.verdict, Verdict::Several);
    const uint64_t pair = whole.steps;
    ASSERT_GT(pair, 2048u) << "a pair late enough to stop the walk before it";
    struct Split {
        const char* name;
        uint64_t first;          // moves of the first go
        bool cancelled;          // the first go is cancelled at once instead
        bool cancelledOn;        // the go after it too: it stops at its next check
    };
    const Split splits[] = {
        {"no move first", 0, false, false},
        {"one move first", 1, false, false},
        {"at a cancel check", 1024, false, false},
        {"halfway", pair / 2, false, false},
        {"one move short of the pair", pair - 1, false, false},
        {"cancelled first", 1'000'000, true, false},
        {"cancelled as it goes on", 1500, false, true},
    };
    for (const Split& split : splits) {
        SCOPED_TRACE(split.name);
        Walker walker(level);
        const std::atomic<bool> cancel = split.cancelled;
        const SolveResult stopped = walker.Run(split.first, &cancel);
        EXPECT_EQ(stopped.verdict, Verdict::Unknown);
        EXPECT_TRUE(stopped.solutions.empty());
        EXPECT_EQ(stopped.steps, split.cancelled ? 0u : split.first);
        if (split.cancelledOn) {
            const std::atomic<bool> stop = true;
            const SolveResult cut = walker.Run(10'000'000, &stop);
            EXPECT_EQ(cut.verdict, Verdict::Unknown);
            EXPECT_EQ(cut.steps, 2048u);
        }
        const SolveResult on = walker.Run(10'000'000, nullptr);
        EXPECT_EQ(on.verdict, Verdict::Several);
        EXPECT_EQ(on.solutions, whole.solutions);
        EXPECT_EQ(on.steps, pair);
    }
}

// A series of walks: the i-th from a new board with seed i, for its unit times term i of the Luby
// sequence, until one shows a pair; the same series stopped anywhere and taken on gives the same.
TEST(Solver, AWalkSeriesRestartsByTheLubySequence)
{
    const std::vector<uint64_t> luby = {1, 1, 2, 1, 1, 2, 4, 1, 1, 2, 1, 1, 2, 4, 8, 1};
    for (size_t i = 0; i < luby.size(); ++i)
        EXPECT_EQ(LubyTerm(i + 1), luby[i]) << "term " << i + 1;
    EXPECT_EQ(LubyTerm(1023), 512u);

    const Level level =
        MakeLevel(std::vector<std::string>(6, "......"), 2, {{-1, 5, 1, 6, 2, 20}, {-1, 4, 1, 6, 1, 22}});
    constexpr uint64_t kUnit = 300;
    const SolveResult whole = WalkSeries(level, kUnit).Run(10'000'000, nullptr);
    ASSERT_EQ(whole.verdict, Verdict::Several);
    // The same walks one by one.
    uint64_t before = 0, walks = 0;
    for (uint32_t i = 1;; ++i) {
        const SolveResult one = FindSeveralByWalk(level, kUnit * LubyTerm(i), nullptr, i);
        if (one.verdict == Verdict::Several) {
            EXPECT_EQ(whole.solutions, one.solutions);
            EXPECT_EQ(whole.steps, before + one.steps);
            walks = i;
            break;
        }
        ASSERT_EQ(one.steps, kUnit * LubyTerm(i));
        before += one.steps;
        ASSERT_LT(before, whole.steps);
    }
    // Walks of 300, 300, 600 and 300 moves start at moves 0, 300, 600 and 1,200.
    ASSERT_GT(walks, 4u) << "a pair late enough for the series to stop in several walks before it";
    struct Split {
        const char* name;
        uint64_t first;      // moves of the first go
        bool cancelled;      // the first go is cancelled at once instead
        uint64_t cancelAt;   // the go after it is cancelled as it goes on, and stops here; 0: not
    };
    const Split splits[] = {
        {"no move first", 0, false, 0},
        {"within the first walk", kUnit / 2, false, 0},
        {"at the end of the first walk", kUnit, false, 0},
        {"at the end of the third", 4 * kUnit, false, 0},
        {"in the walk before the pair's", before - 1, false, 0},
        {"at the start of the pair's walk", before, false, 0},
        {"one move short of the pair", whole.steps - 1, false, 0},
        {"cancelled first", 1'000'000, true, 0},
        // A walk reads the cancel every 1,024 of its moves, so the third walk ends first: the
        // fourth sees it at its start.
        {"cancelled as it goes on in the third walk", 650, false, 1200},
    };
    for (const Split& split : splits) {
        SCOPED_TRACE(split.name);
        WalkSeries series(level, kUnit);
        const std::atomic<bool> cancel = split.cancelled;
        const SolveResult stopped = series.Run(split.first, &cancel);
        EXPECT_EQ(stopped.verdict, Verdict::Unknown);
        EXPECT_TRUE(stopped.solutions.empty());
        EXPECT_EQ(stopped.steps, split.cancelled ? 0u : split.first);
        if (split.cancelAt > 0) {
            const std::atomic<bool> stop = true;
            const SolveResult cut = series.Run(10'000'000, &stop);
            EXPECT_EQ(cut.verdict, Verdict::Unknown);
            EXPECT_EQ(cut.steps, split.cancelAt);
        }
        const SolveResult on = series.Run(10'000'000, nullptr);
        EXPECT_EQ(on.verdict, Verdict::Several);
        EXPECT_EQ(on.solutions, whole.solutions);
        EXPECT_EQ(on.steps, whole.steps);
        // Once shown, the pair is what the series gives, however far it is asked to go.
        for (const uint64_t moves : {uint64_t(10), whole.steps, uint64_t(20'000'000)}) {
            const SolveResult again = series.Run(moves, nullptr);
            EXPECT_EQ(again.solutions, whole.solutions) << moves;
            EXPECT_EQ(again.steps, whole.steps) << moves;
        }
    }
}

// The answer of the walks beside the searches, from what each has given so far: the walks' pair
// comes first, as on a single thread that runs them first; the searches' one solution or none
// needs no wait for the walks, their "several" does.
TEST(Solver, TheWalksAnswerBeforeTheSearchesSayTwo)
{
    const auto result = [](Verdict v) { return std::optional<SolveResult>(SolveResult{v, {}, {}, 0}); };
    const std::optional<SolveResult> atWork;
    struct AnswerCase {
        const char* name;
        std::optional<SolveResult> walked, searched;
        SideBySide answer;
    };
    const AnswerCase cases[] = {
        {"both at work", atWork, atWork, SideBySide::NotYet},
        {"the walks' pair", result(Verdict::Several), atWork, SideBySide::Walks},
        {"the walks' pair before the searches' two", result(Verdict::Several), result(Verdict::Several),
         SideBySide::Walks},
        {"the searches' two wait for the walks", atWork, result(Verdict::Several), SideBySide::NotYet},
        {"the searches' one solution", atWork, result(Verdict::Unique), SideBySide::Searches},
        {"the searches' none", atWork, result(Verdict::Unsolvable), SideBySide::Searches},
        {"the walks found none, the searches at work", result(Verdict::Unknown), atWork, SideBySide::NotYet},
        {"the walks found none: the searches' two", result(Verdict::Unknown), result(Verdict::Several),
         SideBySide::Searches},
        {"the walks found none: the searches undecided", result(Verdict::Unknown), result(Verdict::Unknown),
         SideBySide::Searches},
        {"the searches undecided, the walks at work", atWork, result(Verdict::Unknown), SideBySide::NotYet},
    };
    for (const AnswerCase& c : cases)
        EXPECT_EQ(AnswerOfWalksAndSearches(c.walked, c.searched), c.answer) << c.name;
}

// Where the walks' first moves find no pair, they go on beside the sharp search and the SAT back
// end. The answer is what one thread gives by running the walks, then the searches: the walks'
// pair, every move before it counted, else the searches' verdict. Here the walks' first moves are
// cut to half of what their pair takes, so every level goes on to that stage.
TEST(Solver, TheWalksGoOnBesideTheSearches)
{
    const std::vector<std::string> empty6(6, "......"), empty8(8, "........");
    struct LongCase {
        const char* name;
        Level level;
        Verdict verdict;
        uint64_t restartPerField;  // SolveLimits::walkRestartMovesPerField
    };
    const uint64_t restart = SolveLimits{}.walkRestartMovesPerField;
    const LongCase cases[] = {
        {"6 x 6, two lasers, counts 20 and 22", MakeLevel(empty6, 2, {{-1, 5, 1, 6, 2, 20}, {-1, 4, 1, 6, 1, 22}}),
         Verdict::Several, restart},
        {"the same, walks of 5 moves a field to start with",
         MakeLevel(empty6, 2, {{-1, 5, 1, 6, 2, 20}, {-1, 4, 1, 6, 1, 22}}), Verdict::Several, 5},
        {"8 x 8, one laser, count 95", MakeLevel(empty8, 2, {{-1, 0, 1, 0, -1, 95}}), Verdict::Several, restart},
        {"8 x 8, one laser, count 99 from row 3 to the top of column 6",
         MakeLevel(empty8, 2, {{-1, 3, 1, 6, -1, 99}}), Verdict::Several, restart},
        {"6 x 6, a block inside, count 46, no solution",
         MakeLevel({"......", "......", "..#...", "......", "......", "......"}, 5, {{-1, 0, 1, -1, 2, 46}}),
         Verdict::Unsolvable, restart},
    };
    for (const LongCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WalkSuits(c.level));
        const uint64_t fields = WalkMoves(c.level, 1);
        SolveLimits quick;
        quick.plainSteps = 500;
        quick.sharpSteps = 0;
        quick.complete = false;
        const uint64_t plainSteps = Solve(c.level, quick).steps;
        SolveLimits limits;
        limits.plainSteps = 500;
        limits.walkRestartMovesPerField = c.restartPerField;
        const auto series = [&] { return WalkSeries(c.level, c.restartPerField * fields); };
        if (c.verdict != Verdict::Several) {
            // The walks find no pair: they go on beside the searches until these decide, and
            // every move they were given counts, as on a single thread.
            limits.walkMovesPerField = 2'500;
            limits.longWalkMovesPerField = 1'000'000;
            const SolveResult solved = Solve(c.level, limits);
            EXPECT_EQ(solved.verdict, c.verdict) << VerdictName(solved.verdict);
            EXPECT_GE(solved.steps, plainSteps + limits.longWalkMovesPerField * fields);
            continue;
        }
        const SolveResult walks = series().Run(200'000 * fields, nullptr);
        ASSERT_EQ(walks.verdict, Verdict::Several);
        limits.walkMovesPerField = std::max<uint64_t>(2, walks.steps / fields / 2);
        limits.longWalkMovesPerField = walks.steps / fields + 1;
        const uint64_t firstMoves = limits.walkMovesPerField * fields;
        ASSERT_EQ(series().Run(firstMoves, nullptr).verdict, Verdict::Unknown)
            << "the first moves leave the level to the walks beside the searches";
        const SolveResult solved = Solve(c.level, limits);
        EXPECT_EQ(solved.verdict, c.verdict) << VerdictName(solved.verdict);
        ExpectConsistent(c.level, solved);
        EXPECT_EQ(Solve(c.level, limits).solutions, solved.solutions) << "the same level, the same answer";
        EXPECT_EQ(solved.solutions, walks.solutions) << "the walks' pair";
        EXPECT_EQ(solved.steps, plainSteps + walks.steps);
        if (&c != &cases[0])
            continue;  // the SAT back end takes a minute over the count of 99
        // Walks that stop short of their pair (in whole moves a field) leave the level to the
        // searches, which come after every move the walks were given.
        limits.longWalkMovesPerField = (walks.steps - 1) / fields;
        const SolveResult searched = Solve(c.level, limits);
        EXPECT_EQ(searched.verdict, Verdict::Several);
        EXPECT_GE(searched.steps, plainSteps + limits.longWalkMovesPerField * fields);
        EXPECT_NE(searched.steps, solved.steps);
    }
    const Level& twoLasers = cases[0].level;
    EXPECT_NE(WalkSeries(twoLasers, restart * 36).Run(10'000'000, nullptr).solutions,
              WalkSeries(twoLasers, 5 * 36).Run(10'000'000, nullptr).solutions)
        << "the two rows' walks differ, so the second shows the solver walks as it is told";
}

// A cancel while the walks and the SAT back end run side by side reaches both: the level, which
// has no solution (a block on the edge, where the ring's bound does not reach) and takes the SAT
// back end alone a second or two, ends undecided soon after. The walks' first moves are held to a
// few so that the cancel, given a tenth of a second in, finds both threads at work.
TEST(Solver, ACancelStopsTheWalksAndTheSearchesSideBySide)
{
    const Level level =
        MakeLevel({"...#..", "......", "......", "......", "......", "......"}, 5, {{-1, 0, 1, 1, -1, 49}});
    ASSERT_TRUE(WalkSuits(level));
    SolveLimits limits;
    limits.plainSteps = 500;
    limits.walkMovesPerField = 2;
    limits.longWalkMovesPerField = 1'000'000;  // 36 million moves: far longer than the cancel
    std::atomic<bool> cancel = false;
    limits.cancel = &cancel;
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        cancel = true;
    });
    const SolveResult r = Solve(level, limits);
    canceller.join();
    EXPECT_EQ(r.verdict, Verdict::Unknown) << VerdictName(r.verdict);
    EXPECT_TRUE(r.solutions.empty());
    EXPECT_LT(r.steps, limits.longWalkMovesPerField * 36) << "the walks stopped before their moves were made";
}

TEST(Solver, ReportsTheStepsItTook)
{
    const Level level = MakeLevel(kEmpty4, 2, {kDownTheStairs});
    const SolveResult full = Solve(level);
    ASSERT_EQ(full.verdict, Verdict::Several);
    EXPECT_GT(full.steps, 0u);
    EXPECT_EQ(Solve(level, {full.steps, nullptr}).verdict, Verdict::Several);
    EXPECT_EQ(Solve(level, {full.steps - 1, nullptr}).verdict, Verdict::Unknown);
}

}  // namespace
