// The grader: one hand-checked level per grade, and what it grades at all.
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
    EXPECT_EQ(rb::GradeName(a.grade.grade), std::string(rb::GradeName(c.grade)));
    if (c.grade == Grade::Easy)
        EXPECT_EQ(a.grade.score, 0u);  // nothing supposed
    else
        EXPECT_GT(a.grade.score, 0u);
}

// Easy: the beam turns up at the start '\'; a '\' at (3, 1) would leave it no turn for row 0 with
// its count used up, a '/' sends it out on the right: the count alone puts '\' at (3, 0).
// Medium: '/' at (1, 0) sends the beam out on the left at once; '\' there cannot be struck by the
// next field alone, but supposed, the beam finds no way down column 3 past the block (one
// supposition), and the rest follows.
// Hard and expert: made by the generator, kept here so that a change of the deductions that moves
// them shows.
const GradeCase kCases[] = {
    {"easy",
     {"....", "#...", ".##B", "...."}, 5, {LaserAt{4, 2, 3, -1, 0, 2}}, 0, 0, Grade::Easy},
    {"medium",
     {"....", "...#", "#...", "S#.."}, 5, {LaserAt{1, -1, 2, 3, 4, 2}}, 0, 0, Grade::Medium},
    {"hard",
     {"..#.", "#B..", "....", "..S."}, 5, {LaserAt{0, -1, 2, 2, 4, 8}}, 0, 0, Grade::Hard},
    {"expert",
     {"....", ".B..", ".BB#", "...."}, 9, {LaserAt{0, -1, 2, -1, 0, 1}, LaserAt{1, -1, 2, 4, 3, 7}}, 2, 2,
     Grade::Expert},
};

INSTANTIATE_TEST_SUITE_P(OnePerGrade, GraderTable, testing::ValuesIn(kCases), rbtest::CaseName{});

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
