// Suggestions that make a level unique: each one, applied, leaves exactly one solution, and that
// solution is the one the designer means.
#include <gtest/gtest.h>

#include <algorithm>

#include "levelbuilder.h"
#include "uniqueness.h"

namespace {

using rbtest::LaserAt;

// One level per row. Its limits and painted sectors must leave it with several solutions, or the
// test stops before it asks for suggestions.
struct SuggestCase {
    const char* name;
    std::vector<std::string> board;
    std::vector<std::string> sectors;  // empty: none painted
    int mode;
    std::vector<LaserAt> lasers;
    rb::SectorRule rule;
    int slashLimit, backslashLimit;
    bool meanSecond;  // the designer means the solver's second solution, not its first
};

class Suggestions : public testing::TestWithParam<SuggestCase> {};

TEST_P(Suggestions, EachLeavesExactlyTheMeantSolution)
{
    const SuggestCase& c = GetParam();
    rb::Level level = rbtest::MakeLevel(c.board, c.mode, c.lasers, c.rule);
    if (!c.sectors.empty())
        rbtest::PaintSectors(level, c.sectors);
    // The limits are written for every case, whatever its mode, and must be in the record before
    // the solver runs.
    level.record.MirrorsSlash = c.slashLimit;
    level.record.MirrorsBackslash = c.backslashLimit;
    const rb::SolveResult before = rb::Solve(level);
    // An assertion, not an expectation, because the loop below may read solutions[1].
    ASSERT_EQ(before.verdict, rb::Verdict::Several);
    std::vector<rb::PlacedMirror> meant;
    for (const rb::SolutionMirror& m : before.solutions[c.meanSecond ? 1 : 0])
        meant.push_back(m.mirror);

    // When the first solution is meant, the list goes in empty, so SuggestUnique has to fall back
    // on the solver's first solution by itself. The checks below still compare with the filled
    // list.
    const std::vector<rb::LevelChange> changes = rb::SuggestUnique(level, c.meanSecond ? meant : std::vector<rb::PlacedMirror>{}, before);
    ASSERT_FALSE(changes.empty());
    EXPECT_LE(changes.size(), 5u);
    for (const rb::LevelChange& change : changes) {
        SCOPED_TRACE("change kind " + std::to_string(int(change.kind)) + " at " + rb::FieldText(change.field));
        // Each change is applied to the same starting level, so the suggestions are tried one at a
        // time and never add up.
        const rb::Level changed = rb::ApplyChange(level, change);
        const rb::SolveResult after = rb::Solve(changed);
        ASSERT_EQ(after.verdict, rb::Verdict::Unique);
        // The one solution is the meant one (less a mirror that became a start mirror).
        for (const rb::SolutionMirror& m : after.solutions[0]) {
            // Idle mirrors need not be among the meant ones. The comparison runs one way, from the
            // new solution to the meant one, since a mirror turned into a start mirror is no
            // longer placed and the reverse would fail.
            if (!m.idle) {
                EXPECT_NE(std::find(meant.begin(), meant.end(), m.mirror), meant.end()) << rb::FieldText(m.mirror.field);
            }
        }
        // Here idle mirrors count too: the whole solution is played on the changed level, as a
        // check beside the solver's verdict.
        std::vector<rb::PlacedMirror> placed;
        for (const rb::SolutionMirror& m : after.solutions[0])
            placed.push_back(m.mirror);
        EXPECT_TRUE(rb::Play(changed, placed).solved);
        // Only changes the level's mode and rule carry.
        const rb::TMapRecord& r = level.record;
        // The original level is asked, not the changed one. In mode 6, for example, a block would
        // be refused, as that mode has no start objects.
        if (change.kind == rb::ChangeKind::Block || change.kind == rb::ChangeKind::StartMirror) {
            EXPECT_TRUE(r.HasStartObjects());
        }
        if (change.kind == rb::ChangeKind::SlashLimit || change.kind == rb::ChangeKind::BackslashLimit) {
            EXPECT_TRUE(r.HasMirrorLimits());
        }
        if (change.kind == rb::ChangeKind::Sector) {
            EXPECT_NE(level.sectors, rb::SectorRule::None);
        }
    }
}

// The second and last rows are the same level and differ only in which solution is meant, so the
// suggestions must follow the designer's choice.
const SuggestCase kCases[] = {
    {"objects and limits", {"....", "....", "..#.", "...."}, {}, 8, {LaserAt{-1, 0, 1, 4, 3}}, rb::SectorRule::None, 2, 2, false},
    {"the designer's own solution", {"....", "....", "....", "..#."}, {"1122", "1122", "3344", "3344"}, 9,
     {LaserAt{-1, 3, 1, -1, 0, 2}}, rb::SectorRule::AtMostOne, 2, 2, true},
    {"a lower limit", {"....", "....", "....", "...."}, {}, 6, {LaserAt{-1, 2, 1, 0, -1}}, rb::SectorRule::None, 3, 3, false},
    {"at most one per sector", {".#..", "....", "....", "...."}, {"1122", "1122", "3344", "3344"}, 9,
     {LaserAt{-1, 3, 1, 1, 4, 3}}, rb::SectorRule::AtMostOne, 3, 1, false},
    {"every kind", {"....", "....", "....", "..#."}, {"1122", "1122", "3344", "3344"}, 9, {LaserAt{-1, 3, 1, -1, 0, 2}},
     rb::SectorRule::AtMostOne, 2, 2, false},
};

INSTANTIATE_TEST_SUITE_P(Levels, Suggestions, testing::ValuesIn(kCases), rbtest::CaseName{});

TEST(Suggestions, NoneForALevelWithOneSolutionOrNone)
{
    const rb::Level level = rbtest::MakeLevel({"....", "....", "....", "...."}, 2, {LaserAt{-1, 1, 1, 4, 1, 0}});
    const rb::SolveResult solved = rb::Solve(level);
    // Without this, an empty list below could come from a level that is not unique to begin with.
    ASSERT_EQ(solved.verdict, rb::Verdict::Unique);
    EXPECT_TRUE(rb::SuggestUnique(level, {}, solved).empty());
}

}  // namespace
