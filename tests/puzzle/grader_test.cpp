// The grader: hand-checked levels of each kind of effort, and what it grades at all.
#include <gtest/gtest.h>

#include "grader.h"
#include "levelbuilder.h"

namespace {

using rb::Grade;
using rbtest::LaserAt;

struct GradeCase {
    const char* name;
    std::vector<std::string> board;
    int mode;
    std::vector<LaserAt> lasers;
    int slashLimit, backslashLimit;
    Grade grade;
    uint64_t score;  // ways laid down and suppositions, counted by hand
};

class GraderTable : public testing::TestWithParam<GradeCase> {};

TEST_P(GraderTable, GradesAsWorkedOutByHand)
{
    const GradeCase& c = GetParam();
    rb::Level level = rbtest::MakeLevel(c.board, c.mode, c.lasers);
    level.record.MirrorsSlash = c.slashLimit;
    level.record.MirrorsBackslash = c.backslashLimit;
    const rb::Assessment a = rb::Assess(level);
    ASSERT_EQ(a.solve.verdict, rb::Verdict::Unique);
    ASSERT_TRUE(a.graded);
    EXPECT_FALSE(a.grade.contradiction);
    EXPECT_EQ(rb::GradeName(a.grade.grade), std::string(rb::GradeName(c.grade)));
    EXPECT_EQ(a.grade.score, c.score);
}

const std::vector<std::string> kEmpty6 = {"......", "......", "......", "......", "......", "......"};

// Deductions alone: the beam turns up at the start ''; a '' at (3, 1) would leave it no turn
// for row 0 with its count used up, a '/' sends it out on the right: the count alone puts '' at
// (3, 0). Nothing is laid down.
// One mirror per beam: three beams on an open 6 x 6 board, each needing one turn where its
// laser's line meets its exit's line; proving that no roundabout way fits the limits is long
// work, but the player lays each beam's simplest way and is done: three ways, none wrong.
// A shared mirror: green (row 1 to the top of column 3) and red (column 3 up to the right of row
// 1) must each turn on a '/', and the one '/' allowed serves both at (3, 1): green's simplest way
// lays it, and red's way follows by the deductions.
// One wrong way: the block at (1, 2) makes the beam turn at once; the simplest ways to the top of
// column 3 take three turns, and the shortest ('/' at (0, 2), (0, 1) and (3, 1)) needs three '/'
// where one is allowed, which the deductions see as soon as it is laid; the next, '' at (0, 2)
// and (0, 3), '/' at (3, 3), is the solution: two ways laid, one refuted at once.
// First ways right: levels an earlier grader, which proved each step, graded medium, hard and
// expert; a player laying the simplest way first finds each at the first try.
const GradeCase kCases[] = {
    {"deductions", {"....", "#...", ".##B", "...."}, 5, {LaserAt{4, 2, 3, -1, 0, 2}}, 0, 0, Grade::Easy, 0},
    {"one_mirror_per_beam", kEmpty6, 8, {LaserAt{-1, 1, 1, 4, -1}, LaserAt{1, -1, 2, 6, 4}, LaserAt{6, 2, 3, 2, 6}}, 2, 1,
     Grade::Easy, 3},
    {"shared_mirror", kEmpty6, 8, {LaserAt{-1, 1, 1, 3, -1}, LaserAt{3, 6, 4, 6, 1}}, 1, 0, Grade::Easy, 1},
    {"one_wrong_way", {"..#.", "....", ".#..", "...."}, 8, {LaserAt{-1, 2, 1, 3, -1}}, 1, 2, Grade::Medium, 2},
    {"first_way_right_count", {"....", "...#", "#...", "S#.."}, 5, {LaserAt{1, -1, 2, 3, 4, 2}}, 0, 0, Grade::Easy, 1},
    {"first_way_right_long_count", {"..#.", "#B..", "....", "..S."}, 5, {LaserAt{0, -1, 2, 2, 4, 8}}, 0, 0, Grade::Easy,
     1},
    {"first_way_right_two_beams", {"....", ".B..", ".BB#", "...."}, 9,
     {LaserAt{0, -1, 2, -1, 0, 1}, LaserAt{1, -1, 2, 4, 3, 7}}, 2, 2, Grade::Easy, 1},
};

INSTANTIATE_TEST_SUITE_P(ByHand, GraderTable, testing::ValuesIn(kCases), rbtest::CaseName{});

// A level without a solution is no level to grade: the grader must say its deductions broke a
// rule, as it would for a wrong deduction on a level with one, and never call it a grade.
TEST(Grader, ReportsAContradictionAsAFault)
{
    struct Case {
        const char* name;
        rb::Level level;
    };
    const Case cases[] = {
        // No mirror allowed, and the beam must turn.
        {"no mirror allowed", rbtest::MakeLevel({"....", "....", "....", "...."}, 8, {LaserAt{-1, 2, 1, 3, -1}})},
        // A count of 1 for an exit straight ahead.
        {"count cannot be met", rbtest::MakeLevel({"....", "....", "....", "...."}, 5, {LaserAt{-1, 1, 1, 4, 1, 1}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(rb::Solve(c.level).verdict, rb::Verdict::Unsolvable);
        EXPECT_TRUE(rb::GradeLevel(c.level).contradiction);
    }
}

// Whether a player sees a beam's way at the first look: a short count, or a beam the deductions
// settle, is in sight; nineteen turns on 4 x 4 have more ways than a player weighs at once. Asked
// of one laser: another colour's beam, or a colour with no laser, is another answer.
TEST(Grader, SeesAWayAtTheFirstLookUnlessTheCountIsLong)
{
    struct SightCase {
        const char* name;
        rb::Level level;
        rb::LaserColour laser;
        bool hidden;
    };
    const std::vector<std::string> kEmpty4(4, "....");
    const LaserAt kNineteen{-1, 0, 1, 1, -1, 19};
    LaserAt absent;
    absent.present = false;
    const SightCase cases[] = {
        {"straight across", rbtest::MakeLevel(kEmpty4, 2, {{-1, 0, 1, 4, 0, 0}}), rb::Green, false},
        {"one turn where the lines meet", rbtest::MakeLevel(kEmpty4, 2, {{-1, 0, 1, 2, -1, 1}}), rb::Green, false},
        {"three turns, a few ways", rbtest::MakeLevel(kEmpty4, 2, {{-1, 0, 1, 2, -1, 3}}), rb::Green, false},
        {"nineteen turns", rbtest::MakeLevel(kEmpty4, 2, {kNineteen}), rb::Green, true},
        {"nineteen turns, the red laser's", rbtest::MakeLevel(kEmpty4, 2, {absent, kNineteen}), rb::Red, true},
        {"no green laser", rbtest::MakeLevel(kEmpty4, 2, {absent, kNineteen}), rb::Green, false},
    };
    for (const SightCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rb::NoWayInSight(c.level, c.laser), c.hidden);
    }
}

TEST(Grader, GradesOnlyALevelWithExactlyOneSolution)
{
    // Mode 1, one laser straight across an empty board: many ways round.
    const rb::Level several = rbtest::MakeLevel({"....", "....", "....", "...."}, 1, {LaserAt{-1, 1, 1, 4, 1}});
    const rb::Assessment a = rb::Assess(several);
    EXPECT_EQ(a.solve.verdict, rb::Verdict::Several);
    EXPECT_FALSE(a.graded);
}

TEST(Grader, GradeNamesReadBack)
{
    for (const Grade g : {Grade::Easy, Grade::Medium, Grade::Hard, Grade::Expert}) {
        Grade read = Grade::Easy;
        ASSERT_TRUE(rb::ParseGrade(rb::GradeName(g), read));
        EXPECT_EQ(read, g);
    }
    Grade read;
    EXPECT_FALSE(rb::ParseGrade("łatwy", read));
}

}  // namespace
