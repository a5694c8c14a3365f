// The rules library against the exhaustive reference in reference_solver.h: the same beams, and
// for seeded random 4 x 4 levels the same verdict and the same solutions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <map>
#include <random>
#include <string>

#include "levelbuilder.h"
#include "levelkit.h"
#include "reference_solver.h"
#include "walksearch.h"
#include "levelmaker.h"
#include "grader.h"
#include "satsearch.h"
#include "solver.h"

namespace {

using rb::DescribeLevel;
using rb::MakeSmallLevel;
using rb::BeamOutcome;
using rb::Field;
using rb::Piece;
using rb::SectorRule;

// Sanitizer and fuzz builds run many times slower; they check fewer levels of the same kinds.
#ifdef RB_DIFF_FEW_LEVELS
constexpr int kLevelsPerObjectMode = 150;
constexpr int kLevelsPerBoardLaserMode = 3;
constexpr int kRoomLevels = 15;
#else
constexpr int kLevelsPerObjectMode = 1000;
constexpr int kLevelsPerBoardLaserMode = 12;
constexpr int kRoomLevels = 60;
#endif
// Fixed, so every run checks the same levels. Changing it replaces them all, but a seed printed
// earlier still works, because failures print the whole seed.
constexpr uint64_t kBaseSeed = 0x5eed2026;
// Asked before each new level, not after each failure. One level can fail several checks, so a few
// more than this may be reported.
constexpr int kMaxReportedFailures = 5;

// RB_DIFF_SEED=<seed> checks that one level only (the seed a failure printed).
bool OnlySeed(uint64_t* seed)
{
    const char* text = std::getenv("RB_DIFF_SEED");
    // An empty variable counts as unset, and `seed` is then left alone. Base 0 in the conversion
    // accepts decimal as well as hexadecimal with 0x.
    if (!text || !*text)
        return false;
    *seed = std::strtoull(text, nullptr, 0);
    return true;
}

// Gives each mode a range of a million seeds, so two modes share none while the index stays below
// that. Mode 3, index 7 is the base plus 3,000,007.
uint64_t LevelSeed(int mode, int index)
{
    return kBaseSeed + static_cast<uint64_t>(mode) * 1'000'000 + static_cast<uint64_t>(index);
}

// Neighbouring seeds take the three rules in turn, so 12 levels in a row hold 4 of each. Since the
// rule follows from the seed alone, a rerun of one seed gets the same rule. The cast relies on the
// rules being numbered 0 to 2.
SectorRule RuleOf(uint64_t seed)
{
    return static_cast<SectorRule>(seed % 3);
}

std::string FieldsText(const std::vector<Field>& fields)
{
    std::string out;
    for (const Field f : fields)
        out += rb::FieldText(f);
    return out;
}

// Writes '?' for a kind that is no mirror, so that a wrong piece in a solution shows in the
// message.
std::string SolutionText(const rb::Solution& s)
{
    std::string out;
    for (const rb::SolutionMirror& m : s) {
        out += m.mirror.kind == Piece::Slash ? "/" : m.mirror.kind == Piece::Backslash ? "\\" : "?";
        out += rb::FieldText(m.mirror.field);
        out += m.idle ? "idle " : " ";
    }
    return out;
}

// Drops the idle marks: the reference has to find out for itself which mirrors a beam touches.
std::vector<rb::PlacedMirror> Mirrors(const rb::Solution& s)
{
    std::vector<rb::PlacedMirror> out;
    for (const rb::SolutionMirror& m : s)
        out.push_back(m.mirror);
    return out;
}

// Why a solution the solver gives is not one by the reference; empty when it is one. `key` is
// set to how the reference names it.
std::string CheckGivenSolution(const rb::Level& level, const rb::Solution& s, reference::Key* key)
{
    // Strictly less for each neighbouring pair covers both faults named below, since two mirrors
    // on one field are equal and not less.
    for (size_t i = 1; i < s.size(); ++i)
        if (!(s[i - 1].mirror.field < s[i].mirror.field))
            return "mirrors not sorted by field, or two on one field";
    const reference::Evaluation e = reference::Evaluate(level, Mirrors(s));
    // Has to come before the key is used, which means something only when the level is solved.
    if (!e.solved)
        return "it does not solve the level (or a mirror stands on a field that is not free)";
    for (const rb::SolutionMirror& m : s) {
        // Bit y * 8 + x, as the reference sets it: the field (3, 1) is bit 11.
        const bool visited = (e.visited >> (m.mirror.field.y * 8 + m.mirror.field.x)) & 1;
        // The marks are right when exactly one of the two holds. Equal values are wrong both ways:
        // an idle mirror that is visited, or an unvisited one not marked idle.
        if (m.idle == visited)
            return m.idle ? "an idle mirror stands where a beam goes" : "a mirror no beam touches is not marked idle";
    }
    // Idle mirrors only where "exactly one" needs one: one per sector, none outside sectors.
    if (e.key.touched.size() + e.key.idleSectors.size() != s.size() ||
        std::adjacent_find(e.key.idleSectors.begin(), e.key.idleSectors.end()) != e.key.idleSectors.end())
        return "it holds an idle mirror the sector rule does not ask for";
    *key = e.key;
    // This is the only return after `key` has been set; the failures above leave it as it was.
    return "";
}

std::vector<Field> DifferingFields(const rb::Solution& a, const rb::Solution& b)
{
    // Keyed by field, so that the same field can be looked up in the other solution whatever its
    // place in the list.
    std::map<Field, Piece> first;
    std::map<Field, Piece> second;
    for (const rb::SolutionMirror& m : a)
        first[m.mirror.field] = m.mirror.kind;
    for (const rb::SolutionMirror& m : b)
        second[m.mirror.field] = m.mirror.kind;
    std::vector<Field> out;
    // Takes fields that b lacks or fills with the other kind. Asking contains() first keeps the
    // lookup from adding an entry to `second`.
    for (const auto& [f, kind] : first)
        if (!second.contains(f) || second[f] != kind)
            out.push_back(f);
    // Only fields a lacks: those with different kinds were taken above and would otherwise be
    // listed twice.
    for (const auto& [f, kind] : second)
        if (!first.contains(f))
            out.push_back(f);
    // The two loops give two sorted runs, one after the other. The solver's list is compared
    // element by element, so they must become one sorted list.
    std::sort(out.begin(), out.end());
    return out;
}

// Why the solver's answer differs from the reference's; empty when they agree.
std::string Compare(const rb::Level& level, const rb::SolveResult& got, const reference::Enumeration& ref)
{
    const size_t count = ref.solutions.size();
    // Unknown is never expected: a solver that gives up on a level fails the comparison too.
    const rb::Verdict expected = count == 0 ? rb::Verdict::Unsolvable : count == 1 ? rb::Verdict::Unique
                                                                                   : rb::Verdict::Several;
    if (got.verdict != expected)
        return std::string("verdict ") + rb::VerdictName(got.verdict) + ", reference " + rb::VerdictName(expected) + " (" +
               std::to_string(count) + " solutions)";
    // For Several the solver gives two solutions as proof, however many the reference found.
    const size_t given = expected == rb::Verdict::Unique ? 1 : expected == rb::Verdict::Several ? 2 : 0;
    if (got.solutions.size() != given)
        return std::to_string(got.solutions.size()) + " solutions given for a " + rb::VerdictName(expected) + " verdict";
    std::vector<reference::Key> keys(given);
    for (size_t i = 0; i < given; ++i) {
        const std::string why = CheckGivenSolution(level, got.solutions[i], &keys[i]);
        if (!why.empty())
            return "solution " + SolutionText(got.solutions[i]) + ": " + why;
        // CheckGivenSolution has shown that it solves the level; this also holds the reference's
        // search against it, as a valid solution absent from its set means the two disagree.
        if (!ref.solutions.contains(keys[i]))
            return "solution " + SolutionText(got.solutions[i]) + " is not among the reference's solutions";
    }
    // Compared by key and not by mirrors: two lists that differ only in where an idle mirror
    // stands in its sector, or in its kind, are one solution.
    if (given == 2) {
        if (keys[0] == keys[1])
            return "the two solutions are the same one: " + SolutionText(got.solutions[0]) + " and " +
                   SolutionText(got.solutions[1]);
        // Worked out from the mirrors themselves, idle ones included, not from the keys.
        const std::vector<Field> differing = DifferingFields(got.solutions[0], got.solutions[1]);
        if (got.differing != differing)
            return "differing " + FieldsText(got.differing) + ", the solutions differ at " + FieldsText(differing);
    }
    return "";
}

struct ModeCase {
    int mode;
    int levels;
};

class SolverDifferential : public testing::TestWithParam<ModeCase> {};

// Makes each level from its seed, has the reference list all its solutions, and holds three ways
// of solving and the grader against that list. Failures do not end the loop at once, so one run
// can show several.
TEST_P(SolverDifferential, SameVerdictAndSolutionsAsExhaustiveSearch)
{
    const ModeCase param = GetParam();
    // Counts levels by sector rule and verdict, for the summary printed at the end.
    std::map<std::pair<SectorRule, rb::Verdict>, int> mix;
    int failures = 0;
    uint64_t single = 0;
    const bool onlyOne = OnlySeed(&single);
    // With RB_DIFF_SEED set, every mode runs that one seed, but the level also depends on the
    // mode. To repeat a failure, look at the test of the mode printed with it.
    for (int i = 0; i < (onlyOne ? 1 : param.levels) && failures < kMaxReportedFailures; ++i) {
        const uint64_t seed = onlyOne ? single : LevelSeed(param.mode, i);
        const rb::MadeLevel small = MakeSmallLevel(seed, param.mode, RuleOf(seed));
        const reference::Enumeration ref = reference::EnumerateSolutions(small.level);

        // The reference must find the hidden placement when the targets were read from it.
        const reference::Evaluation hidden = reference::Evaluate(small.level, small.hidden);
        // The hidden placement need not solve its level, so only one that does must be among the
        // solutions. This ends the test for the mode, because a reference that misses solutions
        // cannot judge the solver.
        ASSERT_TRUE(!hidden.solved || ref.solutions.contains(hidden.key)) << "reference misses a solution, seed "
                                                                           << seed;

        const rb::SolveResult got = rb::Solve(small.level);
        const std::string why = Compare(small.level, got, ref);
        if (!why.empty()) {
            ++failures;
            ADD_FAILURE() << why << "\n  seed " << seed << " (RB_DIFF_SEED=" << seed << " to run only it), mode "
                          << param.mode << "\n  " << DescribeLevel(small.level);
        }
        // The sharp look-ahead decides only the levels the plain one cannot, which small boards
        // never are: here it searches every level from the start.
        rb::SolveLimits sharpOnly;
        // No steps for the plain search, so that the sharp one starts on an untouched level.
        sharpOnly.plainSteps = 0;
        const std::string whySharp = Compare(small.level, rb::Solve(small.level, sharpOnly), ref);
        if (!whySharp.empty()) {
            ++failures;
            ADD_FAILURE() << "sharp look-ahead: " << whySharp << "\n  seed " << seed << " (RB_DIFF_SEED=" << seed
                          << " to run only it), mode " << param.mode << "\n  " << DescribeLevel(small.level);
        }
        // The SAT back end decides only what both searches leave, which small boards never are:
        // here it decides every level on its own. Its second solution may be another one than
        // the searches', so Compare checks it is a solution the reference knows.
        const std::string whySat = Compare(small.level, rb::SolveBySat(small.level, nullptr), ref);
        // Counted apart from the failures above: each way of solving is compared with the
        // reference, not with the others.
        if (!whySat.empty()) {
            ++failures;
            ADD_FAILURE() << "SAT back end: " << whySat << "\n  seed " << seed << " (RB_DIFF_SEED=" << seed
                          << " to run only it), mode " << param.mode << "\n  " << DescribeLevel(small.level);
        }
        // The deductions are sound: on a level with exactly one solution they never break a rule.
        if (ref.solutions.size() == 1 && rb::GradeLevel(small.level).contradiction) {
            // Asked only for levels with one solution; with none, a broken rule is what sound
            // deductions may well lead to.
            ++failures;
            ADD_FAILURE() << "the grader's deductions break a rule on a level with one solution\n  seed " << seed
                          << " (RB_DIFF_SEED=" << seed << " to run only it), mode " << param.mode << "\n  "
                          << DescribeLevel(small.level);
        }
        // Uses the verdict of the ordinary Solve, and counts levels that failed as well.
        ++mix[{small.level.sectors, got.verdict}];
    }
    // For the reader only; nothing is asserted about the mix. It shows whether a change to the
    // level maker has left some verdict or rule hardly tested.
    std::cout << "mode " << param.mode << ", verdicts by sector rule (unsolvable/unique/several/unknown):";
    for (SectorRule rule : {SectorRule::None, SectorRule::AtMostOne, SectorRule::ExactlyOne}) {
        std::cout << "  " << (rule == SectorRule::None ? "none" : rule == SectorRule::AtMostOne ? "at-most-one" : "exactly-one")
                  << " ";
        // Looking up a pair that never occurred adds it with 0, so all four numbers are printed
        // for every rule.
        for (rb::Verdict v : {rb::Verdict::Unsolvable, rb::Verdict::Unique, rb::Verdict::Several, rb::Verdict::Unknown})
            std::cout << (v == rb::Verdict::Unsolvable ? "" : "/") << mix[{rule, v}];
    }
    std::cout << "\n";
}

// The lambda ends each test's name in its mode, such as mode3, so that a single mode can be picked
// with a filter.
INSTANTIATE_TEST_SUITE_P(StartObjects, SolverDifferential,
                         testing::Values(ModeCase{3, kLevelsPerObjectMode}, ModeCase{5, kLevelsPerObjectMode},
                                         ModeCase{8, kLevelsPerObjectMode}, ModeCase{9, kLevelsPerObjectMode}),
                         [](const auto& info) { return "mode" + std::to_string(info.param.mode); });
INSTANTIATE_TEST_SUITE_P(LasersOnBoard, SolverDifferential,
                         testing::Values(ModeCase{1, kLevelsPerBoardLaserMode}, ModeCase{2, kLevelsPerBoardLaserMode},
                                         ModeCase{6, kLevelsPerBoardLaserMode}, ModeCase{7, kLevelsPerBoardLaserMode}),
                         [](const auto& info) { return "mode" + std::to_string(info.param.mode); });

// Every beam, with no mirrors placed and with the hidden placement, as the reference traces it;
// and whether the level is solved by that placement.
// Several beams whose counts fill much of an open board together, though none is long on its
// own: the SAT back end is told the room the board leaves (at most BoardFaces - FacesNeeded faces
// unused), as for one long count. A room told too tight loses solutions, and FacesNeeded counted
// wrong (a laser on the board, two beams on one path in opposite ways) too, so each level's
// solutions must be the reference's, which knows nothing of the room. The levels are drawn: 4 x 4
// with five start objects and two or three lasers (now and then one on the board), their exits
// and counts read from a hidden board dense with mirrors, kept when the counts fill a third of the
// room; and one beam whose one solution uses the room to the last face (count 10, below a long
// count).
TEST(RoomDifferential, SatBackEndWhereSeveralCountsFillTheBoard)
{
    std::mt19937 random(2027);
    const auto draw = [&](int n) { return int(random() % uint32_t(n)); };
    const std::vector<rb::RingPort> ring = rb::RingPorts(4);
    std::map<rb::Verdict, int> verdicts;
    int kept = 0, onBoard = 0, failures = 0;
    const auto check = [&](const rb::Level& level) {
        const reference::Enumeration ref = reference::EnumerateSolutions(level);
        const rb::SolveResult sat = rb::SolveBySat(level, nullptr);
        const std::string why = Compare(level, sat, ref);
        if (!why.empty()) {
            ++failures;
            ADD_FAILURE() << "SAT back end: " << why << "\n  " << DescribeLevel(level);
        }
        ++verdicts[sat.verdict];
    };
    const rb::Level fullRoom = rbtest::MakeLevel({"S...", ".#.#", "....", ".#.."}, 5, {{-1, 2, 1, -1, 3, 10}});
    ASSERT_TRUE(rb::WalkSuits(fullRoom));
    check(fullRoom);
    for (int tried = 0; kept < kRoomLevels && tried < 100'000 && failures < kMaxReportedFailures; ++tried) {
        std::vector<std::string> rows(4, "....");
        for (int placed = 0; placed < 5;) {
            char& field = rows[draw(4)][draw(4)];
            if (field == '.') {
                field = "SB#"[draw(3)];
                ++placed;
            }
        }
        std::vector<rbtest::LaserAt> lasers;
        bool standsOnBoard = false;
        for (int i = 0, n = 2 + draw(2); i < n; ++i) {
            rbtest::LaserAt laser;
            if (draw(5) == 0) {  // on a free board field, firing any way
                laser.x = draw(4), laser.y = draw(4), laser.direction = 1 + draw(4);
                if (rows[laser.y][laser.x] != '.')
                    continue;
                standsOnBoard = true;
            } else {
                const rb::RingPort& at = ring[draw(int(ring.size()))];
                laser.x = at.at.x, laser.y = at.at.y, laser.direction = int(at.direction);
            }
            lasers.push_back(laser);
        }
        if (lasers.size() < 2)
            continue;
        // Exits and counts mostly from a hidden board full of mirrors, so that many levels have a
        // solution; now and then a count one more, which mostly has none.
        rb::Level level = rbtest::MakeLevel(rows, 5, lasers);
        std::vector<rb::PlacedMirror> hidden;
        for (int x = 0; x < 4; ++x)
            for (int y = 0; y < 4; ++y)
                if (rows[y][x] == '.' && draw(5) > 0)
                    hidden.push_back({{x, y}, draw(2) ? rb::Piece::Slash : rb::Piece::Backslash});
        const rb::PlayState play = rb::Play(level, hidden);
        bool left = true;
        for (size_t i = 0; i < play.beams.size(); ++i) {
            const rb::Beam& beam = play.beams[i];
            left = left && beam.outcome == rb::BeamOutcome::Leaves;
            lasers[i].exitX = beam.at.x, lasers[i].exitY = beam.at.y;
            lasers[i].bounces = beam.reflections + (draw(4) == 0);
        }
        if (!left || play.beams.size() != lasers.size())
            continue;
        level = rbtest::MakeLevel(rows, 5, lasers);
        if (!rb::WalkSuits(level))
            continue;
        ++kept;
        onBoard += standsOnBoard;
        check(level);
    }
    EXPECT_EQ(kept, kRoomLevels);
    EXPECT_GT(onBoard, 0);
    // Each verdict is there, so a room told too loose shows as well as one too tight.
    EXPECT_GT(verdicts[rb::Verdict::Unique], 0);
    EXPECT_GT(verdicts[rb::Verdict::Several], 0);
    EXPECT_GT(verdicts[rb::Verdict::Unsolvable], 0);
}

// Every beam, with no mirrors placed and with the hidden placement, as the reference traces it;
// and whether the level is solved by that placement.
TEST(TraceDifferential, SameBeamsAsReference)
{
    // Shared by all modes: once the limit is reached, the later modes make no levels either.
    // RB_DIFF_SEED is not read here.
    int failures = 0;
    for (int32_t mode : rb::kPlayableModes)
        for (int i = 0; i < 300 && failures < kMaxReportedFailures; ++i) {
            // Starting at 500,000 keeps these levels apart from the ones the solver test uses,
            // while staying inside the mode's range of seeds.
            const uint64_t seed = LevelSeed(mode, 500'000 + i);
            const rb::MadeLevel small = MakeSmallLevel(seed, mode, RuleOf(seed));
            for (const auto& placed : {std::vector<rb::PlacedMirror>{}, small.hidden}) {
                // Made anew for each placement, so that it starts from the start objects alone.
                reference::Board board = reference::MakeBoard(small.level.record);
                // Written without a check, unlike what TraceBeams does with odd mirrors, so the
                // hidden mirrors must stand on the board.
                for (const rb::PlacedMirror& m : placed)
                    board.piece[m.field.x][m.field.y] = m.kind;
                const std::vector<rb::Beam> beams = rb::TraceBeams(small.level, placed);
                std::string why;
                // Walks the traced beams while c walks the laser slots. An absent laser moves c
                // only: with lasers 0 and 2 present, beams[1] must belong to laser 2.
                size_t next = 0;
                for (int c = 0; c < rb::kLaserCount && why.empty(); ++c) {
                    if (!small.level.record.Lasers[c].Present)
                        continue;
                    const reference::Trace want = reference::TraceLaser(small.level, board, c);
                    // The size is asked first, so that a missing beam is reported and not read
                    // past the end.
                    if (next >= beams.size() || beams[next].laser != c) {
                        why = "laser " + std::to_string(c) + " missing or out of colour order";
                        break;
                    }
                    const rb::Beam& b = beams[next++];
                    // The end field is compared only where the beam leaves or is blocked. For a
                    // loop the outcome and the reflections still have to agree.
                    const bool hasAt = want.outcome == BeamOutcome::Leaves || want.outcome == BeamOutcome::Blocked;
                    if (b.outcome != want.outcome || (hasAt && !(b.at == want.at)) ||
                        b.reflections != want.reflections || b.satisfied != want.satisfied)
                        why = "laser " + std::to_string(c) + ": outcome " + std::to_string(int(b.outcome)) + " at " +
                              FieldsText({b.at}) + " reflections " + std::to_string(b.reflections) + " satisfied " +
                              std::to_string(b.satisfied) + "; reference " + std::to_string(int(want.outcome)) +
                              " at " + FieldsText({want.at}) + " reflections " + std::to_string(want.reflections) +
                              " satisfied " + std::to_string(want.satisfied);
                }
                // The loop above finds missing beams; beams left over after the last laser show
                // only here.
                if (why.empty() && next != beams.size())
                    why = "more beams than present lasers";
                // Asked only when the beams agree, so a difference here points to limits, sectors
                // or the final judgement and not to the tracing.
                if (why.empty() && rb::Play(small.level, placed).solved != reference::Evaluate(small.level, placed).solved)
                    why = "Play says solved " + std::to_string(rb::Play(small.level, placed).solved) + ", reference not";
                if (!why.empty()) {
                    ++failures;
                    ADD_FAILURE() << why << "\n  with " << placed.size() << " mirrors placed; seed " << seed
                                  << ", mode " << mode << "\n  " << DescribeLevel(small.level);
                }
            }
        }
}

}  // namespace
