// The tracer and the state of play: where beams go and when a level counts as solved.
#include <gtest/gtest.h>

#include <climits>
#include <ostream>

#include "levelbuilder.h"
#include "rules.h"

namespace rb {
// Stands in namespace rb, beside Field itself, because googletest looks for a printer in the
// namespace of the type. From the unnamed namespace below it would not be found, and a failed
// comparison would not show the coordinates in this form.
std::ostream& operator<<(std::ostream& out, Field f) { return out << '(' << f.x << ", " << f.y << ')'; }
}  // namespace rb

namespace {

using namespace rb;
using rbtest::Back;
using rbtest::LaserAt;
using rbtest::MakeLevel;
using rbtest::Slash;

// Copied into the tables below while the program starts. Objects of one file are initialised in
// the order they are defined, so this must stay above the tables; moved below them, they would
// read a vector that does not exist yet.
const std::vector<std::string> kEmpty4 = {"....", "....", "....", "...."};

// What one beam must look like. For a beam that is not fired or misses the board, the rows give an
// empty `at`, no reflections and an empty path.
struct ExpectedBeam {
    BeamOutcome outcome;
    Field at;  // checked for Leaves, Blocked and Loops
    int reflections;
    bool satisfied;
    // The fields the beam enters, in order, without the laser's own field at the start. The last
    // one is where it ended: the field off the board it left to, the block, or the field where a
    // loop closed.
    std::vector<Field> path;
};

// One row of the tracer's table. Lasers are written as x, y, direction, exit x, exit y, then
// optionally the reflection count and whether the laser is present.
struct TraceCase {
    const char* name;
    std::vector<std::string> board;
    // Decides which parts of the level count: in the rows below start objects act in mode 3 but
    // not in 6, and reflection counts in mode 2 but not in 6.
    int mode;
    std::vector<LaserAt> lasers;
    std::vector<PlacedMirror> placed;
    // One entry for each present laser, in laser order. An unreadable laser still gets one, with
    // outcome None; an absent laser gets none.
    std::vector<ExpectedBeam> beams;
    // Indexed by laser, not by beam. It comes last and defaults to all false, so a row can leave
    // it out.
    std::array<bool, kLaserCount> unreadable{};
};

// In the loop row the laser at (1, 0) fires right. The beam turns down at (2, 0), left at (2, 2),
// up at (0, 2) and right at (0, 0), then crosses (1, 0) and enters (2, 0) going right a second
// time. There it ends: (2, 0) stands twice in the path, but its mirror counts once, so there are 4
// reflections and not 5. Merely crossing a field again in another direction is no loop.
const TraceCase kTraceCases[] = {
    {"slash turns right into up", kEmpty4, 1, {{-1, 1, 1, 1, -1}}, {Slash(1, 1)},
     {{BeamOutcome::Leaves, {1, -1}, 1, true, {{0, 1}, {1, 1}, {1, 0}, {1, -1}}}}},
    {"slash turns down into left", kEmpty4, 1, {{1, -1, 2, -1, 1}}, {Slash(1, 1)},
     {{BeamOutcome::Leaves, {-1, 1}, 1, true, {{1, 0}, {1, 1}, {0, 1}, {-1, 1}}}}},
    {"slash turns left into down", kEmpty4, 1, {{4, 1, 3, 1, 4}}, {Slash(1, 1)},
     {{BeamOutcome::Leaves, {1, 4}, 1, true, {{3, 1}, {2, 1}, {1, 1}, {1, 2}, {1, 3}, {1, 4}}}}},
    {"slash turns up into right", kEmpty4, 1, {{1, 4, 4, 4, 1}}, {Slash(1, 1)},
     {{BeamOutcome::Leaves, {4, 1}, 1, true, {{1, 3}, {1, 2}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}}}},
    {"backslash turns right into down", kEmpty4, 1, {{-1, 1, 1, 1, 4}}, {Back(1, 1)},
     {{BeamOutcome::Leaves, {1, 4}, 1, true, {{0, 1}, {1, 1}, {1, 2}, {1, 3}, {1, 4}}}}},
    {"backslash turns down into right", kEmpty4, 1, {{1, -1, 2, 4, 1}}, {Back(1, 1)},
     {{BeamOutcome::Leaves, {4, 1}, 1, true, {{1, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}}}},
    {"backslash turns left into up", kEmpty4, 1, {{4, 1, 3, 1, -1}}, {Back(1, 1)},
     {{BeamOutcome::Leaves, {1, -1}, 1, true, {{3, 1}, {2, 1}, {1, 1}, {1, 0}, {1, -1}}}}},
    {"backslash turns up into left", kEmpty4, 1, {{1, 4, 4, -1, 1}}, {Back(1, 1)},
     {{BeamOutcome::Leaves, {-1, 1}, 1, true, {{1, 3}, {1, 2}, {1, 1}, {0, 1}, {-1, 1}}}}},
    {"start mirrors turn as placed ones do", {"....", ".B..", ".B..", "...."}, 3, {{-1, 1, 1, 4, 2}}, {},
     {{BeamOutcome::Leaves, {4, 2}, 2, true, {{0, 1}, {1, 1}, {1, 2}, {2, 2}, {3, 2}, {4, 2}}}}},
    {"a block stops the beam on its field", {"....", "..#.", "....", "...."}, 3, {{-1, 1, 1, 4, 1}}, {},
     {{BeamOutcome::Blocked, {2, 1}, 0, false, {{0, 1}, {1, 1}, {2, 1}}}}},
    {"start objects count only in modes that carry them", {"....", "..#.", "....", "...."}, 6,
     {{-1, 1, 1, 4, 1}}, {},
     {{BeamOutcome::Leaves, {4, 1}, 0, true, {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}}}},
    // Round the square (0..2, 0..2) and back over the laser's own field to (2, 0) going right again.
    {"a beam that comes back the same way loops", kEmpty4, 1, {{1, 0, 1, 4, 0}},
     {Back(2, 0), Slash(2, 2), Back(0, 2), Slash(0, 0)},
     {{BeamOutcome::Loops, {2, 0}, 4, false,
       {{2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}, {0, 0}, {1, 0}, {2, 0}}}}},
    {"a line beside the board misses", kEmpty4, 1, {{-1, 4, 1, 4, 4}}, {}, {{BeamOutcome::Misses, {}, 0, false, {}}}},
    {"a laser facing away from the board misses", kEmpty4, 1, {{4, 1, 1, 5, 1}}, {},
     {{BeamOutcome::Misses, {}, 0, false, {}}}},
    {"a laser on the board whose first step leaves", kEmpty4, 1, {{0, 2, 3, -1, 2}}, {},
     {{BeamOutcome::Leaves, {-1, 2}, 0, true, {{-1, 2}}}}},
    {"a laser on the board fires from the next field", kEmpty4, 1, {{1, 2, 1, 4, 2}}, {},
     {{BeamOutcome::Leaves, {4, 2}, 0, true, {{2, 2}, {3, 2}, {4, 2}}}}},
    {"beams cross each other", kEmpty4, 1, {{-1, 1, 1, 4, 1}, {2, -1, 2, 2, 4}}, {},
     {{BeamOutcome::Leaves, {4, 1}, 0, true, {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}},
      {BeamOutcome::Leaves, {2, 4}, 0, true, {{2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 4}}}}},
    {"a beam passes over another laser's field", kEmpty4, 1, {{-1, 1, 1, 4, 1}, {2, 1, 2, 2, 4}},
     {Slash(2, 1)},
     {{BeamOutcome::Leaves, {4, 1}, 0, true, {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}},
      {BeamOutcome::Leaves, {2, 4}, 0, true, {{2, 2}, {2, 3}, {2, 4}}}}},
    {"the exit with too few reflections", kEmpty4, 2, {{-1, 1, 1, 4, 1, 2}}, {},
     {{BeamOutcome::Leaves, {4, 1}, 0, false, {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}}}},
    {"the exit with its count", kEmpty4, 2, {{-1, 1, 1, 1, 4, 1}}, {Back(1, 1)},
     {{BeamOutcome::Leaves, {1, 4}, 1, true, {{0, 1}, {1, 1}, {1, 2}, {1, 3}, {1, 4}}}}},
    {"counts matter only in modes that have them", kEmpty4, 6, {{-1, 1, 1, 4, 1, 3}}, {},
     {{BeamOutcome::Leaves, {4, 1}, 0, true, {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}}}},
    {"another exit", kEmpty4, 1, {{-1, 1, 1, 4, 2}}, {},
     {{BeamOutcome::Leaves, {4, 1}, 0, false, {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}}}},
    {"a laser far to the left", kEmpty4, 1, {{INT_MIN, 3, 1, 4, 3}}, {},
     {{BeamOutcome::Leaves, {4, 3}, 0, true, {{0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}}}}},
    {"a laser far to the right", kEmpty4, 1, {{INT_MAX, 0, 3, -1, 0}}, {},
     {{BeamOutcome::Leaves, {-1, 0}, 0, true, {{3, 0}, {2, 0}, {1, 0}, {0, 0}, {-1, 0}}}}},
    {"a laser far below", kEmpty4, 1, {{2, INT_MAX, 4, 2, -1}}, {},
     {{BeamOutcome::Leaves, {2, -1}, 0, true, {{2, 3}, {2, 2}, {2, 1}, {2, 0}, {2, -1}}}}},
    {"a laser far above pointing up misses", kEmpty4, 1, {{2, INT_MIN, 4, 2, -1}}, {},
     {{BeamOutcome::Misses, {}, 0, false, {}}}},
    {"mirrors on a block, a laser field and off the board are ignored", {"....", "..#.", "....", "...."}, 3,
     {{-1, 2, 1, 4, 2}, {1, 2, 2, 1, 4}}, {Slash(1, 2), Slash(2, 1), Back(4, 2), Slash(-1, 2)},
     {{BeamOutcome::Leaves, {4, 2}, 0, true, {{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}}},
      {BeamOutcome::Leaves, {1, 4}, 0, true, {{1, 3}, {1, 4}}}}},
    {"of two mirrors on one field the later counts", kEmpty4, 1, {{-1, 1, 1, 1, 4}}, {Slash(1, 1), Back(1, 1)},
     {{BeamOutcome::Leaves, {1, 4}, 1, true, {{0, 1}, {1, 1}, {1, 2}, {1, 3}, {1, 4}}}}},
    {"a direction outside 1 to 4 fires no beam", kEmpty4, 1, {{-1, 1, 5, 4, 1}}, {},
     {{BeamOutcome::None, {}, 0, false, {}}}},
    {"an unreadable laser fires no beam but stands on its field", kEmpty4, 1,
     {{-1, 2, 1, 4, 2}, {2, 2, 1, 4, 2}}, {Slash(2, 2)},
     {{BeamOutcome::Leaves, {4, 2}, 0, true, {{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}}},
      {BeamOutcome::None, {}, 0, false, {}}},
     {false, true, false, false}},
    {"absent lasers have no beam", kEmpty4, 1, {{0, 0, 0, 0, 0, 0, false}, {-1, 0, 1, 4, 0}}, {},
     {{BeamOutcome::Leaves, {4, 0}, 0, true, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}}}},
};

// Found by googletest through the type's namespace; a failing case is then shown by its name
// instead of a dump of its members.
void PrintTo(const TraceCase& c, std::ostream* out) { *out << c.name; }

// Carries only the parameter. The plain TEST of the same suite name further down does not use this
// class; it runs once, while the cases here are listed under the prefix Beams/.
class Tracer : public testing::TestWithParam<TraceCase> {};

TEST_P(Tracer, FollowsTheRules)
{
    const TraceCase& c = GetParam();
    Level level = MakeLevel(c.board, c.mode, c.lasers);
    // Set on the finished level because MakeLevel is not told of it: the flag belongs to the
    // level, beside the record that holds the lasers.
    level.unknownLaser = c.unreadable;
    const std::vector<Beam> beams = TraceBeams(level, c.placed);
    // Must stop the test here, since the loop indexes the expected beams by the number of traced
    // ones and would read past the end if there were more.
    ASSERT_EQ(beams.size(), c.beams.size());
    for (size_t i = 0; i < beams.size(); ++i) {
        SCOPED_TRACE(i);
        const Beam& got = beams[i];
        const ExpectedBeam& want = c.beams[i];
        EXPECT_EQ(got.outcome, want.outcome);
        // For None and Misses the beam has no end field to speak of, so whatever the tracer leaves
        // in `at` is not compared.
        if (want.outcome == BeamOutcome::Leaves || want.outcome == BeamOutcome::Blocked ||
            want.outcome == BeamOutcome::Loops) {
            EXPECT_EQ(got.at, want.at);
        }
        EXPECT_EQ(got.reflections, want.reflections);
        EXPECT_EQ(got.satisfied, want.satisfied);
        // The table lists fields only, so the steps are stripped of their directions for this
        // comparison; the directions are checked on their own afterwards.
        std::vector<Field> path;
        for (const BeamStep& s : got.path)
            path.push_back(s.field);
        EXPECT_EQ(path, want.path);
        // Each step's direction is the one that brought the beam there from the step before.
        for (size_t k = 1; k < got.path.size(); ++k) {
            // Directions count 1 right, 2 down, 3 left, 4 up, with y growing downwards. A step
            // holds the direction of arrival, so the field of a mirror still carries the one
            // before the turn, and the field after it the new one.
            const int d = static_cast<int>(got.path[k].direction);
            const Field from = got.path[k - 1].field, to = got.path[k].field;
            // Each comparison adds 1 or 0. For the step from (1, 1) to (1, 0) d is 4, which gives
            // x = 1 + 0 - 0 and y = 1 + 0 - 1 = 0.
            EXPECT_EQ(to, (Field{from.x + (d == 1) - (d == 3), from.y + (d == 2) - (d == 4)})) << "step " << k;
        }
    }
    // Strictly less, so this also rules out two beams for one laser.
    for (size_t i = 1; i < beams.size(); ++i)
        EXPECT_LT(beams[i - 1].laser, beams[i].laser) << "colour order";
}

// CaseName() makes the test names from the rows' names. Googletest needs the names within one
// instantiation to differ, so give a new row a name of its own.
INSTANTIATE_TEST_SUITE_P(Beams, Tracer, testing::ValuesIn(kTraceCases),
                         rbtest::CaseName());

// Writes values straight into the record that MakeLevel would not be asked for, then checks that
// tracing and the start board settle on the same side.
TEST(Tracer, RecordsThatNoFileHoldsStayOnTheBoard)
{
    // Size and ObjectCount out of range, objects far away: play clamps instead of reading past arrays.
    struct Case {
        // Raw value for the record. The rows expect 0 and -7 to give a side of 4, while 5 and
        // INT_MAX give 8.
        int size;
        // A negative count must mean no objects, and one beyond the array must stop at the array's
        // end.
        int objectCount;
        int side;
    };
    // With objects counted, the beam along row 0 is turned down at (1, 0) and leaves at (1, side),
    // such as (1, 4) for size 0. With a count of -1 it runs straight on and leaves at (8, 0).
    for (const Case c : {Case{0, 3, 4}, Case{-7, 100, 4}, Case{5, -1, 8}, Case{INT_MAX, INT_MAX, 8}}) {
        SCOPED_TRACE(c.size);
        Level level = MakeLevel(kEmpty4, 9, {{-1, 0, 1, 100, 0}});
        level.record.Size = c.size;
        level.record.ObjectCount = c.objectCount;
        // Fills the whole array, so that a count clamped to its length meets valid entries. Only
        // the first object is on the board; the others have an x of INT_MAX, which would index far
        // outside the board if it were not checked.
        for (int i = 0; i < kMaxStartObjects; ++i)
            level.record.Objects[i] = {i == 0 ? 1 : INT_MAX, 0, 3};
        level.record.Objects[0].Type = 2;  // turns the beam down at (1, 0) if it counts
        // Both mirrors are off even the largest board here. (8, 0) is the very field where the
        // beam leaves a board of side 8, so a tracer that accepted mirrors there would show it.
        const std::vector<Beam> beams = TraceBeams(level, {Slash(9, 9), Slash(8, 0)});
        ASSERT_EQ(beams.size(), 1u);
        EXPECT_EQ(beams[0].outcome, BeamOutcome::Leaves);
        EXPECT_EQ(beams[0].at, (c.objectCount > 0 ? Field{1, c.side} : Field{c.side, 0}));
        EXPECT_EQ(MakeStartBoard(level.record).side, c.side);
    }
}

// Holds one field for each reason to be refused: a start mirror, a block, a laser on the board,
// and fields beyond three of the edges.
TEST(StartBoard, FreeFieldsAreOnTheBoardWithoutObjectsOrLasers)
{
    Level level = MakeLevel({"B...", "..#.", "....", "...."}, 3, {{1, 1, 1, 4, 1}, {-1, 2, 1, 4, 2}});
    const StartBoard board = MakeStartBoard(level.record);
    struct Case {
        Field f;
        bool free;
    };
    // (1, 2) is free although the second laser's beam crosses it: beams do not occupy fields. That
    // laser's own field, (-1, 2), is refused for being off the board.
    for (const Case c : {Case{{3, 3}, true}, Case{{0, 0}, false}, Case{{2, 1}, false}, Case{{1, 1}, false},
                         Case{{-1, 2}, false}, Case{{4, 0}, false}, Case{{0, 4}, false}, Case{{1, 2}, true}}) {
        SCOPED_TRACE(testing::PrintToString(c.f));
        EXPECT_EQ(board.Free(c.f), c.free);
    }
    // (50, 50) lies within a side of 100, so a check against `side` alone would let it through and
    // index past the board's arrays.
    StartBoard tooLarge;
    tooLarge.side = 100;
    EXPECT_FALSE(tooLarge.Free({50, 50}));
}

// One row of the table for Play: a level, the mirrors placed on it and the judgement expected.
struct PlayCase {
    const char* name;
    Level level;
    std::vector<PlacedMirror> placed;
    // Mirrors that count as used, by kind: those on free fields, with only the last one on a field
    // counted, whether a beam touches them or not.
    int slashUsed, backslashUsed;
    // `solved` needs both of the others and every laser satisfied. Rows that break a limit or a
    // sector rule keep the laser satisfied, so the broken rule alone must make it false.
    bool limitsKept, sectorsKept, solved;
};

// Like the two helpers after it, takes the level by value and returns the changed copy, so that
// calls can be nested inside the table.
Level WithSectors(Level level, const std::vector<std::string>& rows)
{
    rbtest::PaintSectors(level, rows);
    return level;
}

Level WithLimits(Level level, int slash, int backslash)
{
    level.record.MirrorsSlash = slash;
    level.record.MirrorsBackslash = backslash;
    return level;
}

// Marks the first laser only. It stays present in the record, which is why the level must not
// count as solved.
Level Unreadable(Level level)
{
    level.unknownLaser[0] = true;
    return level;
}

const LaserAt kAcross = {-1, 1, 1, 4, 1};   // straight across row 1
const LaserAt kTurnDown = {-1, 1, 1, 1, 4};  // needs '\' at (1, 1)
// Sector 1 is the left two columns and sector 2 the right two, both in rows 0 to 2. Row 3 belongs
// to no sector, so mirrors there are free of the rule.
const std::vector<std::string> kTwoSectors = {"1122", "1122", "1122", "...."};

// Under "at most one", a start mirror at (2, 0) and a placed one at (3, 2) are two in sector 2 and
// break the rule. Under "exactly one", a start mirror at (3, 0) fills sector 2 and a slash at (0,
// 0) fills sector 1, while the slash at (0, 3) is in none. A limit of -1 is broken even by 0
// mirrors.
const PlayCase kPlayCases[] = {
    {"no laser is vacuously solved", MakeLevel(kEmpty4, 1, {}), {}, 0, 0, true, true, true},
    {"a satisfied laser", MakeLevel(kEmpty4, 1, {kTurnDown}), {Back(1, 1)}, 0, 1, true, true, true},
    {"an unsatisfied laser", MakeLevel(kEmpty4, 1, {kTurnDown}), {Slash(1, 1)}, 1, 0, true, true, false},
    {"an unreadable laser is never satisfied", Unreadable(MakeLevel(kEmpty4, 1, {kAcross})), {}, 0, 0, true, true,
     false},
    {"mirrors no beam touches still count", MakeLevel(kEmpty4, 1, {kAcross}), {Slash(3, 3), Back(0, 3), Back(2, 3)},
     1, 2, true, true, true},
    {"a replaced mirror counts once", MakeLevel(kEmpty4, 1, {kAcross}), {Slash(3, 3), Back(3, 3)}, 0, 1, true, true,
     true},
    {"mirrors on fields that are not free do not count", MakeLevel({"S...", "....", "....", "...."}, 3, {kAcross}),
     {Slash(0, 0), Slash(4, 4), Back(-1, 1)}, 0, 0, true, true, true},
    {"limits kept", WithLimits(MakeLevel(kEmpty4, 6, {kTurnDown}), 0, 1), {Back(1, 1)}, 0, 1, true, true, true},
    {"limit of slashes exceeded", WithLimits(MakeLevel(kEmpty4, 7, {kAcross}), 1, 5), {Slash(3, 3), Slash(2, 3)}, 2, 0,
     false, true, false},
    {"limit of backslashes exceeded", WithLimits(MakeLevel(kEmpty4, 9, {kAcross}), 5, 0), {Back(3, 3)}, 0, 1, false, true,
     false},
    {"limits only in modes 6 to 9", WithLimits(MakeLevel(kEmpty4, 5, {kAcross}), 0, 0), {Back(3, 3)}, 0, 1, true,
     true, true},
    {"a negative limit is never kept", WithLimits(MakeLevel(kEmpty4, 8, {kAcross}), -1, 0), {}, 0, 0, false, true,
     false},
    {"at most one: one mirror per sector",
     WithSectors(MakeLevel(kEmpty4, 1, {kAcross}, SectorRule::AtMostOne), kTwoSectors), {Slash(0, 0), Back(3, 3)}, 1,
     1, true, true, true},
    {"at most one: a start mirror and a placed one",
     WithSectors(MakeLevel({"..S.", "....", "....", "...."}, 3, {kAcross}, SectorRule::AtMostOne), kTwoSectors),
     {Slash(3, 2)}, 1, 0, true, false, false},
    {"at most one: blocks do not count",
     WithSectors(MakeLevel({"..#.", "....", "....", "...."}, 3, {kAcross}, SectorRule::AtMostOne), kTwoSectors),
     {Slash(3, 2)}, 1, 0, true, true, true},
    {"exactly one: a sector left empty",
     WithSectors(MakeLevel(kEmpty4, 1, {kAcross}, SectorRule::ExactlyOne), kTwoSectors), {Slash(0, 0)}, 1, 0, true,
     false, false},
    {"exactly one: start mirror fills its sector",
     WithSectors(MakeLevel({"...B", "....", "....", "...."}, 3, {kAcross}, SectorRule::ExactlyOne), kTwoSectors),
     {Slash(0, 0), Slash(0, 3)}, 2, 0, true, true, true},
    {"exactly one: sectors painted off the board do not exist",
     WithSectors(MakeLevel(kEmpty4, 1, {kAcross}, SectorRule::ExactlyOne), {"1111.7", "1111", "1111", "1111", "", "7"}),
     {Slash(0, 0)}, 1, 0, true, true, true},
    {"sectors ignored without a rule", WithSectors(MakeLevel(kEmpty4, 1, {kAcross}), kTwoSectors),
     {Slash(0, 0), Slash(0, 2)}, 2, 0, true, true, true},
};

// Shows a failing row by its name, as for the tracer's cases.
void PrintTo(const PlayCase& c, std::ostream* out) { *out << c.name; }

class PlayTest : public testing::TestWithParam<PlayCase> {};

// Compares each part of the judgement separately, so that a wrong `solved` can be told apart as a
// matter of limits, sectors or beams.
TEST_P(PlayTest, CountsMirrorsAndJudges)
{
    const PlayCase& c = GetParam();
    const PlayState s = Play(c.level, c.placed);
    EXPECT_EQ(s.slashUsed, c.slashUsed);
    EXPECT_EQ(s.backslashUsed, c.backslashUsed);
    EXPECT_EQ(s.limitsKept, c.limitsKept);
    EXPECT_EQ(s.sectorsKept, c.sectorsKept);
    EXPECT_EQ(s.solved, c.solved);
    // Only the number of beams is compared; their paths are the Tracer cases' business.
    EXPECT_EQ(s.beams.size(), TraceBeams(c.level, c.placed).size());
}

INSTANTIATE_TEST_SUITE_P(States, PlayTest, testing::ValuesIn(kPlayCases),
                         rbtest::CaseName());

}  // namespace
