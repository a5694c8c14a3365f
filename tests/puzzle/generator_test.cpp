// The level generator: every level it makes has exactly one solution (by the solver, and on
// small boards by the exhaustive reference search), exactly the grade asked for, no check at
// all, and the same bytes for the same seed whatever the number of threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <numeric>
#include <set>
#include <string>

#include "beamgeometry.h"
#include "checks.h"
#include "generator.h"
#include "levelkit.h"
#include "levelmaker.h"
#include "mapfile.h"
#include "reference_solver.h"
#include "rules.h"
#include "solver.h"

namespace {

using rb::Grade;
using rb::SectorRule;

struct GenCase {
    const char* name;
    int size, mode, lasers;
    SectorRule sectors;
    Grade grade;
    int objects;
};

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
    for (const uint64_t seed : {1u, 77u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // No time limit: the level a seed gives does not depend on how fast the machine is, and the
        // sanitizer builds are many times slower than a designer's.
        rb::GenerateOptions unlimited;
        unlimited.seconds = 0;
        const rb::GenerateResult made = rb::GenerateLevel(Settings(c, seed), unlimited);
        ASSERT_EQ(int(made.status), int(rb::GenerateStatus::Made)) << made.attempts << " attempts";
        const rb::TMapRecord& r = made.record;
        EXPECT_EQ(r.Size, c.size);
        EXPECT_EQ(r.Mode, c.mode);
        int present = 0;
        for (const rb::TLaserRecord& l : r.Lasers)
            present += l.Present;
        EXPECT_EQ(present, c.lasers);
        EXPECT_EQ(r.ObjectCount, r.HasStartObjects() ? c.objects : 0);
        const rb::Level level = rb::MakePlayLevel(r, c.sectors);
        for (const rb::Check& check : rb::CheckLevel(level))
            ADD_FAILURE() << rb::CheckName(check.code) << " on level " << rb::DescribeLevel(level);
        const rb::SolveResult solved = rb::Solve(level);
        ASSERT_EQ(solved.verdict, rb::Verdict::Unique);
        EXPECT_EQ(rb::GradeLevel(level).grade, c.grade);
        EXPECT_EQ(rb::GradeLevel(level).score, made.grade.score);
        // The exhaustive search only where it stays quick: 4 x 4 with few free fields.
        if (c.size == 2 && reference::FreeFieldCount(r) <= 11) {
            EXPECT_EQ(reference::EnumerateSolutions(level).solutions.size(), 1u);
        }
    }
}

const GenCase kCases[] = {
    {"4x4 mode 2 easy", 2, 2, 2, SectorRule::None, Grade::Easy, 0},
    // Two lasers: on 4 x 4 a lone beam that the counts and six objects pin is one a player works out
    // at once, so one laser gives no medium level without a sector rule (the command line says so).
    {"4x4 mode 5 medium", 2, 5, 2, SectorRule::None, Grade::Medium, 6},
    {"4x4 mode 9 hard", 2, 9, 2, SectorRule::None, Grade::Hard, 6},
    {"4x4 mode 3 exactly one medium", 2, 3, 2, SectorRule::ExactlyOne, Grade::Medium, 5},
    {"4x4 mode 8 at most one easy", 2, 8, 2, SectorRule::AtMostOne, Grade::Easy, 6},
    {"6x6 mode 1 exactly one hard", 3, 1, 2, SectorRule::ExactlyOne, Grade::Hard, 0},
    {"6x6 mode 7 at most one medium", 3, 7, 3, SectorRule::AtMostOne, Grade::Medium, 0},
    {"8x8 mode 9 medium", 4, 9, 3, SectorRule::None, Grade::Medium, 6},
    {"8x8 mode 6 exactly one expert", 4, 6, 2, SectorRule::ExactlyOne, Grade::Expert, 0},
    {"8x8 mode 5 four lasers easy", 4, 5, 4, SectorRule::None, Grade::Easy, 8},
    // Settings a designer asks for first: mode 1 has nothing but exits and sectors to go by, and a
    // hard level of mode 2 needs a sector rule to be made at once.
    {"4x4 mode 1 at most one easy", 2, 1, 1, SectorRule::AtMostOne, Grade::Easy, 0},
    {"4x4 mode 1 exactly one easy", 2, 1, 2, SectorRule::ExactlyOne, Grade::Easy, 0},
    {"6x6 mode 1 exactly one easy", 3, 1, 1, SectorRule::ExactlyOne, Grade::Easy, 0},
    {"6x6 mode 2 exactly one hard", 3, 2, 2, SectorRule::ExactlyOne, Grade::Hard, 0},
    {"8x8 mode 2 exactly one hard", 4, 2, 2, SectorRule::ExactlyOne, Grade::Hard, 0},
    // Without a sector rule a hard level takes a beam on one of several tied simplest paths, and
    // start objects that pin the rest.
    {"6x6 mode 5 four lasers hard", 3, 5, 4, SectorRule::None, Grade::Hard, 4},
    // On 4 x 4 a long count pinned by the walls: the grown solutions.
    {"4x4 mode 2 three lasers expert", 2, 2, 3, SectorRule::None, Grade::Expert, 0},
};

INSTANTIATE_TEST_SUITE_P(Settings, GeneratorTable, testing::ValuesIn(kCases), [](const auto& info) {
    std::string name;
    for (const char* p = info.param.name; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});

// Two lasers on 4 x 4 with nothing but exits and counts: a medium and a hard level exist (most
// such levels with one solution are), and the generator makes them at once (seed 1; other seeds
// take longer, so the table above leaves them out).
TEST(Generator, MakesMediumAndHardFromTwoLasersOnFourByFourWithoutSectors)
{
    for (const Grade grade : {Grade::Medium, Grade::Hard}) {
        const GenCase c{"", 2, 2, 2, SectorRule::None, grade, 0};
        SCOPED_TRACE(rb::GradeName(grade));
        rb::GenerateOptions unlimited;
        unlimited.seconds = 0;
        const rb::GenerateResult made = rb::GenerateLevel(Settings(c, 1), unlimited);
        ASSERT_EQ(int(made.status), int(rb::GenerateStatus::Made));
        const rb::Level level = rb::MakePlayLevel(made.record, c.sectors);
        EXPECT_TRUE(rb::CheckLevel(level).empty());
        EXPECT_EQ(rb::Solve(level).verdict, rb::Verdict::Unique) << rb::DescribeLevel(level);
        EXPECT_EQ(rb::GradeLevel(level).grade, grade);
    }
}

TEST(Generator, SameSeedSameBytesAtOneAndFourThreads)
{
    for (const GenCase& c : {kCases[2], kCases[7]}) {
        rb::GenerateOptions one, four;
        four.threads = 4;
        const rb::GenerateResult a = rb::GenerateLevel(Settings(c, 5), one);
        const rb::GenerateResult b = rb::GenerateLevel(Settings(c, 5), four);
        ASSERT_EQ(int(a.status), int(rb::GenerateStatus::Made));
        ASSERT_EQ(int(b.status), int(rb::GenerateStatus::Made));
        EXPECT_EQ(rb::FormatMapRecord(a.record), rb::FormatMapRecord(b.record)) << c.name;
        EXPECT_EQ(a.attempts, b.attempts);
    }
}

TEST(Generator, DifferentSeedsDifferentLevels)
{
    const rb::GenerateResult a = rb::GenerateLevel(Settings(kCases[7], 1));
    const rb::GenerateResult b = rb::GenerateLevel(Settings(kCases[7], 2));
    EXPECT_NE(rb::FormatMapRecord(a.record), rb::FormatMapRecord(b.record));
}

TEST(Generator, SettingsThatCannotBeMetWithinTheAttemptsEndWithTheCount)
{
    // One laser on an open 4 x 4 board with counts: far too little room for an expert level.
    rb::GenerateOptions options;
    options.maxAttempts = 300;
    const rb::GenerateResult r =
        rb::GenerateLevel(Settings({"", 2, 2, 1, SectorRule::None, Grade::Expert, 0}, 3), options);
    EXPECT_EQ(int(r.status), int(rb::GenerateStatus::NotMet));
    EXPECT_EQ(r.attempts, 300u);
}

TEST(Generator, ATimeLimitThatHasPassedEndsWithNothing)
{
    rb::GenerateOptions options;
    options.seconds = 1e-9;
    const rb::GenerateResult r = rb::GenerateLevel(Settings(kCases[7], 1), options);
    EXPECT_EQ(int(r.status), int(rb::GenerateStatus::NotMet));
    EXPECT_EQ(r.attempts, 0u);
}

TEST(Generator, SettingsNoLevelCanMeetAreRefusedAtOnceWithTheReason)
{
    struct ObstacleCase {
        GenCase settings;
        rb::Obstacle obstacle;
    };
    const ObstacleCase cases[] = {
        {{"mode 1, no sector rule", 2, 1, 1, SectorRule::None, Grade::Easy, 0}, rb::Obstacle::NothingPinsTheBeams},
        {{"mode 1, no sector rule, 8 x 8, one laser", 4, 1, 1, SectorRule::None, Grade::Hard, 0},
         rb::Obstacle::NothingPinsTheBeams},
        {{"mode 1, no sector rule, 6 x 6, two lasers", 3, 1, 2, SectorRule::None, Grade::Easy, 0},
         rb::Obstacle::NothingPinsTheBeams},
        {{"mode 1, no sector rule, 8 x 8, three lasers", 4, 1, 3, SectorRule::None, Grade::Medium, 0},
         rb::Obstacle::NothingPinsTheBeams},
        {{"mode 1, no sector rule, four lasers", 2, 1, 4, SectorRule::None, Grade::Easy, 0}, rb::Obstacle::None},
        {{"mode 1, no sector rule, 6 x 6, four lasers", 3, 1, 4, SectorRule::None, Grade::Hard, 0},
         rb::Obstacle::NothingPinsTheBeams},
        {{"mode 1, no sector rule, 8 x 8, four lasers", 4, 1, 4, SectorRule::None, Grade::Easy, 0}, rb::Obstacle::None},
        {{"mode 1, three lasers, exactly one", 3, 1, 3, SectorRule::ExactlyOne, Grade::Easy, 0}, rb::Obstacle::None},
        {{"mode 3 without objects", 3, 3, 1, SectorRule::None, Grade::Easy, 0}, rb::Obstacle::NothingPinsTheBeams},
        {{"mode 3 without objects, three lasers", 2, 3, 3, SectorRule::None, Grade::Hard, 0},
         rb::Obstacle::NothingPinsTheBeams},
        {{"mode 3 with objects", 3, 3, 2, SectorRule::None, Grade::Easy, 4}, rb::Obstacle::None},
        {{"mode 1 at most one", 2, 1, 1, SectorRule::AtMostOne, Grade::Easy, 0}, rb::Obstacle::None},
        {{"mode 2: counts", 2, 2, 1, SectorRule::None, Grade::Easy, 0}, rb::Obstacle::None},
        {{"mode 6: limits", 2, 6, 1, SectorRule::None, Grade::Easy, 0}, rb::Obstacle::None},
        {{"a lone count, 6 x 6, medium", 3, 2, 1, SectorRule::None, Grade::Medium, 0}, rb::Obstacle::OneCountNeverPins},
        {{"a lone count, 8 x 8, mode 5 without objects, expert", 4, 5, 1, SectorRule::None, Grade::Expert, 0},
         rb::Obstacle::OneCountNeverPins},
        {{"a lone count, 6 x 6, easy", 3, 2, 1, SectorRule::None, Grade::Easy, 0}, rb::Obstacle::None},
        {{"a lone count, 4 x 4, medium: every level tried instead", 2, 2, 1, SectorRule::None, Grade::Medium, 0},
         rb::Obstacle::None},
        {{"a count and start objects", 3, 5, 1, SectorRule::None, Grade::Hard, 4}, rb::Obstacle::None},
        {{"a count and limits", 3, 7, 1, SectorRule::None, Grade::Hard, 0}, rb::Obstacle::None},
        {{"two counts", 3, 2, 2, SectorRule::None, Grade::Hard, 0}, rb::Obstacle::None},
        {{"a count and a sector rule", 3, 2, 1, SectorRule::AtMostOne, Grade::Hard, 0}, rb::Obstacle::None},
        {{"only limits, 4 x 4, medium", 2, 6, 1, SectorRule::None, Grade::Medium, 0}, rb::Obstacle::OnlyLimitsNeverPin},
        {{"only limits, 8 x 8, mode 8 without objects, hard", 4, 8, 1, SectorRule::None, Grade::Hard, 0},
         rb::Obstacle::OnlyLimitsNeverPin},
        {{"only limits, easy", 3, 6, 1, SectorRule::None, Grade::Easy, 0}, rb::Obstacle::None},
        {{"limits and start objects", 3, 8, 1, SectorRule::None, Grade::Hard, 2}, rb::Obstacle::None},
        {{"limits and a count", 3, 7, 1, SectorRule::None, Grade::Hard, 0}, rb::Obstacle::None},
        {{"limits on two lasers", 2, 6, 2, SectorRule::None, Grade::Hard, 0}, rb::Obstacle::None},
        {{"limits and a sector rule", 2, 6, 1, SectorRule::ExactlyOne, Grade::Hard, 0}, rb::Obstacle::None},
    };
    for (const ObstacleCase& c : cases) {
        SCOPED_TRACE(c.settings.name);
        EXPECT_EQ(int(rb::FindObstacle(Settings(c.settings, 1))), int(c.obstacle));
        if (c.obstacle == rb::Obstacle::None)
            continue;
        const rb::GenerateResult r = rb::GenerateLevel(Settings(c.settings, 1));
        EXPECT_EQ(int(r.status), int(rb::GenerateStatus::Impossible));
        EXPECT_EQ(int(r.obstacle), int(c.obstacle));
        EXPECT_EQ(r.attempts, 0u);
    }
}

// What the refusal of a lone count on boards wider than 4 rests on, on a slice of the levels it
// covers (every laser place up to the board's symmetries, every exit, the counts below; the whole
// space is bench_solver_families --one-laser-trial): from a count of 2 up a level has several
// solutions or none, and a level with one solution has at most one mirror.
TEST(Generator, ALoneCountOnAWiderBoardNeverPinsTheBeam)
{
    struct Slice {
        int side;
        int row;  // the laser stands left of this row and fires right
        int lowest, highest;
    };
    const Slice slices[] = {{6, 0, 0, 7}, {6, 1, 0, 7}, {6, 2, 0, 7}, {6, 1, 52, 54}, {8, 3, 0, 4}};
    for (const Slice& slice : slices)
        for (const rb::RingPort& exit : rb::RingPorts(slice.side))
            for (int count = slice.lowest; count <= slice.highest; ++count) {
                if (exit.at == rb::Field{-1, slice.row})
                    continue;
                rb::Level level;
                level.record.Size = slice.side / 2;
                level.record.Mode = 2;
                level.record.Lasers[0] = {true, -1, slice.row, exit.at.x, exit.at.y, 1};
                level.record.Bounces[0] = count;
                const rb::SolveResult solved = rb::Solve(level);
                SCOPED_TRACE(std::to_string(slice.side) + " x " + std::to_string(slice.side) + ", row " +
                             std::to_string(slice.row) + " to " + rb::FieldText(exit.at) + ", count " +
                             std::to_string(count));
                ASSERT_NE(int(solved.verdict), int(rb::Verdict::Unknown));
                if (solved.verdict == rb::Verdict::Unique) {
                    EXPECT_LT(count, 2);
                    EXPECT_LE(solved.solutions.front().size(), 1u);
                }
            }
}

// What the refusal of lasers with only their exits rests on, on a slice of the levels it covers
// (the whole space on every board is bench_solver_families --exits-trial): whatever the exits, no
// level of these lasers has one solution. Four lasers straight across a 4 x 4 board do have one,
// so the search below can see one where it is; on 6 x 6 the same four have a way round.
TEST(Generator, FewBeamsWithOnlyTheirExitsNeverPinEachOther)
{
    struct Slice {
        const char* name;
        int side;
        std::vector<rb::RingPort> lasers;  // each laser's place
        bool straightAcross;               // each laser's exit straight ahead, else every exit for each
        int unique;                        // levels with one solution
    };
    using rb::Direction;
    const auto across = [](int rows) {
        std::vector<rb::RingPort> lasers;
        for (int y = 0; y < rows; ++y)
            lasers.push_back({{-1, y}, Direction::Right});
        return lasers;
    };
    const Slice slices[] = {
        {"4 x 4, side by side", 4, {{{-1, 0}, Direction::Right}, {{-1, 1}, Direction::Right}}, false, 0},
        {"4 x 4, crossing", 4, {{{-1, 1}, Direction::Right}, {{2, -1}, Direction::Down}}, false, 0},
        {"4 x 4, facing", 4, {{{-1, 0}, Direction::Right}, {{4, 0}, Direction::Left}}, false, 0},
        {"4 x 4, three", 4, {{{-1, 0}, Direction::Right}, {{1, -1}, Direction::Down}, {{4, 2}, Direction::Left}},
         false, 0},
        {"6 x 6, three", 6, {{{-1, 2}, Direction::Right}, {{3, -1}, Direction::Down}, {{6, 4}, Direction::Left}},
         false, 0},
        {"8 x 8, two", 8, {{{-1, 3}, Direction::Right}, {{5, 8}, Direction::Up}}, false, 0},
        {"4 x 4, four straight across", 4, across(4), true, 1},
        {"6 x 6, four straight across", 6, across(4), true, 0},
    };
    for (const Slice& slice : slices) {
        SCOPED_TRACE(slice.name);
        const std::vector<rb::RingPort> exits = rb::RingPorts(slice.side);
        const size_t k = slice.lasers.size();
        size_t levels = 1;
        for (size_t j = 0; j < k; ++j)
            levels *= slice.straightAcross ? 1 : exits.size();
        int unique = 0;
        for (size_t i = 0; i < levels; ++i) {
            rb::Level level;
            level.record.Size = slice.side / 2;
            level.record.Mode = 1;
            for (size_t j = 0, e = i; j < k; ++j, e /= exits.size()) {
                const rb::RingPort& from = slice.lasers[j];
                const rb::Field exit =
                    slice.straightAcross ? rb::Field{slice.side, from.at.y} : exits[e % exits.size()].at;
                level.record.Lasers[j] = {true, from.at.x, from.at.y, exit.x, exit.y, int(from.direction)};
            }
            const rb::SolveResult solved = rb::Solve(level);
            ASSERT_NE(int(solved.verdict), int(rb::Verdict::Unknown)) << "level " << i;
            unique += solved.verdict == rb::Verdict::Unique;
        }
        EXPECT_EQ(unique, slice.unique);
    }
}

// What the refusal of mirror limits alone on one laser rests on, on a slice of its levels (every
// laser place up to the board's symmetries, every exit, both limits up to the number below: on
// 4 x 4 every level, since a limit past the 16 fields is as good as 16; the whole space on every
// board is bench_solver_families --one-laser-trial): a level with one solution is easy.
TEST(Generator, OnlyLimitsOnOneLaserLeaveItsSimplestWay)
{
    struct Slice {
        int side;
        int highest;  // each limit from 0 to this
    };
    const Slice slices[] = {{4, 16}, {6, 6}};
    int unique = 0;
    for (const Slice& slice : slices)
        for (int row = 0; row < slice.side / 2; ++row)
            for (const rb::RingPort& exit : rb::RingPorts(slice.side)) {
                if (exit.at == rb::Field{-1, row})
                    continue;
                for (int slash = 0; slash <= slice.highest; ++slash)
                    for (int backslash = 0; backslash <= slice.highest; ++backslash) {
                        rb::Level level;
                        level.record.Size = slice.side / 2;
                        level.record.Mode = 6;
                        level.record.Lasers[0] = {true, -1, row, exit.at.x, exit.at.y, 1};
                        level.record.MirrorsSlash = slash;
                        level.record.MirrorsBackslash = backslash;
                        const rb::Assessment assessed = rb::Assess(level);
                        SCOPED_TRACE(std::to_string(slice.side) + " x " + std::to_string(slice.side) + ", row " +
                                     std::to_string(row) + " to " + rb::FieldText(exit.at) + ", limits " +
                                     std::to_string(slash) + " and " + std::to_string(backslash));
                        ASSERT_NE(int(assessed.solve.verdict), int(rb::Verdict::Unknown));
                        if (!assessed.graded)
                            continue;
                        ++unique;
                        EXPECT_EQ(int(assessed.grade.grade), int(Grade::Easy));
                    }
            }
    EXPECT_GT(unique, 0) << "the slice holds levels with one solution";
}

// One laser on 4 x 4 with only its count to go by: few enough levels to try every one. The
// grades some of them have are made (the hard and expert ones are long counts that only the walls
// pin); a grade none has ends as shown missing, after every level was tried, at any seed.
TEST(Generator, OneLaserOnFourByFourTriesEveryLevel)
{
    struct WholeCase {
        GenCase settings;
        uint64_t seed;
        rb::GenerateStatus status;
    };
    const WholeCase cases[] = {
        {{"mode 2 easy", 2, 2, 1, SectorRule::None, Grade::Easy, 0}, 3, rb::GenerateStatus::Made},
        {{"mode 2 hard", 2, 2, 1, SectorRule::None, Grade::Hard, 0}, 1, rb::GenerateStatus::Made},
        {{"mode 5 without objects expert", 2, 5, 1, SectorRule::None, Grade::Expert, 0}, 2, rb::GenerateStatus::Made},
        {{"mode 2 medium", 2, 2, 1, SectorRule::None, Grade::Medium, 0}, 1, rb::GenerateStatus::Impossible},
    };
    for (const WholeCase& c : cases) {
        SCOPED_TRACE(c.settings.name);
#ifdef RB_GENERATOR_NO_WHOLE_TRIAL
        if (c.status == rb::GenerateStatus::Impossible)
            continue;
#endif
        rb::GenerateOptions options;
        options.seconds = 0;
        options.threads = 2;
        const rb::GenerateResult r = rb::GenerateLevel(Settings(c.settings, c.seed), options);
        ASSERT_EQ(int(r.status), int(c.status));
        if (c.status == rb::GenerateStatus::Impossible) {
            EXPECT_EQ(int(r.obstacle), int(rb::Obstacle::NoLevelHasTheGrade));
            EXPECT_EQ(r.attempts, 16u * 16u * 65u);  // every place, exit and count
            continue;
        }
        const rb::Level level = rb::MakePlayLevel(r.record, SectorRule::None);
        EXPECT_TRUE(rb::CheckLevel(level).empty());
        const rb::SolveResult solved = rb::Solve(level);
        ASSERT_EQ(solved.verdict, rb::Verdict::Unique) << rb::DescribeLevel(level);
        EXPECT_EQ(rb::GradeLevel(level).grade, c.settings.grade);
        if (c.settings.grade == Grade::Easy)
            continue;
        std::vector<rb::PlacedMirror> mirrors;
        for (const rb::SolutionMirror& m : solved.solutions[0])
            mirrors.push_back(m.mirror);
        const std::vector<rb::Beam> beams = rb::TraceBeams(level, mirrors);
        ASSERT_EQ(beams.size(), 1u);
        EXPECT_FALSE(rb::TakesTheSimplestPath(level, 0, beams[0])) << rb::DescribeLevel(level);
    }
    // A time limit that ends the trial before every level was tried proves nothing.
    rb::GenerateOptions brief;
    brief.maxAttempts = 100;
    const rb::GenerateResult cut = rb::GenerateLevel(Settings({"", 2, 2, 1, SectorRule::None, Grade::Medium, 0}, 1), brief);
    EXPECT_EQ(int(cut.status), int(rb::GenerateStatus::NotMet));
    EXPECT_EQ(cut.attempts, 100u);
}

// A series holds no level twice: a level it already has is passed over. One laser on 4 x 4 has
// only a few expert levels, so a long enough series of them runs out, and says so.
TEST(Generator, ASeriesHoldsNoLevelTwice)
{
    rb::GenerateOptions options;
    options.seconds = 0;
    options.threads = 2;
    const GenCase expert = {"", 2, 2, 1, SectorRule::None, Grade::Expert, 0};
    // The same seed with its level in the series: the next one of the same order.
    const rb::GenerateResult first = rb::GenerateLevel(Settings(expert, 1), options);
    ASSERT_EQ(int(first.status), int(rb::GenerateStatus::Made));
    options.avoid = {first.record};
    const rb::GenerateResult second = rb::GenerateLevel(Settings(expert, 1), options);
    ASSERT_EQ(int(second.status), int(rb::GenerateStatus::Made));
    EXPECT_FALSE(second.record == first.record);
    EXPECT_GT(second.attempts, first.attempts);
#ifndef RB_GENERATOR_NO_WHOLE_TRIAL
    // Until none is left.
    options.avoid.push_back(second.record);
    for (uint64_t i = 2;; ++i) {
        SCOPED_TRACE("level " + std::to_string(i + 1));
        ASSERT_LT(i, 64u) << "the series never ran out";
        const rb::GenerateResult next = rb::GenerateLevel(Settings(expert, rb::SeriesSeed(1, i)), options);
        if (next.status == rb::GenerateStatus::Made) {
            EXPECT_EQ(std::count(options.avoid.begin(), options.avoid.end(), next.record), 0);
            options.avoid.push_back(next.record);
            continue;
        }
        ASSERT_EQ(int(next.status), int(rb::GenerateStatus::Impossible));
        EXPECT_EQ(int(next.obstacle), int(rb::Obstacle::AllInTheSeries));
        EXPECT_EQ(next.repeats, options.avoid.size());
        EXPECT_EQ(next.attempts, 16u * 16u * 65u);
        break;
    }
#endif
}

// Why only a lone beam is refused: on an open board of mode 1 one beam always has another way,
// while beams that cross can pin each other.
TEST(Generator, OnlyALoneBeamAlwaysHasAnotherWay)
{
    struct WayCase {
        const char* name;
        std::vector<rb::TLaserRecord> lasers;
        rb::Verdict verdict;
    };
    const WayCase cases[] = {
        {"one beam straight across", {{true, -1, 0, 4, 0, 1}}, rb::Verdict::Several},
        {"one beam with one turn", {{true, -1, 2, 1, -1, 1}}, rb::Verdict::Several},
        {"one beam back to its own side", {{true, -1, 0, -1, 3, 1}}, rb::Verdict::Several},
        {"four beams straight across", {{true, -1, 0, 4, 0, 1}, {true, -1, 1, 4, 1, 1}, {true, -1, 2, 4, 2, 1},
                                        {true, -1, 3, 4, 3, 1}},
         rb::Verdict::Unique},
    };
    for (const WayCase& c : cases) {
        SCOPED_TRACE(c.name);
        rb::Level level;
        level.record.Size = 2;
        level.record.Mode = 1;
        for (size_t i = 0; i < c.lasers.size(); ++i)
            level.record.Lasers[i] = c.lasers[i];
        EXPECT_EQ(rb::Solve(level).verdict, c.verdict);
    }
}

// From "medium" up every level is worth playing: its solution has more mirrors than the level has
// lasers, and no beam takes the one simplest path to its exit.
TEST(Generator, LevelsFromMediumUpAreWorthPlaying)
{
    for (const GenCase& c : kCases) {
        if (c.grade == Grade::Easy)
            continue;
        SCOPED_TRACE(c.name);
        rb::GenerateOptions unlimited;  // the sanitizer builds are many times slower than a designer's
        unlimited.seconds = 0;
        const rb::GenerateResult made = rb::GenerateLevel(Settings(c, 11), unlimited);
        ASSERT_EQ(int(made.status), int(rb::GenerateStatus::Made));
        const rb::Level level = rb::MakePlayLevel(made.record, c.sectors);
        const rb::SolveResult solved = rb::Solve(level);
        ASSERT_EQ(solved.verdict, rb::Verdict::Unique);
        std::vector<rb::PlacedMirror> mirrors;
        for (const rb::SolutionMirror& m : solved.solutions[0])
            if (!m.idle)
                mirrors.push_back(m.mirror);
        EXPECT_GT(int(mirrors.size()), c.lasers) << rb::DescribeLevel(level);
        const std::vector<rb::Beam> beams = rb::TraceBeams(level, mirrors);
        for (size_t i = 0; i < beams.size(); ++i)
            EXPECT_FALSE(rb::TakesTheSimplestPath(level, int(i), beams[i])) << "laser " << i << ", " << rb::DescribeLevel(level);
    }
}

// Hand-made beams on a 4 x 4 board, the green laser left of row 0 firing right. Where several
// paths tie for simplest a player has to choose, so none of them counts as the simplest.
TEST(Generator, TheSimplestPathIsFewestTurnsThenShortestAndAlone)
{
    struct PathCase {
        const char* name;
        int mode;
        rb::Field exit;
        std::vector<rb::PlacedMirror> mirrors;
        std::vector<rb::Field> blocks;
        bool simplest;
    };
    using rb::Piece;
    const PathCase cases[] = {
        {"straight across", 1, {4, 0}, {}, {}, true},
        {"one mirror where the lines meet", 1, {2, -1}, {{{2, 0}, Piece::Slash}}, {}, true},
        {"three turns where one would do", 1, {2, -1},
         {{{0, 0}, Piece::Backslash}, {{0, 2}, Piece::Backslash}, {{2, 2}, Piece::Slash}}, {}, false},
        {"three turns asked by the count, the long way", 2, {2, -1},
         {{{0, 0}, Piece::Backslash}, {{0, 2}, Piece::Backslash}, {{2, 2}, Piece::Slash}}, {}, false},
        {"three turns asked by the count, two short ways tie", 2, {2, -1},
         {{{0, 0}, Piece::Backslash}, {{0, 1}, Piece::Backslash}, {{2, 1}, Piece::Slash}}, {}, false},
        {"three turns asked by the count, a block leaves one short way", 5, {2, -1},
         {{{0, 0}, Piece::Backslash}, {{0, 1}, Piece::Backslash}, {{2, 1}, Piece::Slash}}, {{1, 0}}, true},
        {"six turns back past the laser's line, the only way a board can hold", 2, {-1, 1},
         {{{0, 0}, Piece::Backslash},
          {{0, 1}, Piece::Backslash},
          {{1, 1}, Piece::Backslash},
          {{1, 2}, Piece::Slash},
          {{0, 2}, Piece::Backslash}},
         {}, true},
        // Nineteen turns on fifteen mirrors: the only way, but more turns than a player looks
        // through among too many ways to weigh, so it is found only by supposing.
        {"nineteen turns, the only way, too many ways to weigh", 2, {1, -1},
         {{{0, 0}, Piece::Backslash}, {{0, 1}, Piece::Backslash}, {{0, 2}, Piece::Slash}, {{0, 3}, Piece::Backslash},
          {{1, 1}, Piece::Backslash}, {{1, 2}, Piece::Slash}, {{1, 3}, Piece::Slash}, {{2, 0}, Piece::Slash},
          {{2, 1}, Piece::Slash}, {{2, 2}, Piece::Backslash}, {{2, 3}, Piece::Backslash}, {{3, 0}, Piece::Backslash},
          {{3, 1}, Piece::Slash}, {{3, 2}, Piece::Backslash}, {{3, 3}, Piece::Slash}},
         {}, false},
        {"round a block, two ways tie", 3, {4, 0},
         {{{1, 0}, Piece::Backslash}, {{1, 1}, Piece::Backslash}, {{3, 1}, Piece::Slash}, {{3, 0}, Piece::Slash}},
         {{2, 0}}, false},
        {"round a block, a second block leaves one way", 3, {4, 0},
         {{{1, 0}, Piece::Backslash}, {{1, 1}, Piece::Backslash}, {{3, 1}, Piece::Slash}, {{3, 0}, Piece::Slash}},
         {{2, 0}, {0, 1}}, true},
        {"the same way with nothing in the way", 3, {4, 0},
         {{{1, 0}, Piece::Backslash}, {{1, 1}, Piece::Backslash}, {{3, 1}, Piece::Slash}, {{3, 0}, Piece::Slash}}, {},
         false},
        {"a detour round nothing", 1, {4, 0},
         {{{1, 0}, Piece::Backslash}, {{1, 1}, Piece::Backslash}, {{2, 1}, Piece::Slash}, {{2, 0}, Piece::Slash}}, {},
         false},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.name);
        rb::Level level;
        level.record.Size = 2;
        level.record.Mode = c.mode;
        level.record.Lasers[0] = {true, -1, 0, c.exit.x, c.exit.y, 1};
        for (const rb::Field& f : c.blocks)
            level.record.Objects[level.record.ObjectCount++] = {f.x, f.y, 3};
        std::vector<rb::Beam> beams = rb::TraceBeams(level, c.mirrors);
        ASSERT_EQ(beams.size(), 1u);
        ASSERT_EQ(beams[0].outcome, rb::BeamOutcome::Leaves);
        ASSERT_EQ(beams[0].at, c.exit);
        level.record.Bounces[0] = beams[0].reflections;
        EXPECT_EQ(rb::TakesTheSimplestPath(level, 0, beams[0]), c.simplest);
    }
}

// Sectors grown from seed fields: every field gets one, each seed keeps its own number, and every
// sector is one piece.
TEST(LevelKit, GrowsOneConnectedSectorFromEachSeed)
{
    struct GrowCase {
        int side;
        std::vector<rb::Field> seeds;
    };
    const GrowCase cases[] = {
        {4, {{0, 0}}},
        {4, {{0, 0}, {3, 3}, {1, 2}}},
        {6, {{5, 0}, {0, 5}, {2, 2}, {3, 3}}},
        {8, {{0, 0}, {7, 7}, {0, 7}, {7, 0}, {3, 4}, {4, 3}, {1, 6}}},
    };
    for (const GrowCase& c : cases) {
        for (uint64_t seed : {1u, 2u, 3u}) {
            rb::TMapRecord r;
            r.Sectors[0][0] = 99;  // what was painted before goes
            rb::SplitMix64 rng{seed};
            rb::GrowSectors(r, c.side, c.seeds, rng);
            for (size_t i = 0; i < c.seeds.size(); ++i)
                EXPECT_EQ(r.Sectors[c.seeds[i].x][c.seeds[i].y], int32_t(i + 1));
            for (int32_t sector = 1; sector <= int32_t(c.seeds.size()); ++sector) {
                // Fields of the sector reached from its seed without leaving it.
                std::vector<rb::Field> open{c.seeds[size_t(sector - 1)]};
                std::set<std::pair<int, int>> reached{{open[0].x, open[0].y}};
                while (!open.empty()) {
                    const rb::Field f = open.back();
                    open.pop_back();
                    for (const rb::Direction d : {rb::Direction::Right, rb::Direction::Down, rb::Direction::Left, rb::Direction::Up}) {
                        const rb::Field n = rb::Next(f, d);
                        if (rb::OnBoard(n, c.side) && r.Sectors[n.x][n.y] == sector && reached.insert({n.x, n.y}).second)
                            open.push_back(n);
                    }
                }
                int fields = 0;
                for (int x = 0; x < c.side; ++x)
                    for (int y = 0; y < c.side; ++y) {
                        EXPECT_GE(r.Sectors[x][y], 1);
                        EXPECT_LE(r.Sectors[x][y], int32_t(c.seeds.size()));
                        fields += r.Sectors[x][y] == sector;
                    }
                EXPECT_EQ(size_t(fields), reached.size()) << "sector " << sector << " is in pieces";
            }
        }
    }
}

// Lasers and start objects as the generator and the tests' level maker both lay them: each laser
// on a ring field of its own, firing onto the board, in the colours given; each object on a board
// field of its own, after those already there.
TEST(LevelKit, LaysLasersOnTheRingAndObjectsOnFieldsOfTheirOwn)
{
    struct LayCase {
        int side;
        std::vector<rb::LaserColour> colours;
        int objectsBefore, objects;
    };
    const LayCase cases[] = {
        {4, {rb::Green}, 0, 10},
        {4, {rb::Blue, rb::Green, rb::Yellow, rb::Red}, 3, 7},
        {6, {rb::Red, rb::Yellow}, 0, 4},
        {8, {rb::Yellow, rb::Blue, rb::Red}, 2, 0},
    };
    for (const LayCase& c : cases) {
        for (uint64_t seed : {1u, 2u, 3u}) {
            SCOPED_TRACE("side " + std::to_string(c.side) + ", seed " + std::to_string(seed));
            rb::TMapRecord r;
            for (int i = 0; i < c.objectsBefore; ++i)
                r.Objects[r.ObjectCount++] = {i, 0, 3};
            rb::SplitMix64 rng{seed};
            rb::PlaceRingLasers(r, c.side, c.colours, rng);
            ASSERT_TRUE(rb::PlaceStartObjects(r, c.side, c.objects, rng));
            std::set<std::pair<int, int>> lasers;
            int present = 0;
            for (const rb::TLaserRecord& l : r.Lasers)
                present += l.Present;
            EXPECT_EQ(present, int(c.colours.size()));
            for (const rb::LaserColour colour : c.colours) {
                const rb::TLaserRecord& l = r.Lasers[colour];
                ASSERT_TRUE(l.Present);
                EXPECT_FALSE(rb::OnBoard({l.X, l.Y}, c.side));
                EXPECT_TRUE(rb::EntryField({l.X, l.Y}, rb::Direction(l.Direction), c.side).has_value())
                    << "laser at " << l.X << ", " << l.Y << " fires past the board";
                EXPECT_TRUE(lasers.insert({l.X, l.Y}).second) << "two lasers on " << l.X << ", " << l.Y;
            }
            ASSERT_EQ(r.ObjectCount, c.objectsBefore + c.objects);
            std::set<std::pair<int, int>> objects;
            for (int i = 0; i < r.ObjectCount; ++i) {
                const rb::TStartObject& o = r.Objects[i];
                EXPECT_TRUE(rb::OnBoard({o.X, o.Y}, c.side));
                EXPECT_GE(o.Type, 1);
                EXPECT_LE(o.Type, 3);
                EXPECT_TRUE(objects.insert({o.X, o.Y}).second) << "two objects on " << o.X << ", " << o.Y;
            }
        }
    }
}

// The order a space tried whole is tried in: every index once, whatever the seed, also for
// seeds whose first step shares a factor with the size.
TEST(LevelKit, ShuffledOrderTakesEveryIndexOnce)
{
    for (const uint64_t size : {1ull, 2ull, 3ull, 65ull, 16640ull}) {
        std::vector<uint64_t> seeds = {0, 1, 2};
        for (uint64_t seed = 3; seeds.size() < 6 && seed < 10000; ++seed)
            if (std::gcd(rb::Mix(seed) % size | 1, size) != 1)
                seeds.push_back(seed);
        for (const uint64_t seed : seeds) {
            SCOPED_TRACE("size " + std::to_string(size) + ", seed " + std::to_string(seed));
            const rb::ShuffledOrder order(size, seed);
            std::vector<bool> seen(size);
            for (uint64_t j = 0; j < size; ++j) {
                const uint64_t index = order.At(j);
                ASSERT_LT(index, size);
                ASSERT_FALSE(seen[index]) << index << " taken twice, at " << j;
                seen[index] = true;
            }
        }
    }
}

TEST(Generator, ReadsADifficultyCurveEasiestFirst)
{
    struct CurveCase {
        const char* text;
        bool ok;
        std::vector<std::pair<Grade, int>> steps;
    };
    const CurveCase cases[] = {
        {"easy:4,medium:4,hard:3,expert:1", true,
         {{Grade::Easy, 4}, {Grade::Medium, 4}, {Grade::Hard, 3}, {Grade::Expert, 1}}},
        {"hard:2,easy:1", true, {{Grade::Easy, 1}, {Grade::Hard, 2}}},
        {"medium:0,hard:1", true, {{Grade::Medium, 0}, {Grade::Hard, 1}}},
        {"easy:0", false, {}},
        {"", false, {}},
        {"easy", false, {}},
        {"easy:", false, {}},
        {"easy:-1", false, {}},
        {"trudny:2", false, {}},
        {"easy:2,", false, {}},
        {"easy:99999", false, {}},
    };
    for (const CurveCase& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<rb::CurveStep> curve;
        ASSERT_EQ(rb::ParseCurve(c.text, curve), c.ok);
        ASSERT_EQ(curve.size(), c.steps.size());
        for (size_t i = 0; i < curve.size(); ++i) {
            EXPECT_EQ(curve[i].grade, c.steps[i].first);
            EXPECT_EQ(curve[i].count, c.steps[i].second);
        }
    }
}

TEST(Generator, CancelStopsWithNothing)
{
    std::atomic<bool> cancel{true};
    rb::GenerateOptions options;
    options.cancel = &cancel;
    const rb::GenerateResult r = rb::GenerateLevel(Settings(kCases[7], 1), options);
    EXPECT_EQ(int(r.status), int(rb::GenerateStatus::Cancelled));
}

TEST(Generator, RefusesSettingsOutsideTheirRanges)
{
    struct BadCase {
        GenCase settings;
        rb::SettingsProblem problem;
    };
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
