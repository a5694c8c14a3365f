// The level generator: every level it makes has exactly one solution (by the solver, and on
// small boards by the exhaustive reference search), exactly the grade asked for, no check at
// all, and the same bytes for the same seed whatever the number of threads.
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "checks.h"
#include "generator.h"
#include "levelmaker.h"
#include "mapfile.h"
#include "reference_solver.h"
#include "solver.h"

namespace {

using rb::Grade;
using rb::SectorRule;

// One row of generator settings. size is half the side of the board, as the names in kCases show:
// 2 is 4 x 4, 3 is 6 x 6 and 4 is 8 x 8. objects is the number of start objects and is 0 for modes
// that have none.
struct GenCase {
    const char* name;
    int size, mode, lasers;
    SectorRule sectors;
    Grade grade;
    int objects;
};

// Copies a row into the generator's own settings. The seed is separate so that one row can be run
// with several seeds.
rb::GeneratorSettings Settings(const GenCase& c, uint64_t seed)
{
    rb::GeneratorSettings s;
    s.size = c.size;
    s.mode = c.mode;
    s.lasers = c.lasers;
    s.sectors = c.sectors;
    s.grade = c.grade;
    s.objects = c.objects;
    s.seed = seed;
    return s;
}

class GeneratorTable : public testing::TestWithParam<GenCase> {};

TEST_P(GeneratorTable, MakesUniqueLevelsOfTheGradeAskedFor)
{
    const GenCase& c = GetParam();
    // Two seeds for each row, so a row does not pass on one lucky draw.
    for (const uint64_t seed : {1u, 77u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const rb::GenerateResult made = rb::GenerateLevel(Settings(c, seed));
        // Stops at once when nothing was made, since the record would then say nothing about the
        // checks below.
        ASSERT_EQ(int(made.status), int(rb::GenerateStatus::Made)) << made.attempts << " attempts";
        const rb::TMapRecord& r = made.record;
        EXPECT_EQ(r.Size, c.size);
        EXPECT_EQ(r.Mode, c.mode);
        // Counts the lasers that are present, as the record has a slot for each colour whether
        // used or not.
        int present = 0;
        for (const rb::TLaserRecord& l : r.Lasers)
            present += l.Present;
        EXPECT_EQ(present, c.lasers);
        // A mode without start objects must come back with a count of 0, whatever was asked for.
        EXPECT_EQ(r.ObjectCount, r.HasStartObjects() ? c.objects : 0);
        // The record does not carry the sector rule, so the two are joined here. The checks, the
        // solver and the grader must all judge this same level; without the rule, a level could
        // have more solutions.
        const rb::Level level = rb::MakePlayLevel(r, c.sectors);
        // Goes on after a failure, so one run names each check that the level raised.
        for (const rb::Check& check : rb::CheckLevel(level))
            ADD_FAILURE() << rb::CheckName(check.code) << " on level " << rb::DescribeLevel(level);
        const rb::SolveResult solved = rb::Solve(level);
        ASSERT_EQ(solved.verdict, rb::Verdict::Unique);
        // The grade is worked out afresh from the finished level. The score must also agree with
        // the one the generator reported, which guards against grading something other than what
        // it returns.
        EXPECT_EQ(rb::GradeLevel(level).grade, c.grade);
        EXPECT_EQ(rb::GradeLevel(level).score, made.grade.score);
        // The exhaustive search only where it stays quick: 4 x 4 with few free fields.
        if (c.size == 2 && reference::FreeFieldCount(r) <= 11) {
            EXPECT_EQ(reference::EnumerateSolutions(level).solutions.size(), 1u);
        }
    }
}

// The tests below pick rows by position, kCases[2] (4x4 mode 9 hard) and kCases[7] (8x8 mode 9
// medium), so new rows belong at the end.
const GenCase kCases[] = {
    {"4x4 mode 2 easy", 2, 2, 2, SectorRule::None, Grade::Easy, 0},
    {"4x4 mode 5 medium", 2, 5, 1, SectorRule::None, Grade::Medium, 6},
    {"4x4 mode 9 hard", 2, 9, 2, SectorRule::None, Grade::Hard, 6},
    {"4x4 mode 3 exactly one medium", 2, 3, 2, SectorRule::ExactlyOne, Grade::Medium, 5},
    {"4x4 mode 8 at most one easy", 2, 8, 2, SectorRule::AtMostOne, Grade::Easy, 6},
    {"6x6 mode 1 exactly one hard", 3, 1, 2, SectorRule::ExactlyOne, Grade::Hard, 0},
    {"6x6 mode 7 at most one medium", 3, 7, 3, SectorRule::AtMostOne, Grade::Medium, 0},
    {"8x8 mode 9 medium", 4, 9, 3, SectorRule::None, Grade::Medium, 6},
    {"8x8 mode 6 exactly one expert", 4, 6, 2, SectorRule::ExactlyOne, Grade::Expert, 0},
    {"8x8 mode 5 four lasers easy", 4, 5, 4, SectorRule::None, Grade::Easy, 8},
};

INSTANTIATE_TEST_SUITE_P(Settings, GeneratorTable, testing::ValuesIn(kCases), [](const auto& info) {
    std::string name;
    for (const char* p = info.param.name; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});

TEST(Generator, SameSeedSameBytesAtOneAndFourThreads)
{
    // One small and one large board, both with start objects.
    for (const GenCase& c : {kCases[2], kCases[7]}) {
        rb::GenerateOptions one, four;
        four.threads = 4;
        const rb::GenerateResult a = rb::GenerateLevel(Settings(c, 5), one);
        const rb::GenerateResult b = rb::GenerateLevel(Settings(c, 5), four);
        ASSERT_EQ(int(a.status), int(rb::GenerateStatus::Made));
        ASSERT_EQ(int(b.status), int(rb::GenerateStatus::Made));
        EXPECT_EQ(rb::FormatMapRecord(a.record), rb::FormatMapRecord(b.record)) << c.name;
        // The attempt count must agree as well: work that other threads did beyond the chosen
        // attempt must not show in the result.
        EXPECT_EQ(a.attempts, b.attempts);
    }
}

// Settings are the same and the seeds differ, so equal records would mean that the seed has no
// effect.
TEST(Generator, DifferentSeedsDifferentLevels)
{
    const rb::GenerateResult a = rb::GenerateLevel(Settings(kCases[7], 1));
    const rb::GenerateResult b = rb::GenerateLevel(Settings(kCases[7], 2));
    EXPECT_NE(rb::FormatMapRecord(a.record), rb::FormatMapRecord(b.record));
}

TEST(Generator, SettingsThatCannotBeMetEndWithTheMessage)
{
    // Mode 1 without sectors: one laser on an open 4 x 4 board always has ways round.
    rb::GenerateOptions options;
    // Bounds a search that cannot succeed. The result must report exactly this number, so the
    // search may neither give up early nor run over.
    options.maxAttempts = 300;
    const rb::GenerateResult r =
        rb::GenerateLevel(Settings({"", 2, 1, 1, SectorRule::None, Grade::Expert, 0}, 3), options);
    EXPECT_EQ(int(r.status), int(rb::GenerateStatus::NotMet));
    EXPECT_EQ(r.attempts, 300u);
}

TEST(Generator, CancelStopsWithNothing)
{
    // The flag is set before the call, so the outcome does not depend on timing. The options hold
    // a pointer to it, so it has to outlive the call.
    std::atomic<bool> cancel{true};
    rb::GenerateOptions options;
    options.cancel = &cancel;
    const rb::GenerateResult r = rb::GenerateLevel(Settings(kCases[7], 1), options);
    EXPECT_EQ(int(r.status), int(rb::GenerateStatus::Cancelled));
}

TEST(Generator, RefusesSettingsOutsideTheirRanges)
{
    // A row with one setting out of range and the problem that must be reported for it. The other
    // settings are in range, so the answer does not depend on the order in which they are
    // examined.
    struct BadCase {
        GenCase settings;
        rb::SettingsProblem problem;
    };
    // Mode 4 is refused although modes on both sides of it are used above, so the modes are not
    // one unbroken range. The size of 5 would mean a board of 10 x 10.
    const BadCase bad[] = {
        {{"size 5", 5, 1, 1, SectorRule::None, Grade::Easy, 0}, rb::SettingsProblem::BoardSize},
        {{"mode 4", 2, 4, 1, SectorRule::None, Grade::Easy, 0}, rb::SettingsProblem::Mode},
        {{"mode 0", 2, 0, 1, SectorRule::None, Grade::Easy, 0}, rb::SettingsProblem::Mode},
        {{"no laser", 2, 1, 0, SectorRule::None, Grade::Easy, 0}, rb::SettingsProblem::Lasers},
        {{"five lasers", 2, 1, 5, SectorRule::None, Grade::Easy, 0}, rb::SettingsProblem::Lasers},
        {{"eleven objects", 2, 3, 1, SectorRule::None, Grade::Easy, 11}, rb::SettingsProblem::Objects},
    };
    for (const BadCase& c : bad) {
        const rb::GenerateResult r = rb::GenerateLevel(Settings(c.settings, 1));
        EXPECT_EQ(int(r.status), int(rb::GenerateStatus::BadSettings)) << c.settings.name;
        EXPECT_EQ(int(r.problem), int(c.problem)) << c.settings.name;
    }
}

}  // namespace
